#include "engine/world/Light.h"

#include <algorithm>
#include <cmath>

#include "engine/world/World3D.h"

namespace engine {

float Light::Reach(const Vector3& point, const Vector3& normal) const {
    if (!on || !isActiveAndEnabled() || intensity <= 0.f) return 0.f;
    if (type == Type::Directional) return intensity * std::max(0.f, Vector3::Dot(normal, -direction()));
    Vector3 toLight = gameObject()->transform.position() - point;
    float d = toLight.magnitude();
    if (range <= 0.f || d >= range) return 0.f;
    if (d < 1e-6f) return intensity;
    Vector3 l = toLight / d;
    float lambert = std::max(0.f, Vector3::Dot(normal, l));
    float f = d / range;
    float falloff = 1.f - f * f;
    float cone = 1.f;
    if (type == Type::Spot) {
        float cosHalf = std::cos(std::clamp(spotAngle, 1.f, 179.f) * kDeg2Rad * 0.5f);
        float cosAt = Vector3::Dot(direction(), -l);
        // A soft rim over the outer quarter of the cone.
        float rim = std::max(1e-4f, (1.f - cosHalf) * 0.25f);
        cone = Clamp01((cosAt - cosHalf) / rim);
    }
    return intensity * lambert * falloff * cone;
}

void Light::OnEnable() {
    World3D::Current().Register(this);
}
void Light::OnDisable() {
    World3D::Current().Unregister(this);
}

} // namespace engine
