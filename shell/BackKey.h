#pragma once
// Escape is the back key. In each frame it goes down, the topmost panel does what its back or close
// control does, and nothing under it hears the key: a popup before the panel it covers, a panel
// before the screen. Panels are taken in draw order (canvases by sorting order, later siblings on
// top), the way taps find them.
//
// - A BackKey on a panel names its control (a button, tapped when it is shown and interactable) or
//   an action of its own. Parts of a panel that show one at a time (the registration's steps) each
//   carry their own.
// - A modal panel without a BackKey stops the key; when it has a shown "CloseButton" (the name every
//   close control of the game's panels has, and the ad platform's break), the key taps it.
// - A BackKey outside every canvas is a screen's own rule (the world map goes back to the room): it
//   hears the key only when no panel takes it.
#include <functional>

#include "engine/GameObject.h"
#include "engine/ui/Selectable.h"

namespace engine {
class Engine;
}

namespace pcw {

class BackKey : public engine::Behaviour {
public:
    static constexpr const char* kCloseButtonName = "CloseButton";

    // The control the key stands for; when none is set, the action runs instead.
    engine::Ref<engine::Button> button;
    std::function<void()> action;

    // Gives a panel (or a screen's object) its back control.
    static BackKey* Add(engine::GameObject* panel, engine::Button* button);
    static BackKey* Add(engine::GameObject* panel, std::function<void()> action);

    // What a press of the key does now: the panel or screen object that takes it (null: none).
    static engine::GameObject* Target(const engine::Engine& engine);
    // Does it; false when nothing took the key or its control could not be used now.
    static bool Press(engine::Engine& engine);

    // Runs Press in the input phase of every frame in which the key went down (once per engine).
    static void Register(engine::Engine& engine);
};

} // namespace pcw
