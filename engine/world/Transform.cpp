/*
 * Works out world poses from local ones by walking up the parents, and turns world values back
 * into local ones for the setters. Points go through the full matrix chain, while rotation and
 * scale are each combined on their own, which leaves out the shear a turned child gets under an
 * unevenly scaled parent.
 */
#include "engine/world/Transform.h"

#include "engine/GameObject.h"

namespace engine {

namespace {
// An axis scaled to zero cannot be undone, so it gives 0 instead of infinity or NaN.
float SafeDivide(float a, float b) {
    return b != 0.f ? a / b : 0.f;
}
} // namespace

Transform* Transform::parent() const {
    GameObject* p = owner_ ? owner_->parent() : nullptr;
    return p ? &p->transform : nullptr;
}

void Transform::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (owner_) owner_->SetParent(newParent, -1, worldPositionStays);
}

Vector3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(const Vector3& world) {
    const Transform* p = parent();
    localPosition = p ? p->InverseTransformPoint(world) : world;
}

Quaternion Transform::rotation() const {
    Quaternion r = localRotation;
    // Parents multiply on the left, so the object's own turn applies first and the root's last.
    for (const Transform* p = parent(); p; p = p->parent())
        r = p->localRotation * r;
    return r;
}

void Transform::SetRotation(const Quaternion& world) {
    const Transform* p = parent();
    localRotation = p ? (Quaternion::Inverse(p->rotation()) * world).NormalizedOrIdentity() : world;
}

Vector3 Transform::lossyScale() const {
    Vector3 s = localScale;
    for (const Transform* p = parent(); p; p = p->parent())
        s = Vector3::Scale(p->localScale, s);
    return s;
}

void Transform::SetWorldPose(const Vector3& pos, const Quaternion& rot, const Vector3& scale) {
    const Transform* p = parent();
    if (!p) {
        localPosition = pos;
        localRotation = rot;
        localScale = scale;
        return;
    }
    Vector3 ps = p->lossyScale();
    // A world scale of 6 under a parent scale of 2 is stored as 3.
    localScale = {SafeDivide(scale.x, ps.x), SafeDivide(scale.y, ps.y), SafeDivide(scale.z, ps.z)};
    SetRotation(rot);
    SetPosition(pos);
}

Matrix4x4 Transform::localToWorldMatrix() const {
    Matrix4x4 m = Matrix4x4::TRS(localPosition, localRotation, localScale);
    for (const Transform* p = parent(); p; p = p->parent())
        m = Matrix4x4::TRS(p->localPosition, p->localRotation, p->localScale) * m;
    return m;
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    const Transform* p = parent();
    // Recurses up to the root first, then each level undoes its own position, rotation and scale,
    // the reverse of TRS.
    Vector3 inParent = p ? p->InverseTransformPoint(world) : world;
    Vector3 v = Quaternion::Inverse(localRotation) * (inParent - localPosition);
    return {SafeDivide(v.x, localScale.x), SafeDivide(v.y, localScale.y), SafeDivide(v.z, localScale.z)};
}

void Transform::LookAt(const Vector3& worldTarget, const Vector3& worldUp) {
    Vector3 dir = worldTarget - position();
    // A target closer than about 1e-6 units gives no usable direction, so the rotation stays.
    if (dir.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

} // namespace engine
