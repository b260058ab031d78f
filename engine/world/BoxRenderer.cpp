/*
 * Turns active boxes into shaded screen polygons, farthest first. Draw first writes the values the
 * picture depends on into one list of floats; if that equals the list from the last rebuild, the
 * stored faces are emitted again. Otherwise each box is taken to camera space, and its faces are
 * culled, lit, clipped, projected and stored, then ordered through a list of indices. Emit reads
 * faces_, points_ and sorted_ together, so the three must change only as a set and must survive
 * from one Draw to the next.
 */
#include "engine/world/BoxRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/world/Camera.h"
#include "engine/world/Light.h"
#include "engine/world/MeshBox.h"

namespace engine {

namespace {

// Each face of the unit box: its outward normal and two in-plane axes; for the side faces the
// second axis is y, so gradient bands run across it.
struct FaceFrame {
    Vector3 n, u, v;
};
// The order is +x, -x, +y, -y, +z, -z. Draw uses the same index for the box's faceMaterial, so the
// two must stay in step.
constexpr FaceFrame kFaces[MeshBox::kFaceCount] = {
    {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
    {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
    {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
};

// Light from several sources can add up to more than 1, so each channel is clamped after
// multiplying; alpha is not lit.
Color Shade(Color base, float r, float g, float b) {
    auto c = [](float v) { return v < 0.f ? 0.f : (v > 1.f ? 1.f : v); };
    return {c(base.r * r), c(base.g * g), c(base.b * b), base.a};
}

// Sutherland-Hodgman against z >= near, in camera space.
int ClipNear(const Vector3* in, int n, float nearZ, Vector3* out) {
    // One plane adds at most one corner to a convex polygon, so a quad leaves with five at most. A
    // result of 0 means that all of it lay in front of the plane.
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const Vector3& a = in[i];
        const Vector3& b = in[(i + 1) % n];
        bool aIn = a.z >= nearZ, bIn = b.z >= nearZ;
        if (aIn) out[m++] = a;
        if (aIn != bIn) {
            // The ends lie on different sides, so the divisor is not zero. With nearZ 0.3, a.z 0.1
            // and b.z 0.5, t is 0.5.
            float t = (nearZ - a.z) / (b.z - a.z);
            out[m++] = Vector3::LerpUnclamped(a, b, t);
        }
    }
    return m;
}

using Point2 = std::array<float, 2>;

// Keeps the side of an axis line where sign * (p[axis] - limit) <= 0.
int ClipAxis(const Point2* in, int n, int axis, float limit, float sign, Point2* out) {
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const Point2& a = in[i];
        const Point2& b = in[(i + 1) % n];
        float da = sign * (a[axis] - limit), db = sign * (b[axis] - limit);
        if (da <= 0.f) out[m++] = a;
        if ((da <= 0.f) != (db <= 0.f)) {
            // da and db are signed distances past the limit. For sign 1 and limit 200, an edge
            // from 150 to 350 has da -50 and db 150, so t is 0.25 and the cut lands on 200.
            float t = da / (da - db);
            out[m++] = {a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t};
        }
    }
    return m;
}

// Cuts a projected face to a band one screen wide around the screen, so a face that reaches
// close to the near plane keeps its true edges instead of being pinned at huge coordinates.
int ClipToGuardBand(Point2* pts, int n, float w, float h) {
    // Each pass needs separate input and output, so the points bounce between pts and tmp, and the
    // even number of passes leaves the result in pts. Five corners from the near clip can grow by
    // one per pass to nine, within the 16 that both arrays hold.
    Point2 tmp[16];
    n = ClipAxis(pts, n, 0, -w, -1.f, tmp);
    n = ClipAxis(tmp, n, 0, 2.f * w, 1.f, pts);
    n = ClipAxis(pts, n, 1, -h, -1.f, tmp);
    return ClipAxis(tmp, n, 1, 2.f * h, 1.f, pts);
}

} // namespace

// Walks up to the root and stores every ancestor's matrix on the way, so siblings find their
// parent ready. The returned reference outlives later insertions, because unordered_map does not
// move its elements, but ends when Draw clears the map.
const Matrix4x4& BoxRenderer::WorldOf(const GameObject* o) {
    auto it = world_.find(o);
    if (it != world_.end()) return it->second;
    const Transform& t = o->transform;
    Matrix4x4 local = Matrix4x4::TRS(t.localPosition, t.localRotation, t.localScale);
    Matrix4x4 m = o->parent() ? WorldOf(o->parent()) * local : local;
    return world_.emplace(o, m).first->second;
}

void BoxRenderer::Draw(const Camera& camera, const std::vector<MeshBox*>& boxes,
                       const std::vector<Light*>& lights, Color ambient, DrawList& out) {
    // Objects may have moved since the last Draw, so no cached matrix may carry over.
    world_.clear();
    const float w = static_cast<float>(out.width), h = static_cast<float>(out.height);
    const float fy = camera.focalY();
    // The horizontal factor is the vertical one divided by the aspect ratio of the output list. At
    // 60 degrees fy is 1.732, and a 1600 by 900 list gives fx 0.974.
    const float fx = fy / (w / (h > 0.f ? h : 1.f));
    // Projection divides by z, so the near plane must stay in front of the camera even if the
    // field is zero or negative.
    const float nearZ = camera.nearClipPlane > 1e-4f ? camera.nearClipPlane : 1e-4f;
    const float farZ = camera.farClipPlane;
    const Matrix4x4 view = camera.worldToCameraMatrix();
    struct Lit {
        Light::Prepared light;
        Color color;
    };
    std::vector<Lit> lit;
    for (const Light* l : lights)
        if (l->on && l->isActiveAndEnabled()) lit.push_back({l->Prepare(), l->color});

    // What the polygons depend on; the same as last frame's gives the same polygons.
    inputs_.clear();
    auto put = [this](std::initializer_list<float> v) { inputs_.insert(inputs_.end(), v); };
    auto putColor = [&](Color c) { put({c.r, c.g, c.b, c.a}); };
    auto putMatrix = [&](const Matrix4x4& m) {
        for (const auto& row : m.m)
            inputs_.insert(inputs_.end(), row, row + 4);
    };
    put({w, h, fx, fy, nearZ, farZ});
    putMatrix(view);
    putColor(ambient);
    for (const Lit& l : lit) {
        const Light::Prepared& p = l.light;
        put({p.lit ? 1.f : 0.f, static_cast<float>(p.type), p.intensity, p.range, p.cosHalf, p.rim,
             p.position.x, p.position.y, p.position.z, p.direction.x, p.direction.y, p.direction.z});
        putColor(l.color);
    }
    for (const MeshBox* box : boxes) {
        if (!box->isActiveAndEnabled()) continue;
        putMatrix(WorldOf(box->gameObject()));
        put({box->center.x, box->center.y, box->center.z, box->size.x, box->size.y, box->size.z});
        for (int f = 0; f < MeshBox::kFaceCount; ++f) {
            const Material& mat = box->MaterialOf(box->faceMaterial[static_cast<size_t>(f)]);
            put({mat.gradient ? 1.f : 0.f});
            putColor(mat.color);
            putColor(mat.gradientTop);
            putColor(mat.gradientBottom);
        }
    }
    // The first Draw has nothing to compare with and always builds. A NaN is unequal to itself, so
    // it forces a rebuild too.
    reused_ = !lastInputs_.empty() && inputs_ == lastInputs_;
    if (reused_) {
        Emit(out);
        return;
    }
    // Swapping keeps the memory of both lists for later frames; the old content left in inputs_ is
    // cleared by the next Draw.
    lastInputs_.swap(inputs_);

    faces_.clear();
    points_.clear();
    int order = 0;
    for (const MeshBox* box : boxes) {
        if (!box->isActiveAndEnabled()) continue;
        const Matrix4x4& toWorld = WorldOf(box->gameObject());
        const Matrix4x4 toView = view * toWorld;
        // The inverse transpose keeps normals perpendicular to their faces under uneven scale.
        const Matrix4x4 normalMatrix = toWorld.Inverse().Transpose();
        auto local = [&](const Vector3& unit) { return box->center + Vector3::Scale(box->size, unit); };

        // The eight corners in camera space; a box wholly outside one side of the view is skipped.
        Vector3 corners[8];
        // The side tests compare with z instead of dividing by it, so they also work for corners
        // behind the camera. With fx 1, a corner at x -12 and z 10 counts as left, since -12 <
        // -10. Only a box with all eight corners outside the same plane is dropped; one that
        // straddles planes goes on to clipping.
        int behind = 0, beyond = 0, left = 0, right = 0, above = 0, below = 0;
        for (int i = 0; i < 8; ++i) {
            Vector3 u{(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f};
            Vector3 c = toView.MultiplyPoint3x4(local(u));
            corners[i] = c;
            behind += c.z < nearZ;
            beyond += c.z > farZ;
            left += c.x * fx < -c.z;
            right += c.x * fx > c.z;
            below += c.y * fy < -c.z;
            above += c.y * fy > c.z;
        }
        if (behind == 8 || beyond == 8 || left == 8 || right == 8 || above == 8 || below == 8) continue;

        for (int f = 0; f < MeshBox::kFaceCount; ++f) {
            const FaceFrame& fr = kFaces[f];
            Vector3 centreView = toView.MultiplyPoint3x4(local(fr.n * 0.5f));
            Vector3 nWorld = normalMatrix.MultiplyVector(fr.n).normalized();
            Vector3 nView = view.MultiplyVector(nWorld);
            // The camera is the origin of this space, so centreView is the line of sight to the
            // face. Testing nView.z alone would be wrong away from the middle of the view, where
            // perspective can show a face turned slightly aside.
            if (Vector3::Dot(nView, centreView) >= 0.f) continue; // facing away

            Vector3 quad[4];
            const float su[4] = {-0.5f, 0.5f, 0.5f, -0.5f}, sv[4] = {-0.5f, -0.5f, 0.5f, 0.5f};
            float depth = 0.f;
            for (int k = 0; k < 4; ++k) {
                quad[k] = toView.MultiplyPoint3x4(local(fr.n * 0.5f + fr.u * su[k] + fr.v * sv[k]));
                // The depth comes from the whole, unclipped face, so all of its bands sort as one.
                depth = std::max(depth, quad[k].z);
            }

            // Light at the face centre.
            Vector3 centreWorld = toWorld.MultiplyPoint3x4(local(fr.n * 0.5f));
            float lr = ambient.r, lg = ambient.g, lb = ambient.b;
            for (const Lit& l : lit) {
                float k = Light::Reach(l.light, centreWorld, nWorld);
                lr += k * l.color.r;
                lg += k * l.color.g;
                lb += k * l.color.b;
            }

            const Material& mat = box->MaterialOf(box->faceMaterial[static_cast<size_t>(f)]);
            // Top and bottom have their second axis along z, so v.y is zero for them and they are
            // never banded.
            bool side = fr.v.y != 0.f;
            int bands = mat.gradient && side ? kGradientBands : 1;
            for (int b = 0; b < bands; ++b) {
                Vector3 poly[4];
                float heightFraction;
                if (bands == 1) {
                    std::copy(quad, quad + 4, poly);
                    heightFraction = side ? 0.5f : (fr.n.y > 0.f ? 1.f : 0.f);
                } else {
                    // quad[0], quad[1] are the bottom edge and quad[3], quad[2] the top one.
                    float t0 = static_cast<float>(b) / bands, t1 = static_cast<float>(b + 1) / bands;
                    // Bands are cut in camera space, before perspective, so they are equal in
                    // height on the box and not on the screen. One band's t1 is the next one's t0,
                    // which makes their shared edge match exactly.
                    poly[0] = Vector3::LerpUnclamped(quad[0], quad[3], t0);
                    poly[1] = Vector3::LerpUnclamped(quad[1], quad[2], t0);
                    poly[2] = Vector3::LerpUnclamped(quad[1], quad[2], t1);
                    poly[3] = Vector3::LerpUnclamped(quad[0], quad[3], t1);
                    // Each band takes the colour at its middle: of six, the first samples about
                    // 0.083 and the last about 0.917.
                    heightFraction = (t0 + t1) * 0.5f;
                }
                Vector3 clipped[8];
                int n = ClipNear(poly, 4, nearZ, clipped);
                if (n < 3) continue;
                Point2 screen[16];
                for (int k = 0; k < n; ++k) {
                    const Vector3& p = clipped[k];
                    // Clipping has left z at nearZ or more, so the division holds. A projected x
                    // of 0.5 on a width of 800 gives 600; y is flipped because the screen counts
                    // downwards.
                    screen[k] = {(p.x / p.z * fx + 1.f) * 0.5f * w, (1.f - p.y / p.z * fy) * 0.5f * h};
                }
                n = ClipToGuardBand(screen, n, w, h);
                if (n < 3) continue;
                // The face keeps an offset and not a pointer, since points_ may move as it grows.
                faces_.push_back({depth, order++, Shade(mat.ColorAt(heightFraction), lr, lg, lb),
                                  static_cast<int>(points_.size()), n});
                points_.insert(points_.end(), screen, screen + n);
            }
        }
    }

    sorted_.resize(faces_.size());
    for (size_t i = 0; i < sorted_.size(); ++i)
        sorted_[i] = static_cast<int>(i);
    // Stability keeps faces of equal depth, including the bands of one face, in the order they
    // were added.
    std::stable_sort(sorted_.begin(), sorted_.end(), [this](int a, int b) {
        return faces_[static_cast<size_t>(a)].depth > faces_[static_cast<size_t>(b)].depth;
    });
    Emit(out);
}

void BoxRenderer::Emit(DrawList& out) const {
    out.commands.reserve(out.commands.size() + sorted_.size());
    for (int i : sorted_) {
        const Face& f = faces_[static_cast<size_t>(i)];
        DrawCommand cmd;
        cmd.kind = DrawCommand::Kind::Polygon;
        cmd.color = f.color;
        cmd.points.assign(points_.begin() + f.first, points_.begin() + f.first + f.count);
        // Stored faces have at least three points, so the first can seed the bounds.
        float x0 = cmd.points[0][0], x1 = x0, y0 = cmd.points[0][1], y1 = y0;
        for (const auto& p : cmd.points) {
            x0 = std::min(x0, p[0]);
            x1 = std::max(x1, p[0]);
            y0 = std::min(y0, p[1]);
            y1 = std::max(y1, p[1]);
        }
        cmd.rect = {x0, y0, x1 - x0, y1 - y0};
        out.commands.push_back(std::move(cmd));
    }
}

} // namespace engine
