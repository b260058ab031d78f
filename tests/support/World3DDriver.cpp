#include "tests/support/World3DDriver.h"

#include "engine/Input.h"
#include "engine/world/BoxCollider.h"
#include "engine/world/Camera.h"
#include "engine/world/Physics.h"

namespace testing_support {

namespace {
float gX = 0, gY = 0; // where the driver's pointer is

engine::InputSystem& InputOf(Harness& h) {
    return engine::InputSystem::Of(h.engine());
}

::testing::AssertionResult Project(const engine::Vector3& world, float& x, float& y) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return ::testing::AssertionFailure() << "no active camera";
    engine::Vector3 s = cam->WorldToScreenPoint(world);
    if (s.z <= cam->nearClipPlane) return ::testing::AssertionFailure() << "the point is behind the camera";
    x = s.x;
    y = s.y;
    return ::testing::AssertionSuccess();
}

bool IsUnder(const engine::GameObject* o, const engine::GameObject* ancestor) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}
} // namespace

::testing::AssertionResult ScreenPointOf(Harness& h, const std::string& objectName, float& x, float& y) {
    engine::GameObject* o = h.Find(objectName);
    if (!o) return ::testing::AssertionFailure() << "no active object \"" << objectName << "\"";
    auto* col = o->GetComponent<engine::BoxCollider>();
    engine::Vector3 p = col ? col->worldCenter() : o->transform.position();
    auto r = Project(p, x, y);
    if (!r) return r << " (\"" << objectName << "\")";
    return r;
}

::testing::AssertionResult Press3D(Harness& h, const std::string& objectName) {
    float x, y;
    if (auto r = ScreenPointOf(h, objectName, x, y); !r) return r;
    engine::GameObject* o = h.Find(objectName);
    auto hits = engine::Physics::RaycastAll(engine::Camera::main()->ScreenPointToRay(x, y));
    if (hits.empty() || !IsUnder(hits.front().gameObject, o))
        return ::testing::AssertionFailure()
               << "\"" << objectName << "\" is covered by "
               << (hits.empty() ? std::string("nothing (no collider)")
                                : "\"" + hits.front().gameObject->Path() + "\"");
    if (InputOf(h).IsPointerOverUI(x, y))
        return ::testing::AssertionFailure() << "\"" << objectName << "\" is under the UI";
    gX = x;
    gY = y;
    InputOf(h).PointerDown(x, y);
    h.Frames(1);
    return ::testing::AssertionSuccess();
}

void Drag3D(Harness& h, float x, float y, int steps) {
    if (steps < 1) steps = 1;
    float x0 = gX, y0 = gY;
    for (int i = 1; i <= steps; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(steps);
        gX = x0 + (x - x0) * t;
        gY = y0 + (y - y0) * t;
        InputOf(h).PointerMove(gX, gY);
        h.Frames(1);
    }
}

::testing::AssertionResult Drag3D(Harness& h, const std::string& objectName, int steps) {
    float x, y;
    if (auto r = ScreenPointOf(h, objectName, x, y); !r) return r;
    Drag3D(h, x, y, steps);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult Drag3D(Harness& h, const engine::Vector3& worldPoint, int steps) {
    float x, y;
    if (auto r = Project(worldPoint, x, y); !r) return r;
    Drag3D(h, x, y, steps);
    return ::testing::AssertionSuccess();
}

void Release3D(Harness& h) {
    InputOf(h).PointerUp(gX, gY);
    h.Frames(1);
}

} // namespace testing_support
