/*
 * Turns a world object into a screen point and queues pointer events there. Press relies on
 * CheckPress, which projects the object, then tests the screen bounds, the UI and the colliders in
 * that order, and stops at the first obstacle with its text. The position of the last event is
 * kept in x_ and y_, because Release takes no point and lifts the pointer where Press or MoveTo
 * left it.
 */
#include "engine/world/WorldDriver.h"

#include "engine/Input.h"
#include "engine/ui/UISystem.h"
#include "engine/world/BoxCollider.h"
#include "engine/world/Camera.h"
#include "engine/world/Physics.h"
#include "engine/world/World3D.h"

namespace engine {
namespace {

// Walks up the parents, starting with the object itself, so a collider on a child of the target
// counts as the target.
bool IsUnder(const GameObject* o, const GameObject* ancestor) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

} // namespace

WorldDriver::WorldDriver(Engine& engine) : engine_(engine) {
    const InputSystem& in = InputSystem::Of(engine_);
    x_ = in.pointerX();
    y_ = in.pointerY();
}

GameObject* WorldDriver::Find(const std::string& nameOrTag) const {
    if (nameOrTag.empty()) return nullptr;
    if (GameObject* o = engine_.Find(nameOrTag)) return o;
    return engine_.FindWithTag(nameOrTag);
}

std::string WorldDriver::ScreenPointOf(const Vector3& world, float& x, float& y) const {
    Camera* cam = World3D::Of(engine_).mainCamera();
    if (!cam) return "no active camera";
    Vector3 s = cam->WorldToScreenPoint(world);
    // A point exactly on the near plane is refused too, and x and y stay as the caller had them.
    if (s.z <= cam->nearClipPlane) return "the point is behind the camera";
    x = s.x;
    y = s.y;
    return "";
}

std::string WorldDriver::ScreenPointOf(const std::string& object, float& x, float& y) const {
    GameObject* o = Find(object);
    if (!o) return "no active object '" + object + "'";
    auto* col = o->GetComponent<BoxCollider>();
    // A disabled collider is passed over in favour of the object's own position.
    const Vector3 p = col && col->enabled() ? col->worldCenter() : o->transform.position();
    if (std::string err = ScreenPointOf(p, x, y); !err.empty()) return err + " ('" + object + "')";
    return "";
}

std::string WorldDriver::CheckPress(const std::string& object, float& x, float& y) const {
    if (std::string err = ScreenPointOf(object, x, y); !err.empty()) return err;
    // The right and bottom limits are exclusive: on a screen 1920 wide, x = 1919.5 passes and 1920
    // does not.
    if (x < 0 || y < 0 || x >= static_cast<float>(engine_.screenWidth()) ||
        y >= static_cast<float>(engine_.screenHeight()))
        return "'" + object + "' is off the screen";
    if (UISystem* ui = UISystem::Find(engine_)) {
        // Layout changes made since the last rebuild must be applied first, or the hit test would
        // use old rectangles.
        ui->RebuildLayouts(engine_);
        UISystem::HitInfo h = ui->HitTest(engine_, x, y);
        if (h.taken()) {
            // A modal can take the point without any element being hit; it is then named instead.
            const GameObject* over = h.hit ? h.hit : h.modal ? h.modal->gameObject() : nullptr;
            return "'" + object + "' is under the UI" + (over ? " ('" + over->Path() + "')" : std::string());
        }
    }
    // ScreenPointOf has already succeeded, so both the object and the main camera were found a
    // moment ago.
    GameObject* o = Find(object);
    Camera* cam = World3D::Of(engine_).mainCamera();
    auto hits = Physics::RaycastAll(cam->ScreenPointToRay(x, y));
    if (hits.empty()) return "'" + object + "' takes no presses (no collider)";
    if (!IsUnder(hits.front().gameObject, o))
        return "'" + object + "' is covered by '" + hits.front().gameObject->Path() + "'";
    return "";
}

std::string WorldDriver::Press(const std::string& object) {
    float x = 0, y = 0;
    if (std::string err = CheckPress(object, x, y); !err.empty()) return err;
    // The position is stored only for a press that was queued; a refused one leaves the pointer
    // where it was.
    InputSystem::Of(engine_).PointerDown(x, y);
    x_ = x;
    y_ = y;
    return "";
}

void WorldDriver::MoveTo(float x, float y) {
    InputSystem::Of(engine_).PointerMove(x, y);
    x_ = x;
    y_ = y;
}

void WorldDriver::Release() {
    InputSystem::Of(engine_).PointerUp(x_, y_);
}

} // namespace engine
