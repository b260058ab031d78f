/*
 * Converts between world space and screen pixels for a perspective camera. WorldToScreenPoint
 * applies the view matrix and divides by depth, while ScreenToWorldPoint and ScreenPointToRay go
 * back through ThroughPixel and the object's pose. The pixel size comes from the target texture if
 * there is one, else from the engine's screen, else it is 1280 by 720.
 */
#include "engine/world/Camera.h"

#include <cmath>

#include "engine/world/RenderTexture.h"
#include "engine/world/World3D.h"

namespace engine {

Camera* Camera::main() {
    return Engine::HasCurrent() ? World3D::Current().mainCamera() : nullptr;
}

int Camera::pixelWidth() const {
    if (targetTexture) return targetTexture->width();
    return Engine::HasCurrent() ? Engine::Current().screenWidth() : 1280;
}
int Camera::pixelHeight() const {
    if (targetTexture) return targetTexture->height();
    return Engine::HasCurrent() ? Engine::Current().screenHeight() : 720;
}

float Camera::focalY() const {
    // The limits keep the tangent away from zero and from its pole at a half angle of 90 degrees.
    // A 90 degree view gives 1.
    float fov = fieldOfView < 1.f ? 1.f : (fieldOfView > 179.f ? 179.f : fieldOfView);
    return 1.f / std::tan(fov * kDeg2Rad * 0.5f);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform& t = gameObject()->transform;
    // The right factor acts first: the camera is moved to the origin, then its rotation is undone.
    return Matrix4x4::Rotate(Quaternion::Inverse(t.rotation())) * Matrix4x4::Translate(-t.position());
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    Vector3 v = worldToCameraMatrix().MultiplyPoint3x4(world);
    float z = v.z;
    // Keeps the division finite at the camera's own plane without changing side; the returned z is
    // still the true depth.
    if (std::fabs(z) < 1e-6f) z = z < 0.f ? -1e-6f : 1e-6f;
    float fy = focalY(), fx = fy / aspect();
    float w = static_cast<float>(pixelWidth()), h = static_cast<float>(pixelHeight());
    return {(v.x / z * fx + 1.f) * 0.5f * w, (1.f - v.y / z * fy) * 0.5f * h, v.z};
}

namespace {
// The camera-space direction through a screen point, at depth 1.
Vector3 ThroughPixel(const Camera& c, float x, float y) {
    float w = static_cast<float>(c.pixelWidth()), h = static_cast<float>(c.pixelHeight());
    float ndcX = 2.f * x / w - 1.f, ndcY = 1.f - 2.f * y / h;
    float fy = c.focalY();
    return {ndcX * c.aspect() / fy, ndcY / fy, 1.f};
}
} // namespace

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    const Transform& t = gameObject()->transform;
    // The direction has depth 1, so scaling it by screen.z gives that depth along the camera's
    // forward, not that distance from the camera.
    return t.position() + t.rotation() * (ThroughPixel(*this, screen.x, screen.y) * screen.z);
}

Ray Camera::ScreenPointToRay(float x, float y) const {
    const Transform& t = gameObject()->transform;
    Quaternion r = t.rotation();
    Vector3 d = ThroughPixel(*this, x, y);
    return Ray(t.position() + r * (d * nearClipPlane), r * d);
}

void Camera::OnEnable() {
    World3D::Current().Register(this);
}
void Camera::OnDisable() {
    World3D::Current().Unregister(this);
}

} // namespace engine
