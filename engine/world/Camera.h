#pragma once
// The perspective camera. Screen points are pixels of the engine's screen from the top left,
// y down (as the pointer and the draw list have them); a screen point's z is the depth in front
// of the camera in world units.
#include <memory>

#include "engine/GameObject.h"
#include "engine/world/Math3D.h"

namespace engine {

class RenderTexture;

class Camera : public Behaviour {
public:
    float fieldOfView = 60.f; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    // Set: the camera draws into this picture (at its size) instead of the screen, and sees only
    // what lies under its own root object; it is never the main camera.
    std::shared_ptr<RenderTexture> targetTexture;

    // The world's main camera (tagged "MainCamera", else the first active); null when none.
    static Camera* main();

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

    // World space to camera space: x right, y up, z ahead; the camera's scale plays no part.
    Matrix4x4 worldToCameraMatrix() const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    // From the near plane through the screen point.
    Ray ScreenPointToRay(float x, float y) const;

    // 1 / tan(fov / 2): how far a unit of camera-space height at depth 1 reaches in the view.
    float focalY() const;

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
