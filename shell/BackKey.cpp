#include "shell/BackKey.h"

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace pcw {
namespace {

using namespace engine;

template <class T> T* Enabled(const GameObject* o) {
    for (const auto& b : o->behaviours())
        if (b->IsAlive() && b->enabled())
            if (auto* t = dynamic_cast<T*>(b.get())) return t;
    return nullptr;
}

bool Shown(const GameObject* o) {
    return o->IsAlive() && o->activeSelf() && !o->pendingDestroy();
}

// What the key acts on: a panel with its BackKey, or a modal panel without one.
struct Taker {
    GameObject* panel = nullptr;
    BackKey* key = nullptr;
};

// The last taker in draw order below o wins: later means drawn on top.
void Walk(GameObject* o, Taker& top) {
    if (!Shown(o)) return;
    if (BackKey* key = Enabled<BackKey>(o))
        top = {o, key};
    else if (Enabled<Modal>(o))
        top = {o, nullptr};
    for (const auto& child : o->children())
        Walk(child.get(), top);
}

// Screens' own rules: BackKeys on objects outside every canvas, the last in scene order.
void WalkScreens(const std::vector<std::unique_ptr<GameObject>>& roots, Taker& top) {
    for (const auto& root : roots) {
        if (!Shown(root.get()) || Enabled<Canvas>(root.get())) continue;
        Walk(root.get(), top);
    }
}

Button* CloseButtonBelow(GameObject* o) {
    if (!Shown(o)) return nullptr;
    if (o->name == BackKey::kCloseButtonName)
        if (auto* b = Enabled<Button>(o)) return b;
    for (const auto& child : o->children())
        if (Button* b = CloseButtonBelow(child.get())) return b;
    return nullptr;
}

Taker Find(const Engine& engine) {
    Taker top;
    if (const UISystem* ui = UISystem::Find(engine))
        for (Canvas* canvas : ui->Canvases(engine))
            Walk(canvas->gameObject(), top);
    if (top.panel) return top;
    Taker screen;
    WalkScreens(const_cast<Engine&>(engine).activeScene().roots(), screen);
    WalkScreens(engine.keptRoots(), screen);
    // A modal outside every canvas draws nothing; only BackKeys count there.
    return screen.key ? screen : Taker{};
}

class BackKeySystem final : public EngineSystem {
public:
    void OnInput(Engine& engine) override {
        if (InputSystem::Of(engine).GetKeyDown(KeyCode::Escape)) BackKey::Press(engine);
    }
};

} // namespace

BackKey* BackKey::Add(GameObject* panel, Button* control) {
    if (!panel) return nullptr;
    auto* key = panel->AddComponent<BackKey>();
    key->button = Ref<Button>(control);
    return key;
}

BackKey* BackKey::Add(GameObject* panel, std::function<void()> fn) {
    if (!panel) return nullptr;
    auto* key = panel->AddComponent<BackKey>();
    key->action = std::move(fn);
    return key;
}

GameObject* BackKey::Target(const Engine& engine) {
    return Find(engine).panel;
}

bool BackKey::Press(Engine& engine) {
    const Taker top = Find(engine);
    if (!top.panel) return false;
    if (top.key && top.key->action) {
        Log::Write("[BACK KEY] " + top.panel->name);
        // A copy: the action may remove its panel.
        const std::function<void()> action = top.key->action;
        action();
        return true;
    }
    Button* control = top.key ? top.key->button.get() : CloseButtonBelow(top.panel);
    if (!control || !control->IsInteractable()) return false;
    Log::Write("[BACK KEY] " + top.panel->name);
    control->Press();
    return true;
}

void BackKey::Register(Engine& engine) {
    // After the input system, so the key's state is this frame's.
    InputSystem::Of(engine);
    if (!engine.GetSystem<BackKeySystem>()) engine.AddSystem(std::make_unique<BackKeySystem>());
}

} // namespace pcw
