/*
 * Adds a small turn to the object's local rotation each frame, scaled by frame time so the speed
 * does not depend on the frame rate.
 */
#include "shell/Rolling.h"

#include "engine/Engine.h"

namespace pcw {

void Rolling::Update() {
    engine::GameObject* self = gameObject();
    if (!self) return;
    const float dt = static_cast<float>(engine::Engine::Current().time().deltaTime);
    const engine::Vector3 step = RotatingVector * (RotatingSpeed * dt);
    auto& t = self->transform;
    // Renormalizing each frame keeps rounding errors from building up in the quaternion.
    t.localRotation = (t.localRotation * engine::Quaternion::Euler(step)).NormalizedOrIdentity();
}

} // namespace pcw
