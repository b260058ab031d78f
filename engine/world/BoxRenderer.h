#pragma once
// Draws boxes as flat-shaded polygons seen by a camera: back faces culled, faces clipped at the
// near plane and sorted back to front (painter's order, by each face's farthest point, which
// keeps floors and walls behind what stands on them).
#include <array>
#include <vector>

#include "engine/Color.h"
#include "engine/DrawList.h"

namespace engine {

class Camera;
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

private:
    struct Face {
        float depth;
        int order;
        Color color;
        int first, count; // in points_
    };
    std::vector<Face> faces_;
    std::vector<std::array<float, 2>> points_;
    std::vector<int> sorted_;
};

} // namespace engine
