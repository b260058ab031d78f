#pragma once
// Rays against the active box colliders.
#include <limits>
#include <vector>

#include "engine/world/Math3D.h"

namespace engine {

class GameObject;
class BoxCollider;

struct RaycastHit {
    GameObject* gameObject = nullptr;
    BoxCollider* collider = nullptr;
    float distance = 0; // from the ray's origin, in world units
    Vector3 point;
    Vector3 normal; // of the box face hit, in world space
};

struct Physics {
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // Every active collider the ray meets within the distance, nearest first (equal distances in
    // the order the colliders became active). A ray that starts inside a box does not hit it.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity);
    // The nearest hit; false when there is none.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity);
};

} // namespace engine
