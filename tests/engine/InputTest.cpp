/*
 * Runs the engine frame by frame and checks what key and pointer input turns into: key states read
 * by a behaviour, events handed to the world, taps and long presses. Tests that need an engine
 * build a Harness without the game, create their objects, feed input between frames, then run
 * Frames so that it takes effect. Counters and lists filled by callbacks hold what happened, and
 * are compared with the expected sequence.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/ui/UIBuilder.h"
#include "tests/support/Harness.h"

using namespace engine;
using testing_support::Harness;
using testing_support::HarnessOptions;

namespace {

HarnessOptions NoGame() {
    HarnessOptions o;
    o.registerGame = false;
    return o;
}

// Adds one entry per Update, even an empty one, so the position in seen is the frame number and a
// missing or extra event shifts the list.
class KeyWatcher : public Behaviour {
public:
    std::vector<std::string> seen;
    void Update() override {
        std::string s;
        if (Input::GetKeyDown(KeyCode::Escape)) s += "down ";
        if (Input::GetKey(KeyCode::Escape)) s += "held ";
        if (Input::GetKeyUp(KeyCode::Escape)) s += "up ";
        seen.push_back(s);
    }
};

TEST(Input, KeysAreDownForOneFrameHeldUntilReleased) {
    Harness h(NoGame());
    auto* w = GameObject::Create("W")->AddComponent<KeyWatcher>();
    auto& in = InputSystem::Of(h.engine());
    h.Frames(1);
    in.KeyDown(KeyCode::Escape);
    h.Frames(2);
    in.KeyDown(KeyCode::Escape); // the keyboard's repeat
    h.Frames(1);
    in.KeyUp(KeyCode::Escape);
    h.Frames(2);
    // Key runs a frame by itself, as its entry appears without a Frames call. Press and release
    // fall into that one frame, which therefore reads "down up " and no "held ".
    EXPECT_TRUE(h.Key("back"));
    // Frame by frame: nothing; the press; still held; held again, for the repeat makes no second
    // "down"; the release; nothing; then the press and release made by Key.
    EXPECT_EQ(w->seen, (std::vector<std::string>{"", "down held ", "held ", "held ", "up ", "", "down up "}));
    EXPECT_FALSE(h.Key("hyperspace"));
}

TEST(Input, KeyNames) {
    struct Case {
        const char* name;
        KeyCode key;
    };
    // Case is ignored and "back" is a second name for Escape. Unknown names, "f13" and the empty
    // one among them, give None.
    const Case cases[] = {{"escape", KeyCode::Escape}, {"Back", KeyCode::Escape}, {"enter", KeyCode::Return},
                          {"a", KeyCode::A},           {"Z", KeyCode::Z},         {"7", KeyCode::Alpha7},
                          {"f12", KeyCode::F12},       {"f13", KeyCode::None},    {"", KeyCode::None}};
    for (const auto& c : cases)
        EXPECT_EQ(KeyFromName(c.name), c.key) << c.name;
    EXPECT_EQ(KeyFromName(KeyName(KeyCode::Q)), KeyCode::Q);
}

TEST(Input, WhatTheUIDoesNotTakeGoesToTheWorld) {
    Harness h(NoGame());
    GameObject* canvas = CreateCanvas()->gameObject();
    Button* b = CreateButton(canvas, "B", "B");
    RectTransform::Of(b->gameObject())->Place({0, 1}, {0, 1}, {0, 0}, {300, 150}); // 200 x 100 on screen
    std::vector<std::string> world;
    auto& in = InputSystem::Of(h.engine());
    in.SetWorldPointerHandler([&](const WorldPointerEvent& e) {
        // Indexed by the phase's number, so this order must match the enumerators of the event's
        // phase.
        const char* names[] = {"down", "move", "up"};
        world.push_back(std::string(names[static_cast<int>(e.phase)]) + " " +
                        std::to_string(static_cast<int>(e.x)));
    });
    h.Frames(1);

    // A press on the world stays with it, even when it is released over the UI.
    in.PointerDown(600, 400);
    in.PointerMove(50, 50);
    in.PointerUp(50, 50);
    // A press on the button never reaches the world.
    in.PointerDown(50, 50);
    in.PointerMove(700, 400);
    in.PointerUp(700, 400);
    h.Frames(1);
    // The press decides who gets the whole gesture. The button's gesture leaves no entry, although
    // its move and release at 700 lie outside the button.
    EXPECT_EQ(world, (std::vector<std::string>{"down 600", "move 50", "up 50"}));
    EXPECT_TRUE(in.IsPointerOverUI(50, 50));
    EXPECT_FALSE(in.IsPointerOverUI(600, 400));

    // While a modal panel is open the world gets nothing, wherever the pointer is.
    world.clear();
    // The point pressed next, 600,400, is the one that reached the world above, so the modal panel
    // alone makes the difference.
    CreateUIObject("Modal", canvas)->AddComponent<Modal>();
    in.PointerDown(600, 400);
    in.PointerUp(600, 400);
    h.Frames(1);
    EXPECT_TRUE(world.empty());
}

TEST(Input, LongPressAgainstTapByHowLongItIsHeld) {
    struct Case {
        double held;
        bool longPress;
    };
    // The limit is inclusive: with holdSeconds at 0.5, a hold of 0.45 is still a tap and one of
    // exactly 0.5 a long press. Zero stands for a plain Tap.
    const Case cases[] = {{0, false}, {0.2, false}, {0.45, false}, {0.5, true}, {1.5, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.held);
        Harness h(NoGame());
        GameObject* canvas = CreateCanvas()->gameObject();
        GameObject* o = CreateUIObject("Hold", canvas);
        AddImage(o, ui_style::kAccent);
        auto* lp = o->AddComponent<LongPressButton>();
        lp->holdSeconds = 0.5;
        int taps = 0, longs = 0;
        lp->onClick.AddListener([&] { ++taps; });
        lp->onLongPress.AddListener([&] { ++longs; });
        if (c.held == 0)
            ASSERT_TRUE(h.Tap("Canvas/Hold"));
        else
            ASSERT_TRUE(h.LongPress("Canvas/Hold", c.held));
        // One gesture gives one of the two events: after a long press, the release must not count
        // as a click too.
        EXPECT_EQ(taps, c.longPress ? 0 : 1);
        EXPECT_EQ(longs, c.longPress ? 1 : 0);
    }
}

TEST(Input, LongPressFiresWhileStillHeld) {
    Harness h(NoGame());
    GameObject* canvas = CreateCanvas()->gameObject();
    GameObject* o = CreateUIObject("Hold", canvas);
    AddImage(o, ui_style::kAccent);
    auto* lp = o->AddComponent<LongPressButton>();
    lp->holdSeconds = 0.1; // six frames
    int longs = 0;
    lp->onLongPress.AddListener([&] { ++longs; });
    // Press and Release return an error text, empty on success. The pointer stays down between
    // them while frames run.
    ASSERT_EQ(h.driver().Press("Canvas/Hold"), "");
    h.Frames(6);
    EXPECT_EQ(longs, 0);
    h.Frames(1);
    EXPECT_EQ(longs, 1) << "the frame the hold time is reached";
    // Holding on for 30 more frames and then releasing must not fire the event again.
    h.Frames(30);
    ASSERT_EQ(h.driver().Release(), "");
    h.Frames(1);
    EXPECT_EQ(longs, 1);
}

} // namespace
