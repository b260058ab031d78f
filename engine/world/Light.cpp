/*
 * Works out how strongly a light reaches a surface point. Prepare copies the pose and fields once,
 * and the static Reach multiplies intensity by angle, distance and cone factors from that copy
 * alone. Lights join the current World3D while enabled, and AddRoomLights creates a directional
 * and a point light.
 */
#include "engine/world/Light.h"

#include <algorithm>
#include <cmath>

#include "engine/world/World3D.h"

namespace engine {

Light::Prepared Light::Prepare() const {
    Prepared p;
    p.lit = on && isActiveAndEnabled() && intensity > 0.f;
    // The remaining fields keep their defaults, so Reach must test lit before using them.
    if (!p.lit) return p;
    p.type = type;
    p.intensity = intensity;
    p.range = range;
    p.direction = direction();
    if (type != Type::Directional) p.position = gameObject()->transform.position();
    if (type == Type::Spot) {
        p.cosHalf = std::cos(std::clamp(spotAngle, 1.f, 179.f) * kDeg2Rad * 0.5f);
        // A soft rim over the outer quarter of the cone.
        p.rim = std::max(1e-4f, (1.f - p.cosHalf) * 0.25f);
    }
    return p;
}

float Light::Reach(const Prepared& p, const Vector3& point, const Vector3& normal) {
    if (!p.lit) return 0.f;
    if (p.type == Type::Directional) return p.intensity * std::max(0.f, Vector3::Dot(normal, -p.direction));
    Vector3 toLight = p.position - point;
    float d = toLight.magnitude();
    if (p.range <= 0.f || d >= p.range) return 0.f;
    // At the light itself there is no direction to normalize, so the angle and cone are skipped.
    if (d < 1e-6f) return p.intensity;
    Vector3 l = toLight / d;
    float lambert = std::max(0.f, Vector3::Dot(normal, l));
    float f = d / p.range;
    // Half way to the range this leaves 0.75, and it reaches zero at the range without a jump.
    float falloff = 1.f - f * f;
    float cone = 1.f;
    if (p.type == Type::Spot) {
        float cosAt = Vector3::Dot(p.direction, -l);
        // Zero at the cone's edge, rising to 1 once cosAt is rim above cosHalf.
        cone = Clamp01((cosAt - p.cosHalf) / p.rim);
    }
    return p.intensity * lambert * falloff * cone;
}

void Light::OnEnable() {
    World3D::Current().Register(this);
}
void Light::OnDisable() {
    World3D::Current().Unregister(this);
}

void AddRoomLights(const RoomLights& lights) {
    GameObject* sun = GameObject::Create("Sun");
    sun->transform.SetLocalEulerAngles(lights.sunAngles);
    auto* s = sun->AddComponent<Light>();
    s->intensity = lights.sunIntensity;
    s->color = lights.sunColor;
    GameObject* ceiling = GameObject::Create("Ceiling Light");
    ceiling->transform.localPosition = lights.ceiling;
    auto* c = ceiling->AddComponent<Light>();
    c->type = Light::Type::Point;
    c->range = lights.ceilingRange;
    c->intensity = lights.ceilingIntensity;
}

} // namespace engine
