#pragma once
// A box that rays can hit: a centre and a size in its object's local space, turned and scaled
// with the object.
#include "engine/GameObject.h"
#include "engine/world/Physics.h"

namespace engine {

class BoxCollider : public Behaviour {
public:
    Vector3 center;
    Vector3 size = Vector3::one();

    // The ray against this box alone, whether or not it is active.
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const;
    // The box centre in world space.
    Vector3 worldCenter() const { return gameObject()->transform.TransformPoint(center); }

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
