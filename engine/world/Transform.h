#pragma once
// The pose of an object: local position, rotation and scale under its parent. World values are
// worked out through the parents on each call, so they are never stale after a parent moves.
#include "engine/world/Math3D.h"

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Vector3 localPosition;
    Quaternion localRotation;
    Vector3 localScale = Vector3::one();

    GameObject* gameObject() const { return owner_; }
    // The parent's transform; null for a root.
    Transform* parent() const;
    // Under another parent (null: a root), keeping the world pose unless told otherwise.
    void SetParent(GameObject* newParent, bool worldPositionStays = true);

    Vector3 localEulerAngles() const { return localRotation.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& degrees) { localRotation = Quaternion::Euler(degrees); }

    Vector3 position() const;
    void SetPosition(const Vector3& world);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& world);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(Quaternion::Euler(degrees)); }
    // The product of the scales up the chain; exact unless a parent rotates a non-uniform scale.
    Vector3 lossyScale() const;
    // Sets position, rotation and scale so the world values are these.
    void SetWorldPose(const Vector3& position, const Quaternion& rotation, const Vector3& lossyScale);

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }

    Vector3 TransformPoint(const Vector3& local) const {
        return localToWorldMatrix().MultiplyPoint3x4(local);
    }
    Vector3 InverseTransformPoint(const Vector3& world) const;
    // Directions turn only; vectors also scale.
    Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(const Vector3& world) const {
        return Quaternion::Inverse(rotation()) * world;
    }
    Vector3 TransformVector(const Vector3& local) const { return localToWorldMatrix().MultiplyVector(local); }
    Vector3 InverseTransformVector(const Vector3& world) const {
        return worldToLocalMatrix().MultiplyVector(world);
    }

    void Translate(const Vector3& worldDelta) { SetPosition(position() + worldDelta); }
    void LookAt(const Vector3& worldTarget, const Vector3& worldUp = Vector3::up());

private:
    GameObject* owner_;
};

} // namespace engine
