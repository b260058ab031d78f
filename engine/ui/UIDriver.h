#pragma once
// Acts on the UI as a player would, for tests and scripted runs: it finds a widget by path,
// checks with the same hit test a real click uses that a tap at its centre reaches it (shown,
// interactable, not covered, not under a modal panel), then queues the pointer and key events
// that the input phase of the next frame hands out. Every action returns an error text, empty
// when it was queued.
#include <string>

#include "engine/Engine.h"
#include "engine/Input.h"

namespace engine {

class UIDriver {
public:
    explicit UIDriver(Engine& engine) : engine_(engine) {}

    // An object by path ("Canvas/Panel/Button") or name, shown or not; null when there is none.
    GameObject* FindAny(const std::string& path) const;
    // Active, on an active canvas, not faded out, with a size.
    static bool IsShown(const GameObject* o);

    // Why a tap at the point would not reach o (empty: it would).
    std::string CheckTapAt(GameObject* o, float x, float y) const;
    // The same at the centre of o's rectangle, giving the point.
    std::string CheckTap(GameObject* o, float& x, float& y) const;

    std::string Tap(const std::string& path);
    std::string TapObject(GameObject* o);
    // A press without its release, and the release at the same point.
    std::string Press(const std::string& path);
    std::string Release();
    // Focuses the field with a tap, types the text and presses Enter, which ends the edit.
    std::string Type(const std::string& path, const std::string& text);
    // Down and up of a key ("escape", "back", "enter", "a" ...).
    std::string Key(const std::string& name);
    // A tap on the slider where it gives the value.
    std::string SetSlider(const std::string& path, float value);
    // A wheel turn over the object's centre.
    std::string Scroll(const std::string& path, float notches);

    // The text of a Text on the object, else of an InputField (its value) or a Dropdown (its
    // caption), else of the first shown Text below it; empty when there is none.
    static std::string TextOf(const GameObject* o);

private:
    std::string Describe(const std::string& path, GameObject*& out) const;
    Engine& engine_;
    float pressX_ = 0, pressY_ = 0;
    bool pressing_ = false;
};

} // namespace engine
