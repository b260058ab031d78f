#include "app/frontend/Raster.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace app {

namespace {

constexpr uint32_t Pack(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// x * a / 255, rounded, for bytes.
inline uint32_t Mul255(uint32_t x, uint32_t a) {
    uint32_t t = x * a + 128;
    return (t + (t >> 8)) >> 8;
}

// Source over an opaque pixel with alpha a (0..255).
inline uint32_t BlendOpaque(uint32_t dst, Rgba c, uint32_t a) {
    const uint32_t inv = 255 - a;
    const uint32_t r = Mul255(c.r, a) + Mul255((dst >> 16) & 0xFF, inv);
    const uint32_t g = Mul255(c.g, a) + Mul255((dst >> 8) & 0xFF, inv);
    const uint32_t b = Mul255(c.b, a) + Mul255(dst & 0xFF, inv);
    return Pack(255, std::min(r, 255u), std::min(g, 255u), std::min(b, 255u));
}

// Source over a pixel that may be translucent; colours are not premultiplied.
inline uint32_t BlendOver(uint32_t dst, Rgba c, uint32_t a) {
    const uint32_t da = dst >> 24;
    if (da == 255) return BlendOpaque(dst, c, a);
    const uint32_t keep = Mul255(da, 255 - a); // what shows of the pixel below
    const uint32_t oa = a + keep;
    if (oa == 0) return 0;
    auto ch = [&](uint32_t s, uint32_t d) { return std::min((s * a + d * keep + oa / 2) / oa, 255u); };
    return Pack(oa, ch(c.r, (dst >> 16) & 0xFF), ch(c.g, (dst >> 8) & 0xFF), ch(c.b, dst & 0xFF));
}

inline uint32_t Blend(bool opaque, uint32_t dst, Rgba c, uint32_t a) {
    return opaque ? BlendOpaque(dst, c, a) : BlendOver(dst, c, a);
}

PixelBox Intersect(PixelBox a, PixelBox b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

struct Edge {
    float nx, ny, c;   // outward unit normal; distance outside its line = nx * x + ny * y - c
    float ax, ay;      // where it starts
    float dx, dy, len; // unit direction and length
};

} // namespace

void FillArea(PixelArea& area, PixelBox box, uint32_t argb) {
    box = Intersect(box, area.box);
    if (box.empty()) return;
    for (int y = box.y0; y < box.y1; ++y) {
        uint32_t* row = area.Row(y);
        std::fill(row + box.x0, row + box.x1, argb);
    }
}

PixelBox PolygonBounds(const std::array<float, 2>* pts, size_t n) {
    if (n == 0) return {};
    float x0 = pts[0][0], x1 = x0, y0 = pts[0][1], y1 = y0;
    for (size_t i = 1; i < n; ++i) {
        x0 = std::min(x0, pts[i][0]);
        x1 = std::max(x1, pts[i][0]);
        y0 = std::min(y0, pts[i][1]);
        y1 = std::max(y1, pts[i][1]);
    }
    // The fringe reaches a pixel further, and further still at sharp corners.
    return {static_cast<int>(std::floor(x0 - 2)), static_cast<int>(std::floor(y0 - 2)),
            static_cast<int>(std::ceil(x1 + 2)), static_cast<int>(std::ceil(y1 + 2))};
}

bool FillConvexPolygon(PixelArea& area, const std::array<float, 2>* in, size_t count, Rgba color,
                       PixelBox clip) {
    if (color.a == 0 || count < 3) return false;
    // Consecutive repeats say nothing about the shape.
    constexpr size_t kMax = 64;
    std::array<float, 2> pts[kMax];
    size_t n = 0;
    for (size_t i = 0; i < count && n < kMax; ++i) {
        if (n > 0 && std::fabs(pts[n - 1][0] - in[i][0]) < 1e-3f &&
            std::fabs(pts[n - 1][1] - in[i][1]) < 1e-3f)
            continue;
        pts[n++] = in[i];
    }
    while (n > 1 && std::fabs(pts[n - 1][0] - pts[0][0]) < 1e-3f &&
           std::fabs(pts[n - 1][1] - pts[0][1]) < 1e-3f)
        --n;
    if (n < 3) return false;
    float area2 = 0, cx = 0, cy = 0;
    for (size_t i = 0; i < n; ++i) {
        const auto& a = pts[i];
        const auto& b = pts[(i + 1) % n];
        area2 += a[0] * b[1] - b[0] * a[1];
        cx += a[0];
        cy += a[1];
    }
    if (std::fabs(area2) < 0.02f) return false; // nothing to see
    cx /= static_cast<float>(n);
    cy /= static_cast<float>(n);
    Edge edges[kMax];
    size_t m = 0;
    for (size_t i = 0; i < n; ++i) {
        const auto& a = pts[i];
        const auto& b = pts[(i + 1) % n];
        float dx = b[0] - a[0], dy = b[1] - a[1];
        float len = std::sqrt(dx * dx + dy * dy);
        if (!(len > 1e-6f)) continue;
        float nx = dy / len, ny = -dx / len;
        if (nx * ((a[0] + b[0]) / 2 - cx) + ny * ((a[1] + b[1]) / 2 - cy) < 0) nx = -nx, ny = -ny;
        edges[m++] = {nx, ny, nx * a[0] + ny * a[1], a[0], a[1], dx / len, dy / len, len};
    }

    PixelBox box = Intersect(Intersect(PolygonBounds(pts, n), clip), area.box);
    if (box.empty()) return false;
    const bool solid = color.a == 255;
    const uint32_t packed = Pack(255, color.r, color.g, color.b);
    constexpr float kInf = std::numeric_limits<float>::infinity();
    bool touched = false;
    for (int y = box.y0; y < box.y1; ++y) {
        const float yc = static_cast<float>(y) + 0.5f;
        // Where pixel centres lie inside (distance <= 0) and within the fringe (<= 1).
        float lo0 = -kInf, hi0 = kInf, lo1 = -kInf, hi1 = kInf;
        bool none = false;
        for (size_t i = 0; i < m; ++i) {
            const Edge& e = edges[i];
            const float r = e.c - e.ny * yc;
            if (e.nx > 1e-6f) {
                hi0 = std::min(hi0, r / e.nx);
                hi1 = std::min(hi1, (r + 1) / e.nx);
            } else if (e.nx < -1e-6f) {
                lo0 = std::max(lo0, r / e.nx);
                lo1 = std::max(lo1, (r + 1) / e.nx);
            } else {
                if (r + 1 < 0) none = true;
                if (r < 0) lo0 = kInf;
            }
        }
        if (none || lo1 > hi1) continue;
        auto first = [&](float lo) {
            return lo == -kInf ? box.x0 : static_cast<int>(std::clamp(std::ceil(lo - 0.5f), -1e9f, 1e9f));
        };
        auto last = [&](float hi) {
            return hi == kInf ? box.x1 - 1 : static_cast<int>(std::clamp(std::floor(hi - 0.5f), -1e9f, 1e9f));
        };
        const int ox0 = std::max(box.x0, first(lo1)), ox1 = std::min(box.x1 - 1, last(hi1));
        if (ox0 > ox1) continue;
        int ix0 = lo0 > hi0 ? ox1 + 1 : std::max(ox0, first(lo0));
        int ix1 = lo0 > hi0 ? ox1 : std::min(ox1, last(hi0));
        if (ix0 > ix1) ix0 = ox1 + 1, ix1 = ox1;
        uint32_t* row = area.Row(y);
        // The fringe pixels of [xa, xb): each edge's distance steps by its nx along the row.
        auto fringe = [&](int xa, int xb) {
            if (xa >= xb) return;
            // Only edges the run lies beyond somewhere count (distances are linear along it),
            // mostly one; an edge beyond which no pixel lies leaves them all inside it.
            size_t sel[kMax];
            float d[kMax], step[kMax];
            size_t k = 0;
            const float x0c = static_cast<float>(xa) + 0.5f, x1c = static_cast<float>(xb - 1) + 0.5f;
            for (size_t i = 0; i < m; ++i) {
                const Edge& e = edges[i];
                const float base = e.ny * yc - e.c;
                const float da = e.nx * x0c + base, db = e.nx * x1c + base;
                if (da <= 0 && db <= 0) continue;
                sel[k] = i;
                d[k] = da;
                step[k] = e.nx;
                ++k;
            }
            for (int x = xa; x < xb; ++x) {
                float far = -kInf;
                int beyond = 0;
                for (size_t j = 0; j < k; ++j) {
                    far = std::max(far, d[j]);
                    beyond += d[j] > 0;
                    d[j] += step[j];
                }
                float cover = 1;
                if (beyond == 1) {
                    cover = 1 - far;
                } else if (beyond > 1 && far < 1) {
                    // Near a corner: the distance to the nearest edge it lies beyond, round at the
                    // corner, so a sliver's sharp tips do not grow spikes.
                    const float xc = static_cast<float>(x) + 0.5f;
                    float nearest = kInf;
                    for (size_t j = 0; j < k; ++j) {
                        const Edge& e = edges[sel[j]];
                        if (e.nx * xc + e.ny * yc - e.c <= 0) continue;
                        const float t = std::clamp((xc - e.ax) * e.dx + (yc - e.ay) * e.dy, 0.f, e.len);
                        const float px = xc - (e.ax + t * e.dx), py = yc - (e.ay + t * e.dy);
                        nearest = std::min(nearest, px * px + py * py);
                    }
                    cover = 1 - std::sqrt(nearest);
                } else if (beyond > 1) {
                    cover = 0;
                }
                if (cover <= 0) continue;
                const uint32_t a =
                    cover >= 1 ? color.a : static_cast<uint32_t>(static_cast<float>(color.a) * cover + 0.5f);
                if (a == 0) continue;
                row[x] = a == 255 ? packed : Blend(area.opaque, row[x], color, a);
            }
        };
        fringe(ox0, ix0);
        if (solid) {
            std::fill(row + ix0, row + ix1 + 1, packed);
        } else {
            for (int x = ix0; x <= ix1; ++x)
                row[x] = Blend(area.opaque, row[x], color, color.a);
        }
        fringe(ix1 + 1, ox1 + 1);
        touched = true;
    }
    return touched;
}

float Coverage(const RoundedShape& s, float x, float y) {
    const float hw = (s.x1 - s.x0) / 2, hh = (s.y1 - s.y0) / 2;
    const float rad = std::clamp(s.radius, 0.f, std::max(0.f, std::min(hw, hh)));
    const float qx = std::fabs(x - (s.x0 + hw)) - (hw - rad);
    const float qy = std::fabs(y - (s.y0 + hh)) - (hh - rad);
    const float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
    const float outside = std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - rad;
    const float inset = -outside;
    if (!s.ring()) return std::clamp(inset + 0.5f, 0.f, 1.f);
    // A ring fades in over a pixel at its outline and out over a pixel at its inner edge; one
    // thinner than a pixel peaks at its width.
    const float t = s.outline;
    const float peak = std::min(1.f, t);
    const float rise = (inset + 0.5f) / (std::min(0.5f, t / 2) + 0.5f);
    const float fall = (t + 0.5f - inset) / (t + 0.5f - std::max(t - 0.5f, t / 2));
    return peak * std::clamp(std::min(rise, fall), 0.f, 1.f);
}

} // namespace app
