#pragma once
// A picture that a camera draws into instead of the screen: the same box drawing as the main view,
// at the texture's own size, kept as a draw list of polygons. A RawImage shows it; the window turns
// it into a texture of its own, made again only when the picture changes (its version).
//
// A camera with a target texture sees only the boxes and lights under its own root object, and the
// main view leaves those out, so an item shown in a card never appears in the room and the room
// never behind the item.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Color.h"
#include "engine/DrawList.h"
#include "engine/world/BoxRenderer.h"

namespace engine {

class Camera;

class RenderTexture {
public:
    RenderTexture(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    // Unique for the run: the window keys its copy by it.
    uint64_t id() const { return id_; }
    // Grows each time the picture changes.
    uint64_t version() const { return version_; }
    // The last picture drawn (polygons in the texture's pixels, on the clear colour).
    const std::shared_ptr<const DrawList>& picture() const { return picture_; }
    // The ground of the picture; a clear alpha below 1 lets what is under the raw image show.
    Color clearColor{0, 0, 0, 0};

    // Draws the boxes seen by the camera into the picture.
    void Render(const Camera& camera, const std::vector<MeshBox*>& boxes, const std::vector<Light*>& lights,
                Color ambient);
    int facesDrawn() const { return boxRenderer_.facesDrawn(); }

private:
    int width_, height_;
    uint64_t id_;
    uint64_t version_ = 0;
    std::shared_ptr<const DrawList> picture_;
    BoxRenderer boxRenderer_;
};

} // namespace engine
