#pragma once
// Shapes drawn by spans, for the renderer: SDL's software rasteriser pays each triangle's whole
// bounding box, so a diagonal one-pixel soft edge costs as much as a filled square. Here a convex
// polygon is filled row by row (one run of whole pixels, a few edge pixels either side), and the
// coverage of a rounded rectangle is a function that cached corner pieces and edge runs sample.
//
// Both keep the look of the original geometry: a polygon is solid up to its edges with a soft
// fringe one pixel wide outside them; a rounded rectangle's edge fades over one pixel centred on
// its outline, and a ring fades the same way on both sides.
#include <array>
#include <cstddef>
#include <cstdint>

namespace app {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
};

// Whole pixels of the screen: [x0, x1) x [y0, y1).
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// 32-bit pixels 0xAARRGGBB holding the screen rectangle box; row y starts at pixels + (y - box.y0) * pitch.
struct PixelArea {
    uint32_t* pixels = nullptr;
    int pitch = 0; // in pixels
    PixelBox box;
    // Every pixel opaque (drawn over a solid clear colour): blending needs no alpha sum.
    bool opaque = true;
    uint32_t* Row(int y) const { return pixels + static_cast<ptrdiff_t>(y - box.y0) * pitch - box.x0; }
};

// Fills the area's pixels in box with one 0xAARRGGBB value.
void FillArea(PixelArea& area, PixelBox box, uint32_t argb);

// A convex polygon (either winding) with its one-pixel soft fringe, limited to clip (and to the
// area). Points must be finite; fewer than three, or no area, draws nothing. Returns whether any
// pixel was touched.
bool FillConvexPolygon(PixelArea& area, const std::array<float, 2>* points, size_t count, Rgba color,
                       PixelBox clip);

// The pixels a polygon's fringe can reach, before clipping.
PixelBox PolygonBounds(const std::array<float, 2>* points, size_t count);

// A rounded rectangle, filled, or a ring of the given width inside its outline.
struct RoundedShape {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float radius = 0;  // already limited to half the shorter side
    float outline = 0; // ring width; 0 = filled
    bool ring() const { return outline > 0; }
};

// How much of a pixel centred at (x, y) the shape covers, 0 to 1.
float Coverage(const RoundedShape& s, float x, float y);

} // namespace app
