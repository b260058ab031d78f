#pragma once
// The 3D world of the current engine: the active cameras, lights, boxes and colliders, the switch
// for taps on 3D objects, the routing of pointer presses to the object hit, and the drawing of
// the boxes (before the UI, which lies on top).
#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Ref.h"
#include "engine/world/BoxRenderer.h"
#include "engine/world/Math3D.h"
#include "engine/world/Physics.h"

namespace engine {

class Camera;
class Light;
class MeshBox;
class BoxCollider;

struct PointerEvent3D {
    WorldPointerEvent::Phase phase = WorldPointerEvent::Phase::Down;
    float x = 0, y = 0; // screen pixels, top-left origin
    Ray ray;            // from the main camera through the pointer
    // Where the ray meets the object that took the press (none: hasHit false).
    bool hasHit = false;
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    // Every hit of the ray, nearest first: a handler finds the floor under a carried object here.
    std::vector<RaycastHit> hits;
};

// Mixed into a behaviour to receive the pointer on its object (or on a collider below it that has
// no handler of its own). The release and the drags go to the object the press began on.
class PointerHandler3D {
public:
    virtual ~PointerHandler3D() = default;
    virtual void OnPointerDown(const PointerEvent3D&) {}
    virtual void OnDrag(const PointerEvent3D&) {}
    virtual void OnPointerUp(const PointerEvent3D&) {}
    // A release over the object the press began on.
    virtual void OnPointerClick(const PointerEvent3D&) {}
    // A handler that still answers while taps on 3D objects are off (a lamp switch).
    virtual bool ReceivesWhileTapsOff() const { return false; }
};

class World3D : public EngineSystem {
public:
    // The engine's world, added (and hooked to the input) on first use.
    static World3D& Of(Engine& engine);
    static World3D& Current() { return Of(Engine::Current()); }

    // --- the switch for taps on 3D objects (on at start; kept across scene loads) ---
    static void SetTapsEnabled(bool on) { Current().tapsEnabled_ = on; }
    static bool TapsEnabled() { return Current().tapsEnabled_; }

    // --- pointer routing; the input hook calls this with what the UI did not take ---
    void HandlePointer(WorldPointerEvent::Phase phase, float x, float y);
    // The object the current press began on (null when none).
    GameObject* pressedObject() const { return pressed_.get(); }

    // --- what is active (components register while active and enabled) ---
    // The camera tagged "MainCamera", else the first active one; null when there is none.
    Camera* mainCamera() const;
    std::vector<Light*> lights() const;
    std::vector<MeshBox*> boxes() const;
    std::vector<BoxCollider*> colliders() const;
    void Register(Camera* c);
    void Register(Light* l);
    void Register(MeshBox* m);
    void Register(BoxCollider* b);
    void Unregister(Camera* c);
    void Unregister(Light* l);
    void Unregister(MeshBox* m);
    void Unregister(BoxCollider* b);

    // Light that reaches every face, lit or not.
    Color ambient = Color{0.42f, 0.42f, 0.45f, 1.f};

    // 3D goes under the UI.
    static constexpr int kDrawOrder = -100;
    int DrawOrder() const override { return kDrawOrder; }
    void OnDraw(Engine& engine, DrawList& out) override;
    const BoxRenderer& boxRenderer() const { return boxRenderer_; }

private:
    // The registered components in registration order. Adding and removing take constant time:
    // a removal leaves a hole, and the list is compacted once holes make up half of it.
    template <class T> struct Registry {
        std::vector<Ref<T>> items;
        std::unordered_map<const T*, std::size_t> slot;
        std::size_t holes = 0;

        void Add(T* item) {
            if (auto it = slot.find(item); it != slot.end()) {
                if (items[it->second].get() == item) return;
                // A component gone without unregistering, its address now reused.
                items[it->second].reset();
                ++holes;
            }
            slot[item] = items.size();
            items.emplace_back(item);
        }
        void Remove(T* item) {
            auto it = slot.find(item);
            if (it == slot.end()) return;
            items[it->second].reset();
            slot.erase(it);
            if (++holes * 2 > items.size()) Compact();
        }
        void Compact() {
            std::erase_if(items, [](const Ref<T>& r) { return !r; });
            slot.clear();
            for (std::size_t i = 0; i < items.size(); ++i)
                slot[items[i].get()] = i;
            holes = 0;
        }
        std::vector<T*> Live() const {
            std::vector<T*> out;
            out.reserve(items.size() - std::min(holes, items.size()));
            for (auto& r : items)
                if (T* t = r.get()) out.push_back(t);
            return out;
        }
    };
    PointerEvent3D MakeEvent(WorldPointerEvent::Phase phase, float x, float y, const Camera& cam) const;
    // The object under the pointer that has handlers: the nearest hit or its nearest ancestor
    // with one.
    GameObject* TargetOf(const std::vector<RaycastHit>& hits) const;
    void Deliver(GameObject* target, const PointerEvent3D& ev,
                 void (PointerHandler3D::*fn)(const PointerEvent3D&));

    bool tapsEnabled_ = true;
    Ref<GameObject> pressed_;
    Registry<Camera> cameras_;
    Registry<Light> lights_;
    Registry<MeshBox> boxes_;
    Registry<BoxCollider> colliders_;
    // Its own per engine: it keeps the last frame's polygons to give again.
    BoxRenderer boxRenderer_;
};

} // namespace engine
