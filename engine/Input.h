#pragma once
// Input: the window (or a test) queues pointer, wheel, key and text events between frames; the
// input phase of the next frame hands them out in order. The UI takes the pointer first (the
// topmost raycast target under it, or everything while a modal panel is open); what the UI does
// not take goes to the world pointer handler. Keys are also kept as state for the frame:
// held, went down, went up. Escape is the back key.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/Engine.h"

namespace engine {

enum class KeyCode {
    None,
    Escape, // the back key
    Return,
    Backspace,
    Delete,
    Tab,
    Space,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    // clang-format off
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    // clang-format on
};

// "escape" (also "back"), "enter"/"return", "backspace", "a", "7", "f1" ...; None when unknown.
KeyCode KeyFromName(std::string_view name);
std::string_view KeyName(KeyCode key);

struct InputEvent {
    enum class Kind { PointerDown, PointerMove, PointerUp, Wheel, KeyDown, KeyUp, Text };
    Kind kind = Kind::PointerMove;
    float x = 0, y = 0; // pointer kinds and Wheel: screen pixels, top-left origin
    float wheel = 0;    // Wheel: notches, positive away from the user (scrolls up)
    KeyCode key = KeyCode::None;
    std::string text; // Text: UTF-8 typed text
};

// What reaches the 3D world when the UI does not take the pointer.
struct WorldPointerEvent {
    enum class Phase { Down, Move, Up };
    Phase phase = Phase::Move;
    float x = 0, y = 0; // screen pixels
};

class InputSystem : public EngineSystem {
public:
    // The engine's input system, added on first use.
    static InputSystem& Of(Engine& engine);

    // --- queueing (window, tests, scripts) ---
    void Queue(InputEvent event) { queue_.push_back(std::move(event)); }
    void PointerDown(float x, float y) { Queue({InputEvent::Kind::PointerDown, x, y, 0, KeyCode::None, {}}); }
    void PointerMove(float x, float y) { Queue({InputEvent::Kind::PointerMove, x, y, 0, KeyCode::None, {}}); }
    void PointerUp(float x, float y) { Queue({InputEvent::Kind::PointerUp, x, y, 0, KeyCode::None, {}}); }
    void Wheel(float x, float y, float notches) {
        Queue({InputEvent::Kind::Wheel, x, y, notches, KeyCode::None, {}});
    }
    void KeyDown(KeyCode k) { Queue({InputEvent::Kind::KeyDown, 0, 0, 0, k, {}}); }
    void KeyUp(KeyCode k) { Queue({InputEvent::Kind::KeyUp, 0, 0, 0, k, {}}); }
    void TextInput(std::string text) {
        Queue({InputEvent::Kind::Text, 0, 0, 0, KeyCode::None, std::move(text)});
    }
    size_t pendingEvents() const { return queue_.size(); }

    // --- state of this frame ---
    bool GetKey(KeyCode k) const { return held_.count(k) != 0; }
    bool GetKeyDown(KeyCode k) const { return down_.count(k) != 0; }
    bool GetKeyUp(KeyCode k) const { return up_.count(k) != 0; }
    float pointerX() const { return pointerX_; }
    float pointerY() const { return pointerY_; }
    bool pointerHeld() const { return pointerHeld_; }
    // Whether the UI would take a press at this point (a raycast target or an open modal).
    bool IsPointerOverUI(float x, float y) const;

    // --- the 3D world's hook ---
    using WorldPointerHandler = std::function<void(const WorldPointerEvent&)>;
    void SetWorldPointerHandler(WorldPointerHandler handler) { world_ = std::move(handler); }

    void OnInput(Engine& engine) override;
    void OnSceneUnloading(Engine&) override;

private:
    void Dispatch(Engine& engine, const InputEvent& ev);
    void ToWorld(WorldPointerEvent::Phase phase, float x, float y);

    Engine* engine_ = nullptr;
    std::vector<InputEvent> queue_;
    std::unordered_set<KeyCode> held_, down_, up_;
    float pointerX_ = 0, pointerY_ = 0;
    bool pointerHeld_ = false;
    bool worldCapture_ = false; // a press that began on the world stays with it until release
    WorldPointerHandler world_;
};

// Static access to the current engine's input, for behaviours.
struct Input {
    static bool GetKey(KeyCode k) { return InputSystem::Of(Engine::Current()).GetKey(k); }
    static bool GetKeyDown(KeyCode k) { return InputSystem::Of(Engine::Current()).GetKeyDown(k); }
    static bool GetKeyUp(KeyCode k) { return InputSystem::Of(Engine::Current()).GetKeyUp(k); }
    static void SetWorldPointerHandler(InputSystem::WorldPointerHandler h) {
        InputSystem::Of(Engine::Current()).SetWorldPointerHandler(std::move(h));
    }
};

// Tells a long press from a tap: Press starts timing, Poll reports once when the press has been
// held for the given seconds, Release says whether it was long. Times are the caller's clock.
class LongPressTracker {
public:
    explicit LongPressTracker(double seconds = 0.5) : seconds_(seconds) {}
    void SetSeconds(double s) { seconds_ = s; }
    double seconds() const { return seconds_; }
    void Press(double now) {
        pressed_ = true;
        fired_ = false;
        start_ = now;
    }
    // True once, in the first poll at or after the hold time, while still pressed.
    bool Poll(double now) {
        if (!pressed_ || fired_ || now - start_ + 1e-9 < seconds_) return false;
        fired_ = true;
        return true;
    }
    // Ends the press; true when it was a long press (whether or not Poll already told).
    bool Release(double now) {
        if (!pressed_) return false;
        pressed_ = false;
        return fired_ || now - start_ + 1e-9 >= seconds_;
    }
    void Cancel() { pressed_ = false; }
    bool pressed() const { return pressed_; }
    bool fired() const { return fired_; }

private:
    double seconds_;
    double start_ = 0;
    bool pressed_ = false;
    bool fired_ = false;
};

} // namespace engine
