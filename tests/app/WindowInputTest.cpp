// SDL events as the window feeds them to the engine's input.
#include <gtest/gtest.h>

#include <vector>

#include "app/frontend/WindowEvents.h"
#include "engine/Engine.h"
#include "engine/Input.h"

namespace {

using engine::KeyCode;

// SDL_Event is a union, so the type passed in must be a button press or release to match the
// member filled here.
SDL_Event Button(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event Motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// A set repeat flag marks a key press that the system sends again while the key is held.
SDL_Event Key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// Only the precise vertical amount is filled in, so a sideways turn is represented by 0.
SDL_Event Wheel(float y, bool flipped) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.preciseY = y;
    e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    return e;
}

SDL_Event TextIn(const char* s) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // Copies no more than the fixed array holds and always ends it with a zero, so longer text is
    // cut.
    SDL_strlcpy(e.text.text, s, sizeof e.text.text);
    return e;
}

class WindowInputTest : public ::testing::Test {
protected:
    WindowInputTest() : engine_(Options()) {}
    // Static because the constructor calls it to build engine_, before that member exists.
    static engine::EngineOptions Options() {
        engine::EngineOptions o;
        o.frameClock = std::make_unique<engine::FixedStepClock>();
        return o;
    }
    engine::InputSystem& input() { return engine::InputSystem::Of(engine_); }
    engine::Engine engine_;
};

TEST_F(WindowInputTest, WhatBecomesInput) {
    struct Case {
        const char* what;
        SDL_Event event;
        // The expected answer of FeedEvent, and also whether exactly one event joins the queue.
        bool taken;
    };
    // Of the mouse buttons, only the left one counts. A repeated letter is dropped while a
    // repeated backspace is kept, and a key release is taken even with the repeat flag set. The
    // two bytes of the text row are one UTF-8 character and make one event.
    const Case cases[] = {
        {"left press", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 2), true},
        {"left release", Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1, 2), true},
        {"right press", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 2), false},
        {"middle release", Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 1, 2), false},
        {"motion", Motion(5, 5), true},
        {"wheel", Wheel(1, false), true},
        {"sideways wheel", Wheel(0, false), false},
        {"escape", Key(SDL_KEYDOWN, SDLK_ESCAPE), true},
        {"held letter", Key(SDL_KEYDOWN, SDLK_a, true), false},
        {"held backspace", Key(SDL_KEYDOWN, SDLK_BACKSPACE, true), true},
        {"key up", Key(SDL_KEYUP, SDLK_a, true), true},
        {"unknown key", Key(SDL_KEYDOWN, SDLK_PRINTSCREEN), false},
        {"text", TextIn("\xc3\xa9"), true},
        {"empty text", TextIn(""), false},
    };
    for (const auto& c : cases) {
        // No frame runs between the cases, so events pile up and each case is measured against the
        // count just before it.
        size_t before = input().pendingEvents();
        EXPECT_EQ(app::FeedEvent(engine_, c.event), c.taken) << c.what;
        EXPECT_EQ(input().pendingEvents(), before + (c.taken ? 1 : 0)) << c.what;
    }
}

TEST_F(WindowInputTest, MouseIsTheFingerInScreenPixels) {
    std::vector<engine::WorldPointerEvent> seen;
    input().SetWorldPointerHandler([&](const engine::WorldPointerEvent& e) { seen.push_back(e); });
    // Window points are doubled into screen pixels: the press at 10, 20 arrives with x 20, and the
    // motion to 15, 25 leaves the pointer at 30, 50.
    const app::PointerScale hiDpi{2, 2};
    app::FeedEvent(engine_, Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20), hiDpi);
    app::FeedEvent(engine_, Motion(15, 25), hiDpi);
    // One step handles both queued events in order: the handler sees Down and then Move, while the
    // pointer state shows the last position.
    engine_.Step();
    EXPECT_TRUE(input().pointerHeld());
    EXPECT_FLOAT_EQ(input().pointerX(), 30);
    EXPECT_FLOAT_EQ(input().pointerY(), 50);
    app::FeedEvent(engine_, Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 15, 25), hiDpi);
    engine_.Step();
    EXPECT_FALSE(input().pointerHeld());
    // Fatal because the checks below index three entries.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].phase, engine::WorldPointerEvent::Phase::Down);
    EXPECT_FLOAT_EQ(seen[0].x, 20);
    EXPECT_EQ(seen[1].phase, engine::WorldPointerEvent::Phase::Move);
    EXPECT_EQ(seen[2].phase, engine::WorldPointerEvent::Phase::Up);
}

TEST_F(WindowInputTest, EscapeIsTheBackKey) {
    app::FeedEvent(engine_, Key(SDL_KEYDOWN, SDLK_ESCAPE));
    // Feeding only queues the key; the step makes it readable as pressed in that frame.
    engine_.Step();
    EXPECT_TRUE(input().GetKeyDown(KeyCode::Escape));
    app::FeedEvent(engine_, Key(SDL_KEYUP, SDLK_ESCAPE));
    // The release needs its own step. In that frame the key no longer counts as held, and GetKeyUp
    // reports the change.
    engine_.Step();
    EXPECT_FALSE(input().GetKey(KeyCode::Escape));
    EXPECT_TRUE(input().GetKeyUp(KeyCode::Escape));
}

} // namespace
