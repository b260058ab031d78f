#pragma once
// A tappable 3D place of a room (a shelf slot, a listing place, a farm place). The owning screen
// puts a model into it as its first child and gives it one action; a press that begins and ends on
// the box runs the action once, at its end, unless taps on 3D objects are off (a modal panel is open).
#include <functional>

#include "engine/GameObject.h"
#include "engine/world/World3D.h"

namespace pcw {

class ProductBoxController : public engine::Behaviour, public engine::PointerHandler3D {
public:
    std::function<void()> onMouseClick;
    bool MouseDowned = false;

    // Sets the action, replacing any earlier one.
    void OnMouseClick(std::function<void()> action) { onMouseClick = std::move(action); }
    void ClearAction() { onMouseClick = nullptr; }
    bool HasAction() const { return static_cast<bool>(onMouseClick); }

    void OnPointerDown(const engine::PointerEvent3D&) override { MouseDowned = true; }
    void OnPointerUp(const engine::PointerEvent3D&) override { Release(); }
    // The tap rule at the end of a press.
    void Release();
};

} // namespace pcw
