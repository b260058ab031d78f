/*
 * Checks small visual components frame by frame: fades, gliding bars, a typewriter, a turning
 * preview and a bouncing box. Each test adds a component to a new object, advances fixed time
 * steps and compares the result with values worked out from speed, delay or clip length.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/anim/Animation.h"
#include "engine/ui/UIBuilder.h"
#include "shell/BoxBouncingController.h"
#include "shell/Rolling.h"
#include "shell/SimpleAnimations.h"
#include "shell/SmoothFillAmount.h"
#include "shell/TextAnimation.h"
#include "tests/support/Harness.h"

using namespace engine;
using testing_support::Harness;
using testing_support::HarnessOptions;

namespace {

// Leaves out the game's own registration, since these components need only an engine and a canvas.
HarnessOptions NoGame() {
    HarnessOptions o;
    o.registerGame = false;
    return o;
}

class WidgetsTest : public ::testing::Test {
protected:
    WidgetsTest() {
        canvas = CreateCanvas("Canvas")->gameObject();
        h.Frames(1); // later frames are 1/60 s each
    }
    Harness h{NoGame()};
    GameObject* canvas = nullptr;
};

TEST_F(WidgetsTest, AFadeStartsFromItsFarEndAndSnapsOnItsSixtyNinthFrame) {
    GameObject* panel = CreateUIObject("Panel", canvas);
    auto* group = panel->AddComponent<CanvasGroup>();
    auto* fade = panel->AddComponent<pcw::SimpleAnimations>();
    h.Frames(1);

    group->alpha = 0;
    // The argument is the alpha the fade starts from, not its target: 1 shows the group at once
    // and fades it out, 0 hides it and fades it in.
    fade->StartAnimation(1);
    EXPECT_FLOAT_EQ(group->alpha, 1) << "shown at full alpha at once";
    h.Frames(1);
    EXPECT_LT(group->alpha, 1);

    fade->StartAnimation(0);
    EXPECT_FLOAT_EQ(group->alpha, 0) << "hidden at once";
    int frames = 0;
    float previous = 0;
    while (group->alpha < 1 && frames < 200) {
        h.Frames(1);
        ++frames;
        if (frames == 1) {
            EXPECT_NEAR(group->alpha, 2.f / 27.f, 1e-5) << "2/27 of the gap a frame";
        }
        EXPECT_GE(group->alpha, previous);
        previous = group->alpha;
    }
    // Each frame leaves 25/27 of the gap. After 68 frames about 0.0053 remains, and the 69th would
    // leave about 0.0049, yet alpha is already 1 there, so the last step is a snap. The limit of
    // 200 stops the loop if a fade never ends.
    EXPECT_EQ(frames, 69);
    EXPECT_FALSE(fade->isShowingForward);

    fade->StartAnimation(1);
    h.Frames(3);
    const float held = group->alpha;
    fade->StopAllAnimations();
    h.Frames(3);
    EXPECT_FLOAT_EQ(group->alpha, held) << "stopping leaves the alpha where it is";
}

TEST_F(WidgetsTest, ABarGlidesDownToItsNewValueWithoutOvershooting) {
    GameObject* bar = CreateUIObject("Bar", canvas);
    auto* image = AddImage(bar, Color::RGBA8(0, 200, 0));
    auto* fill = bar->AddComponent<pcw::SmoothFillAmount>();
    fill->speed = 10;
    // Target and fill start equal, so the bar rests until the target drops to 0.5. The 240 frames
    // then give it 4 s to settle.
    fill->Value = 1;
    image->fillAmount = 1;
    h.Frames(1);
    fill->Value = 0.5f;
    float previous = 1;
    for (int i = 0; i < 240; ++i) {
        h.Frames(1);
        EXPECT_LE(image->fillAmount, previous);
        EXPECT_GE(image->fillAmount, 0.5f);
        previous = image->fillAmount;
    }
    EXPECT_NEAR(image->fillAmount, 0.5f, 1e-3);
}

TEST_F(WidgetsTest, TheTypewriterRevealsOneLetterAtATimeAndKeepsTheLayout) {
    struct Case {
        std::string full;
        std::vector<std::string> shown; // the visible part at each step
    };
    for (const Case& c : {Case{"abc", {"", "a", "ab", "abc"}},
                          // A letter is never split inside its bytes.
                          Case{"Grüß", {"", "G", "Gr", "Grü", "Grüß"}}}) {
        SCOPED_TRACE(c.full);
        Text* text = CreateText(canvas, "Line", c.full);
        auto* typewriter = text->gameObject()->AddComponent<pcw::TextAnimation>();
        typewriter->playOnStart = true;
        typewriter->startPause = 0.5f;
        typewriter->charInterval = 0.125f; // whole binary fractions: the waits end on known frames
        h.Frames(1);
        EXPECT_EQ(typewriter->text, c.full);
        EXPECT_EQ(text->text, "") << "emptied at start, before the pause ends";
        h.Advance(0.5);
        for (const std::string& visible : c.shown) {
            // The hidden rest is kept in a fully transparent colour tag. Its offset is counted in
            // bytes: "Grü" takes 4 bytes in UTF-8, so cutting at 3 would split the ü.
            EXPECT_EQ(text->text, visible + "<color=\"#0000\">" + c.full.substr(visible.size()) + "</color>");
            EXPECT_EQ(text->PlainText(), c.full) << "the hidden letters keep their place";
            h.Advance(0.125);
        }
        EXPECT_EQ(text->text, c.full + "<color=\"#0000\"></color>") << "it ends on the whole text";
        DestroyImmediate(text->gameObject());
    }
}

TEST_F(WidgetsTest, ARollingPreviewTurnsOnceAboutItsAxisIn360Over35Seconds) {
    GameObject* preview = GameObject::Create("Preview");
    auto* rolling = preview->AddComponent<pcw::Rolling>();
    rolling->RotatingVector = Vector3{0, 1, 0};
    rolling->RotatingSpeed = 35;
    h.Frames(1);
    const Quaternion start = preview->transform.localRotation;
    h.Advance(180.0 / 35.0);
    // At 35 degrees a second, half a turn takes about 5.14 s. This check halfway matters because a
    // preview that never moved would also pass the last one. The tolerance covers whole frames of
    // about 0.58 degrees.
    EXPECT_NEAR(Quaternion::Angle(start, preview->transform.localRotation), 180, 1.5);
    h.Advance(180.0 / 35.0);
    EXPECT_NEAR(Quaternion::Angle(start, preview->transform.localRotation), 0, 1.5) << "a whole turn";
}

TEST_F(WidgetsTest, ABouncingBoxStartsItsClipAfterItsDelayAndKeepsItsHeight) {
    AnimationClip clip;
    clip.name = pcw::BoxBouncingController::kClip;
    clip.length = 1;
    clip.wrapMode = WrapMode::Loop;
    // The clip animates scale only, so the height that returns below comes from the component and
    // not from the clip.
    clip.Add(AnimProperty::Scale, {{0, {1, 1, 1}}, {0.5f, {1.1f, 0.9f, 1}}, {1, {1, 1, 1}}});
    Clips().Register(clip);

    GameObject* box = GameObject::Create("Box");
    box->transform.localPosition = Vector3{2, 3, 4};
    box->AddComponent<engine::Animation>()->playAutomatically = false;
    box->AddComponent<pcw::BoxBouncingController>()->startDelay = 1;
    h.Advance(0.5);
    EXPECT_TRUE(h.ClipsPlayed("Box").empty());
    box->transform.localPosition.y = 9; // knocked by something else
    // At 1.5 s the delay of 1 s has passed. The height is back at 3, the value the box started
    // with, and not the 9 set during the wait.
    h.Advance(1);
    EXPECT_EQ(h.ClipsPlayed("Box"), std::vector<std::string>{pcw::BoxBouncingController::kClip});
    EXPECT_FLOAT_EQ(box->transform.localPosition.y, 3);
    EXPECT_FLOAT_EQ(box->transform.localPosition.x, 2);
}

} // namespace
