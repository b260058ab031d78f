#include "engine/world/RenderTexture.h"

#include <algorithm>
#include <atomic>

namespace engine {

namespace {
std::atomic<uint64_t> nextId{1};
}

RenderTexture::RenderTexture(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)), id_(nextId.fetch_add(1)),
      picture_(std::make_shared<DrawList>()) {}

void RenderTexture::Render(const Camera& camera, const std::vector<MeshBox*>& boxes,
                           const std::vector<Light*>& lights, Color ambient) {
    auto list = std::make_shared<DrawList>();
    list->width = width_;
    list->height = height_;
    list->clear = clearColor;
    boxRenderer_.Draw(camera, boxes, lights, ambient, *list);
    // The same polygons on the same ground: the picture stands, and the window keeps its copy.
    if (picture_ && *picture_ == *list) return;
    picture_ = std::move(list);
    ++version_;
}

} // namespace engine
