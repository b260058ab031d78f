/*
 * Routes pointer presses to the objects a ray hits and draws the registered boxes, both through
 * the main camera. A press picks one target and holds it until the release, so moves and the
 * release reach that object wherever the pointer is by then. Each draw first fills the textures of
 * cameras that have one, then gives the main view what those cameras do not own.
 */
#include "engine/world/World3D.h"

#include "engine/world/BoxCollider.h"
#include "engine/world/BoxRenderer.h"
#include "engine/world/Camera.h"
#include "engine/world/Light.h"
#include "engine/world/MeshBox.h"
#include "engine/world/RenderTexture.h"

namespace engine {

namespace {
// An object counts as under itself, so a hit on the target's own collider matches as well as one
// on a child.
bool IsUnder(const GameObject* o, const GameObject* ancestor) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

bool HasHandler(const GameObject* o, bool tapsEnabled) {
    for (const auto& b : o->behaviours()) {
        if (!b->isActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<PointerHandler3D*>(b.get()))
            if (tapsEnabled || h->ReceivesWhileTapsOff()) return true;
    }
    return false;
}
} // namespace

World3D& World3D::Of(Engine& engine) {
    if (auto* w = engine.GetSystem<World3D>()) return *w;
    World3D* w = engine.AddSystem(std::make_unique<World3D>());
    // Runs once per engine, since later calls return the system found above. The hook holds a
    // plain pointer, so the world has to live as long as the input can call it.
    InputSystem::Of(engine).SetWorldPointerHandler(
        [w](const WorldPointerEvent& e) { w->HandlePointer(e.phase, e.x, e.y); });
    return *w;
}

Camera* World3D::mainCamera() const {
    Camera* first = nullptr;
    for (auto& r : cameras_.items) {
        Camera* c = r.get();
        // A camera with a target texture is passed over even when it carries the tag, so it never
        // becomes the main view.
        if (!c || !c->isActiveAndEnabled() || c->targetTexture) continue;
        if (c->gameObject()->tag == "MainCamera") return c;
        if (!first) first = c;
    }
    return first;
}

void World3D::Register(Camera* c) {
    cameras_.Add(c);
}
void World3D::Register(Light* l) {
    lights_.Add(l);
}
void World3D::Register(MeshBox* m) {
    boxes_.Add(m);
}
void World3D::Register(BoxCollider* b) {
    colliders_.Add(b);
}
void World3D::Unregister(Camera* c) {
    cameras_.Remove(c);
}
void World3D::Unregister(Light* l) {
    lights_.Remove(l);
}
void World3D::Unregister(MeshBox* m) {
    boxes_.Remove(m);
}
void World3D::Unregister(BoxCollider* b) {
    colliders_.Remove(b);
}

std::vector<Light*> World3D::lights() const {
    return lights_.Live();
}
std::vector<MeshBox*> World3D::boxes() const {
    return boxes_.Live();
}
std::vector<BoxCollider*> World3D::colliders() const {
    return colliders_.Live();
}

PointerEvent3D World3D::MakeEvent(WorldPointerEvent::Phase phase, float x, float y, const Camera& cam) const {
    PointerEvent3D ev;
    ev.phase = phase;
    ev.x = x;
    ev.y = y;
    ev.ray = cam.ScreenPointToRay(x, y);
    ev.hits = Physics::RaycastAll(ev.ray);
    return ev;
}

GameObject* World3D::TargetOf(const std::vector<RaycastHit>& hits) const {
    if (hits.empty()) return nullptr;
    // The nearest box stops the ray: what lies behind it is not pressed.
    for (GameObject* o = hits.front().gameObject; o; o = o->parent())
        if (HasHandler(o, true)) return o;
    return nullptr;
}

void World3D::Deliver(GameObject* target, const PointerEvent3D& evIn,
                      void (PointerHandler3D::*fn)(const PointerEvent3D&)) {
    PointerEvent3D ev = evIn;
    ev.hasHit = false;
    // The hits are nearest first, so the first one under the target is where the ray enters it.
    // When a drag has left the object, none matches and hasHit stays false.
    for (const RaycastHit& h : ev.hits)
        if (IsUnder(h.gameObject, target)) {
            ev.hasHit = true;
            ev.point = h.point;
            ev.normal = h.normal;
            ev.distance = h.distance;
            break;
        }
    // A handler may add or remove behaviours, or destroy the object: hold handles.
    std::vector<Ref<Behaviour>> list;
    for (const auto& b : target->behaviours())
        list.emplace_back(b.get());
    // Each handle is checked again on its turn, so a behaviour that an earlier handler disabled is
    // skipped, and one added meanwhile does not get this event. The taps switch is read here too:
    // turning taps off in mid-press silences ordinary handlers for the rest of it.
    for (auto& r : list) {
        Behaviour* b = r.get();
        if (!b || !b->isActiveAndEnabled()) continue;
        auto* h = dynamic_cast<PointerHandler3D*>(b);
        if (!h || (!tapsEnabled_ && !h->ReceivesWhileTapsOff())) continue;
        (h->*fn)(ev);
    }
}

void World3D::HandlePointer(WorldPointerEvent::Phase phase, float x, float y) {
    using Phase = WorldPointerEvent::Phase;
    Camera* cam = mainCamera();
    if (phase == Phase::Down) {
        pressed_.reset();
        if (!cam) return;
        PointerEvent3D ev = MakeEvent(phase, x, y, *cam);
        GameObject* target = TargetOf(ev.hits);
        // The target was picked as if taps were on. With taps off, an ordinary handler in front
        // therefore still absorbs the press, and it is not passed on to a parent that answers
        // while taps are off.
        if (!target || !HasHandler(target, tapsEnabled_)) return;
        pressed_ = target;
        Deliver(target, ev, &PointerHandler3D::OnPointerDown);
        return;
    }
    GameObject* target = pressed_.get();
    // Cleared before the handlers run and even without a camera, so pressedObject() is already
    // null inside OnPointerUp and no press outlives its release.
    if (phase == Phase::Up) pressed_.reset();
    if (!target || !cam) return;
    PointerEvent3D ev = MakeEvent(phase, x, y, *cam);
    if (phase == Phase::Move) {
        Deliver(target, ev, &PointerHandler3D::OnDrag);
        return;
    }
    Deliver(target, ev, &PointerHandler3D::OnPointerUp);
    Ref<GameObject> alive(target);
    if (alive && TargetOf(ev.hits) == target) Deliver(target, ev, &PointerHandler3D::OnPointerClick);
}

void World3D::OnDraw(Engine&, DrawList& out) {
    // Cameras that draw into a texture own what lies under their root; the main view leaves it out.
    std::vector<Camera*> targets;
    for (auto& r : cameras_.items)
        if (Camera* c = r.get(); c && c->isActiveAndEnabled() && c->targetTexture) targets.push_back(c);
    std::vector<MeshBox*> allBoxes = boxes();
    std::vector<Light*> allLights = lights();
    if (!targets.empty()) {
        std::vector<const GameObject*> roots;
        for (Camera* c : targets)
            roots.push_back(c->gameObject()->root());
        // Ownership goes by root object. When two texture cameras share a root, the one registered
        // first gets all its boxes and lights; -1 means the main view.
        auto ownerOf = [&](GameObject* o) -> int {
            const GameObject* root = o->root();
            for (size_t i = 0; i < roots.size(); ++i)
                if (roots[i] == root) return static_cast<int>(i);
            return -1;
        };
        std::vector<std::vector<MeshBox*>> ownBoxes(targets.size());
        std::vector<std::vector<Light*>> ownLights(targets.size());
        std::vector<MeshBox*> mainBoxes;
        std::vector<Light*> mainLights;
        for (MeshBox* b : allBoxes) {
            int i = ownerOf(b->gameObject());
            (i < 0 ? mainBoxes : ownBoxes[static_cast<size_t>(i)]).push_back(b);
        }
        for (Light* l : allLights) {
            int i = ownerOf(l->gameObject());
            (i < 0 ? mainLights : ownLights[static_cast<size_t>(i)]).push_back(l);
        }
        // Done before the main camera is looked up, so textures are filled even when there is no
        // main camera.
        for (size_t i = 0; i < targets.size(); ++i)
            targets[i]->targetTexture->Render(*targets[i], ownBoxes[i], ownLights[i], ambient);
        allBoxes.swap(mainBoxes);
        allLights.swap(mainLights);
    }
    Camera* cam = mainCamera();
    if (!cam) return;
    boxRenderer_.Draw(*cam, allBoxes, allLights, ambient, out);
}

} // namespace engine
