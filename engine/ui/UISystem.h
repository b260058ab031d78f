#pragma once
// The UI of the current engine: lays out, hit-tests and draws every active canvas in order
// (sorting order, then scene order; later siblings on top), and runs the pointer for the input
// system. A tap goes to the topmost raycast target under the pointer and from there to the
// nearest object that handles it; while a modal panel is open, only what is drawn from the
// topmost modal upwards can be hit.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class InputField;

class UISystem : public EngineSystem {
public:
    static constexpr int kDrawOrder = 100; // over the 3D view
    // The engine's UI, added on first use (a Canvas adds it when it wakes).
    static UISystem& Of(Engine& engine);
    static UISystem* Find(const Engine& engine);

    // Root canvases in draw order.
    std::vector<Canvas*> Canvases(const Engine& engine) const;
    // Fits and places every layout, then keeps scroll contents within bounds; skipped when
    // nothing the layouts read changed since the last time (so a still screen costs a walk).
    void RebuildLayouts(Engine& engine);
    // Forgets the last layout, so the next RebuildLayouts runs in full.
    void MarkLayoutsDirty() { layoutsValid_ = false; }
    long layoutsBuilt() const { return layoutsBuilt_; }
    long layoutsReused() const { return layoutsReused_; }

    struct HitInfo {
        GameObject* hit = nullptr;        // the topmost raycast target that may take the pointer
        GameObject* blockedHit = nullptr; // the topmost one a modal keeps from the pointer
        Modal* modal = nullptr;           // the topmost open modal
        GameObject* press = nullptr;      // where a press, a drag and a wheel turn go
        GameObject* drag = nullptr;
        GameObject* scroll = nullptr;
        bool taken() const { return hit != nullptr || modal != nullptr; }
    };
    HitInfo HitTest(const Engine& engine, float x, float y) const;
    Modal* TopModal(const Engine& engine) const;
    // The object that takes the press of a tap on o: o or its nearest ancestor with a handler.
    static GameObject* PressHandlerOf(GameObject* o);

    // --- pointer and keys, from the input system: true when the UI takes the event ---
    bool PointerDown(Engine& engine, float x, float y);
    bool PointerMove(Engine& engine, float x, float y);
    bool PointerUp(Engine& engine, float x, float y);
    bool Wheel(Engine& engine, float x, float y, float notches);
    void TextInput(const std::string& text);
    void KeyDown(KeyCode key);
    bool pressActive() const { return press_.active; }
    GameObject* pressedObject() const { return press_.press.get(); }

    InputField* focused() const;
    void SetFocus(InputField* field);

    float dragThreshold = 10; // screen pixels before a press becomes a drag

    // Layouts are rebuilt at the end of every frame's animation phase, so what Update reads
    // next frame is placed, and again before drawing.
    void OnAnimate(Engine& engine) override { RebuildLayouts(engine); }
    int DrawOrder() const override { return kDrawOrder; }
    void OnDraw(Engine& engine, DrawList& out) override;
    void OnSceneUnloading(Engine& engine) override;

private:
    struct Press {
        bool active = false;
        Ref<GameObject> press;
        Ref<GameObject> drag;
        PointerEventData data;
        bool dragging = false;
        bool eligibleForClick = true;
    };
    Press press_;
    std::vector<uint64_t> layoutInputs_, scratch_; // what the layouts read, after the last rebuild
    bool layoutsValid_ = false;
    long layoutsBuilt_ = 0, layoutsReused_ = 0;
    Ref<GameObject> hover_;
    Ref<Behaviour> focused_;
};

} // namespace engine
