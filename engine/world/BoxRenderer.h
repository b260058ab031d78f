#pragma once
// Draws boxes as flat-shaded polygons seen by a camera: back faces culled, faces clipped at the
// near plane and sorted back to front (painter's order, by each face's farthest point, which
// keeps floors and walls behind what stands on them). Each object's world matrix is worked out
// once a frame (parents shared by many boxes are not walked again), each light's pose once, and
// when nothing that the picture depends on changed, last frame's polygons are given again.
#include <array>
#include <unordered_map>
#include <vector>

#include "engine/Color.h"
#include "engine/DrawList.h"
#include "engine/world/Math3D.h"

namespace engine {

class Camera;
class GameObject;
class Light;
class MeshBox;

class BoxRenderer {
public:
    // Bands a gradient side face is cut into.
    static constexpr int kGradientBands = 6;

    // Appends the polygons to the list, for a screen of the list's size.
    void Draw(const Camera& camera, const std::vector<MeshBox*>& boxes, const std::vector<Light*>& lights,
              Color ambient, DrawList& out);
    int facesDrawn() const { return static_cast<int>(faces_.size()); }
    // Whether the last Draw gave the frame before's polygons again.
    bool reused() const { return reused_; }

private:
    const Matrix4x4& WorldOf(const GameObject* o);
    // The sorted faces as polygons.
    void Emit(DrawList& out) const;

    struct Face {
        float depth;
        int order;
        Color color;
        int first, count; // in points_
    };
    std::vector<Face> faces_;
    std::vector<std::array<float, 2>> points_;
    std::vector<int> sorted_;
    std::unordered_map<const GameObject*, Matrix4x4> world_; // this frame's
    std::vector<float> inputs_, lastInputs_;                 // everything the polygons depend on
    bool reused_ = false;
};

} // namespace engine
