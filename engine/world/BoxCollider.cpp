/*
 * Casts rays at boxes by the slab method: the ray is carried into the box's local space and cut
 * against three pairs of parallel faces, and the point where it enters is reported in world space.
 * Enabling a collider puts it on the current World3D's list and disabling takes it off. RaycastAll
 * walks that list and sorts the hits by distance, and the single-hit Physics::Raycast takes the
 * first of them.
 */
#include "engine/world/BoxCollider.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/world/World3D.h"

namespace engine {

bool BoxCollider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    const Transform& t = gameObject()->transform;
    Vector3 s = t.lossyScale();
    if (s.x == 0.f || s.y == 0.f || s.z == 0.f) return false; // a flattened box has no inside
    // In the box's own space the box is axis-aligned; the ray's parameter stays the world distance
    // because the map is affine.
    Matrix4x4 toWorld = t.localToWorldMatrix();
    Matrix4x4 toLocal = toWorld.Inverse();
    Vector3 o = toLocal.MultiplyPoint3x4(ray.origin);
    Vector3 d = toLocal.MultiplyVector(ray.direction);
    // The absolute values keep lo below hi when a size is negative.
    Vector3 half{std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f, std::fabs(size.z) * 0.5f};
    Vector3 lo = center - half, hi = center + half;
    float tNear = -std::numeric_limits<float>::infinity();
    float tFar = std::numeric_limits<float>::infinity();
    int axis = -1;
    float sign = 0.f;
    for (int i = 0; i < 3; ++i) {
        // Parallel to this pair of faces, the ray never crosses them: it lies between them for its
        // whole length or misses the box. Dividing by d[i] here could give infinity or NaN.
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < lo[i] || o[i] > hi[i]) return false;
            continue;
        }
        // With lo -0.5 and hi 0.5, an origin at -2 and direction 1 give 1.5 and 2.5, entering the
        // low face. From 2 with direction -1 they come out as 2.5 and 1.5, so they are swapped and
        // the normal points to +1.
        float t1 = (lo[i] - o[i]) / d[i], t2 = (hi[i] - o[i]) / d[i];
        float entrySign = -1.f; // entering through the low face
        if (t1 > t2) {
            std::swap(t1, t2);
            entrySign = 1.f;
        }
        if (t1 > tNear) {
            tNear = t1;
            axis = i;
            sign = entrySign;
        }
        if (t2 < tFar) tFar = t2;
        if (tNear > tFar) return false;
    }
    // A negative tNear means the origin is inside the box or past it, and neither counts as a hit.
    // The axis stays -1 only if no axis gave an entry, as with a zero direction.
    if (axis < 0 || tNear < 0.f || tNear > maxDistance) return false;
    Vector3 nLocal;
    nLocal[axis] = sign;
    // Normals go through the inverse transpose, so a squashed box keeps them square to its faces.
    Vector3 n{toLocal.at(0, 0) * nLocal.x + toLocal.at(1, 0) * nLocal.y + toLocal.at(2, 0) * nLocal.z,
              toLocal.at(0, 1) * nLocal.x + toLocal.at(1, 1) * nLocal.y + toLocal.at(2, 1) * nLocal.z,
              toLocal.at(0, 2) * nLocal.x + toLocal.at(1, 2) * nLocal.y + toLocal.at(2, 2) * nLocal.z};
    hit.gameObject = gameObject();
    hit.collider = const_cast<BoxCollider*>(this);
    hit.distance = tNear;
    hit.point = ray.GetPoint(tNear);
    hit.normal = n.normalized();
    return true;
}

void BoxCollider::OnEnable() {
    World3D::Current().Register(this);
}
void BoxCollider::OnDisable() {
    World3D::Current().Unregister(this);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance) {
    std::vector<RaycastHit> hits;
    if (!Engine::HasCurrent()) return hits;
    for (BoxCollider* c : World3D::Current().colliders()) {
        if (!c->isActiveAndEnabled()) continue;
        RaycastHit h;
        if (c->Raycast(ray, maxDistance, h)) hits.push_back(h);
    }
    // Stable, so hits at equal distance keep the order of the collider list.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) {
    auto hits = RaycastAll(ray, maxDistance);
    // On a miss the caller's hit is left as it was.
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

} // namespace engine
