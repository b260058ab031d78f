/*
 * Translates one SDL event at a time into a call on the engine's InputSystem, and answers whether
 * anything was passed on. Pointer and wheel positions are multiplied by the caller's scale first.
 * Key events go through KeyFromSdl, and a key it maps to None is dropped; presses then also pass
 * the Repeats test. Nothing is kept here between events.
 */
#include "app/frontend/WindowEvents.h"

#include "engine/Engine.h"
#include "engine/Input.h"

namespace app {

namespace {

engine::KeyCode KeyFromSdl(SDL_Keycode k) {
    using engine::KeyCode;
    // Letters, digits and function keys map by their distance from the first of the run: SDLK_c is
    // 2 past SDLK_a, so it becomes KeyCode::A + 2. This needs the engine's codes for A to Z,
    // Alpha0 to Alpha9 and F1 to F12 to stay consecutive.
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        return KeyCode::Escape;
    case SDLK_RETURN:
    // Both Enter keys give one code, so game code can't tell the keypad's from the main one.
    case SDLK_KP_ENTER:
        return KeyCode::Return;
    case SDLK_BACKSPACE:
        return KeyCode::Backspace;
    case SDLK_DELETE:
        return KeyCode::Delete;
    case SDLK_TAB:
        return KeyCode::Tab;
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_LEFT:
        return KeyCode::Left;
    case SDLK_RIGHT:
        return KeyCode::Right;
    case SDLK_UP:
        return KeyCode::Up;
    case SDLK_DOWN:
        return KeyCode::Down;
    case SDLK_HOME:
        return KeyCode::Home;
    case SDLK_END:
        return KeyCode::End;
    case SDLK_LSHIFT:
        return KeyCode::LeftShift;
    case SDLK_RSHIFT:
        return KeyCode::RightShift;
    case SDLK_LCTRL:
        return KeyCode::LeftControl;
    case SDLK_RCTRL:
        return KeyCode::RightControl;
    default:
        return KeyCode::None;
    }
}

// Held keys repeat only where repeating means something: editing a field.
bool Repeats(engine::KeyCode k) {
    using engine::KeyCode;
    // Up, Down, Home and End are left out, so holding one of them gives a single KeyDown.
    return k == KeyCode::Backspace || k == KeyCode::Delete || k == KeyCode::Left || k == KeyCode::Right;
}

} // namespace

bool FeedEvent(engine::Engine& engine, const SDL_Event& ev, PointerScale scale) {
    auto& input = engine::InputSystem::Of(engine);
    switch (ev.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (ev.button.button != SDL_BUTTON_LEFT) return false;
        // With a scale of 2, a click at window x 100 reaches the engine as 200.
        const float x = static_cast<float>(ev.button.x) * scale.x,
                    y = static_cast<float>(ev.button.y) * scale.y;
        if (ev.type == SDL_MOUSEBUTTONDOWN)
            input.PointerDown(x, y);
        else
            input.PointerUp(x, y);
        return true;
    }
    case SDL_MOUSEMOTION:
        input.PointerMove(static_cast<float>(ev.motion.x) * scale.x,
                          static_cast<float>(ev.motion.y) * scale.y);
        return true;
    case SDL_MOUSEWHEEL: {
        float notches = ev.wheel.preciseY;
        // SDL reports a flipped wheel with the opposite sign; negating it gives the engine one
        // direction for both settings.
        if (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
        // A purely sideways scroll has no vertical part and ends here as not handled.
        if (notches == 0) return false;
        input.Wheel(static_cast<float>(ev.wheel.mouseX) * scale.x,
                    static_cast<float>(ev.wheel.mouseY) * scale.y, notches);
        return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        engine::KeyCode k = KeyFromSdl(ev.key.keysym.sym);
        if (k == engine::KeyCode::None) return false;
        if (ev.type == SDL_KEYUP) {
            // Releases skip the repeat test, so a key whose repeats were dropped still gets its
            // KeyUp.
            input.KeyUp(k);
            return true;
        }
        if (ev.key.repeat && !Repeats(k)) return false;
        input.KeyDown(k);
        return true;
    }
    case SDL_TEXTINPUT:
        if (ev.text.text[0] == '\0') return false;
        input.TextInput(ev.text.text);
        return true;
    default:
        return false;
    }
}

} // namespace app
