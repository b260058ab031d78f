/*
 * Acts on the room as a player would, by taps and 3D drags through the harness, and checks how the
 * settings, the rating panel and the music respond. A changed setting is looked for in three
 * places: the JSON text in the key-value store, the live values in memory and the look of the
 * canvas. The fixture sets up the hub and the user first, then a test opens the room, and only
 * then the settings panel. Fades and panel moves take harness time, so checks on them come after
 * an advance. The modal tests add two computers and try to reach them through the open panel.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Device.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIBuilder.h"
#include "room/AudioController.h"
#include "room/GameRateController.h"
#include "room/GameSettingsController.h"
#include "room/MainCameraController.h"
#include "room/PCMenu.h"
#include "room/QualitySettings.h"
#include "tests/room/RoomTestSupport.h"
#include "tests/support/World3DDriver.h"

namespace pcw {
namespace {

const std::string kPanel = "Canvas/SettingsPanel";
const std::string kSwitches = kPanel + "/Switches";
// Compared as raw text, so the key order and the lack of spaces count as well as the values.
constexpr const char* kDefaults = R"({"shadows":true,"energySaving":false,"sounds":true})";

// A rate of 1 per second over a 1/60 s frame gives a step of about 0.0167. From 0.4 toward 0 that
// leaves about 0.3833, while 0.01 and 0.39 lie closer to their targets than one step and must land
// on them exactly instead of passing them.
TEST(MusicVolumeTest, TheVolumeGlidesAtItsRateAndLandsOnTheTarget) {
    struct Case {
        float volume, target, expected;
    } cases[] = {
        {0.4f, 0.f, 0.4f - 1.f / 60}, {0.f, 0.4f, 1.f / 60}, {0.01f, 0.f, 0.f},
        {0.39f, 0.4f, 0.4f},          {0.4f, 0.4f, 0.4f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(AudioController::NextVolume(c.volume, c.target, 1.f, 1.f / 60), c.expected)
            << c.volume << " toward " << c.target;
}

struct SettingsTest : room_test::RoomFixture {
    // Looks the controller up again at each call, so a test can reload the room between calls
    // without keeping an old pointer. It gives null when there is no controller or source.
    engine::AudioSource* music() {
        AudioController* a = AudioController::Instance().get();
        return a ? a->audioSource.get() : nullptr;
    }
    // A failed ASSERT leaves only this helper; the calling test is marked as failed but runs on.
    // The wait gives the panel time to open before it is checked.
    void OpenSettings() {
        ASSERT_TRUE(h.Tap("Canvas/SettingsButton"));
        h.Advance(0.4);
        ASSERT_TRUE(h.IsShown(kPanel));
    }
    // Reads the value the switch holds, not its colour. The result of Find is used unchecked, so
    // the panel must already exist.
    bool SwitchOn(const std::string& name) {
        return h.Find(kSwitches + "/" + name)->GetComponent<GameSettingsButton>()->activeValue;
    }
    std::string stored() { return store().GetString(GameSettingsController::kKey); }
};

TEST_F(SettingsTest, TheFirstStartStoresTheDefaultsAndPlaysTheMusicAt04) {
    // The key must be missing here, or the test would show stored settings being read instead of
    // the defaults being written.
    EXPECT_FALSE(store().HasKey(GameSettingsController::kKey));
    OpenRoom();
    EXPECT_EQ(stored(), kDefaults);
    EXPECT_EQ(QualitySettings::shadows(), ShadowQuality::HardOnly);
    ASSERT_TRUE(music());
    EXPECT_TRUE(music()->isPlaying());
    // At a rate of 1 per second the climb from silence to 0.4 takes 0.4 s, so half a second is
    // enough to reach the target.
    h.Advance(0.5);
    EXPECT_FLOAT_EQ(music()->volume, 0.4f);
    OpenSettings();
    EXPECT_TRUE(SwitchOn("ShadowsButton"));
    EXPECT_FALSE(SwitchOn("EnergySavingButton"));
    EXPECT_TRUE(SwitchOn("SoundsButton"));
    EXPECT_TRUE(MainCameraController::Find()->SettingsState);
}

// The taps add up: shadows off, then energy saving on, then sounds off, so each expected text
// carries the earlier changes. The final state differs from the defaults in all three fields, so
// the second start cannot pass by falling back to them.
TEST_F(SettingsTest, EachSwitchIsStoredAtOnceAppliedAndKeptForTheNextStart) {
    OpenRoom();
    OpenSettings();
    ASSERT_TRUE(h.Tap(kSwitches + "/ShadowsButton"));
    EXPECT_EQ(stored(), R"({"shadows":false,"energySaving":false,"sounds":true})");
    EXPECT_EQ(QualitySettings::shadows(), ShadowQuality::Disable);
    ASSERT_TRUE(h.Tap(kSwitches + "/EnergySavingButton"));
    EXPECT_EQ(stored(), R"({"shadows":false,"energySaving":true,"sounds":true})");
    EXPECT_TRUE(GameSettingsController::activeGameSettings().energySaving);
    ASSERT_TRUE(h.Tap(kSwitches + "/SoundsButton"));
    EXPECT_EQ(stored(), R"({"shadows":false,"energySaving":true,"sounds":false})");
    // Energy saving is now on and shadows off, so one tap each way has to have repainted the child
    // image.
    const auto* button = h.Find(kSwitches + "/EnergySavingButton")->GetComponent<GameSettingsButton>();
    EXPECT_EQ(h.Find(kSwitches + "/EnergySavingButton/Image")->GetComponent<engine::Image>()->color,
              button->activeButtonImageColor);
    EXPECT_EQ(h.Find(kSwitches + "/ShadowsButton/Image")->GetComponent<engine::Image>()->color,
              button->inActiveButtonImageColor);

    ASSERT_TRUE(h.Tap(kPanel + "/BackButton"));
    h.Advance(0.5);
    EXPECT_FALSE(h.IsShown(kPanel));
    EXPECT_TRUE(MainCameraController::Find()->MainState);

    // The next start of the room applies what is stored.
    GameSettingsController::activeGameSettings() = GameSettings::STANDART;
    // Both live values are put back to the defaults by hand, so the checks after the reload hold
    // only if opening the room reads the store and applies it.
    QualitySettings::shadows() = ShadowQuality::HardOnly;
    OpenScene(99); // another scene between the two starts
    OpenRoom();
    EXPECT_EQ(GameSettingsController::activeGameSettings(), GameSettings(false, true, false));
    EXPECT_EQ(QualitySettings::shadows(), ShadowQuality::Disable);
    EXPECT_FALSE(music()->isPlaying()) << "with the sounds off the music never starts";
    OpenSettings();
    EXPECT_FALSE(SwitchOn("ShadowsButton"));
    EXPECT_TRUE(SwitchOn("EnergySavingButton"));
    EXPECT_FALSE(SwitchOn("SoundsButton"));
}

TEST_F(SettingsTest, TheMusicFadesOutWithTheSoundsSwitchAndBackIn) {
    OpenRoom();
    h.Advance(0.5);
    OpenSettings();
    ASSERT_TRUE(h.Tap(kSwitches + "/SoundsButton"));
    // Halfway through a 0.4 s fade the volume must lie strictly between its ends. The further 0.25
    // s brings the total to 0.45 s, just past the end.
    h.Advance(0.2);
    EXPECT_GT(music()->volume, 0.f);
    EXPECT_LT(music()->volume, 0.4f);
    h.Advance(0.25);
    // An exact comparison is right here because the last step lands on the target itself.
    EXPECT_EQ(music()->volume, 0.f);
    EXPECT_TRUE(music()->isPlaying()) << "silent, not stopped";

    ASSERT_TRUE(h.Tap(kSwitches + "/SoundsButton"));
    h.Advance(0.45);
    EXPECT_FLOAT_EQ(music()->volume, 0.4f);
    EXPECT_TRUE(music()->isPlaying());
}

// Covers text that is no JSON and JSON of the wrong kind, an array in place of an object. The
// defaults must replace both the live settings and the bad text in the store.
TEST_F(SettingsTest, StoredSettingsThatDoNotReadGiveTheDefaults) {
    for (const char* text : {"not json", "[1,2]", ""}) {
        SCOPED_TRACE(text);
        store().SetString(GameSettingsController::kKey, text);
        // Starts from the opposite of the defaults, so a load that fails and leaves the live
        // settings alone would be noticed.
        GameSettingsController::activeGameSettings() = GameSettings(false, true, false);
        // Going through another scene makes the next OpenRoom a real start of the room in each
        // round.
        OpenScene(99);
        OpenRoom();
        EXPECT_EQ(GameSettingsController::activeGameSettings(), GameSettings::STANDART);
        EXPECT_EQ(stored(), kDefaults);
    }
    // The count runs over the whole test: three texts, three messages.
    EXPECT_EQ(h.log().Count("[GAME SETTINGS] The stored settings do not read"), 3u);
}

// Builds a switch by hand for each of the two parameters and calls ButtonClick directly. The first
// click turns it on and the second off, and the stored text must stay as it was, since neither
// parameter has a field in it.
TEST_F(SettingsTest, AMusicOrRestoringSwitchOnlyChangesItsLook) {
    OpenRoom();
    const std::string before = stored();
    for (GameSettingsParameter p : {GameSettingsParameter::Music, GameSettingsParameter::Restoring}) {
        engine::Button* b = engine::CreateButton(h.Find("Canvas"), "Extra", "");
        engine::GameObject* image = engine::CreateUIObject("Image", b->gameObject());
        engine::AddImage(image, engine::Color{});
        auto* s = b->gameObject()->AddComponent<GameSettingsButton>();
        s->parameter = p;
        s->gameSettingsController = h.Find("Canvas/GameSettings")->GetComponent<GameSettingsController>();
        s->ButtonClick();
        EXPECT_TRUE(s->activeValue);
        EXPECT_EQ(image->GetComponent<engine::Image>()->color, s->activeButtonImageColor);
        s->ButtonClick();
        EXPECT_EQ(image->GetComponent<engine::Image>()->color, s->inActiveButtonImageColor);
        // Removed at once, so the next round does not find a second object named Extra under the
        // canvas.
        engine::DestroyImmediate(b->gameObject());
    }
    EXPECT_EQ(stored(), before);
}

TEST_F(SettingsTest, TheRestoreButtonShowsTheAccountCopyPanelOnce) {
    OpenRoom();
    OpenSettings();
    ASSERT_TRUE(h.Tap(kSwitches + "/RestoreButton"));
    h.Advance(0.4);
    EXPECT_TRUE(h.IsShown(kPanel + "/RestoringPanel"));
    EXPECT_FALSE(h.IsShown(kSwitches));
    // Counted after the restore panel has opened. The switches are hidden by now, so the second
    // request calls RestoreUser directly; an unchanged count shows that it starts no further
    // animation.
    const size_t played = h.ClipsPlayed(kPanel).size();
    h.Find("Canvas/GameSettings")->GetComponent<GameSettingsController>()->RestoreUser();
    h.Advance(0.4);
    EXPECT_EQ(h.ClipsPlayed(kPanel).size(), played) << "nothing more while the restore panel shows";
    // Leaving and opening the settings again shows the switches.
    ASSERT_TRUE(h.Tap(kPanel + "/BackButton"));
    h.Advance(0.5);
    OpenSettings();
    EXPECT_TRUE(h.IsShown(kSwitches));
    EXPECT_FALSE(h.IsShown(kPanel + "/RestoringPanel"));
}

TEST_F(SettingsTest, FourStarsAskWhatToImproveAndFiveOpenTheStorePage) {
    OpenRoom();
    ASSERT_TRUE(GameRateController::Show());
    EXPECT_TRUE(GameRateController::WasShown());
    h.Advance(0.4);
    const std::string panel = "Canvas/RatePanel/Window";
    // The panel offers no way to close it until a star has been chosen.
    EXPECT_FALSE(h.IsShown(panel + "/CloseButton"));
    ASSERT_TRUE(h.Tap(panel + "/Stars/Star4"));
    EXPECT_TRUE(h.IsShown(panel + "/Description"));
    EXPECT_TRUE(h.IsShown(panel + "/CloseButton"));
    EXPECT_TRUE(h.engine().device().OpenedURLs().empty());
    const auto* rate = h.Find("Canvas/RatePanel")->GetComponent<GameRateController>();
    // Star i is lit when i is at most the rating: for 4, stars 1 to 4 take the active colour and
    // star 5 the other.
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(h.Find(panel + "/Stars/Star" + std::to_string(i))->GetComponent<engine::Image>()->color,
                  i <= 4 ? rate->ActiveStarColor : rate->NonActiveStarColor);

    // The rating can still be changed while the panel is up. Exactly one page has been opened in
    // total, because the four stars before it opened none.
    ASSERT_TRUE(h.Tap(panel + "/Stars/Star5"));
    ASSERT_EQ(h.engine().device().OpenedURLs().size(), 1u);
    EXPECT_EQ(h.engine().device().OpenedURLs()[0], GameRateController::kDefaultRateURL);
    ASSERT_TRUE(h.Tap(panel + "/CloseButton"));
    h.Advance(0.5);
    // The panel object is gone after closing, not just hidden.
    EXPECT_FALSE(h.Find("Canvas/RatePanel"));
}

// ---------------------------------------------------------------- a modal panel

struct ModalSettings : SettingsTest {
    // The inventory is filled before the room opens, so that both cases are there when it starts.
    // The tags A and B keep the part hashes of the two computers apart.
    ModalSettings() {
        user().inventory->pc = {SamplePC("A"), SamplePC("B")};
        OpenRoom();
    }
    // Finds the object while it is inactive too, which the tests need because they check
    // activeSelf both ways.
    engine::GameObject* Info() { return h.Find("Canvas")->Find("PCContextMenu/Info"); }
    // Carries case i onto the desk as a player would and waits for the camera.
    void CarryToDesk(int i) {
        (void)testing_support::Press3D(h, std::to_string(i)); // refused while something covers it
        (void)testing_support::Drag3D(h, "Desk", 8);
        // The results of the press and the drag are dropped so that one helper serves both the
        // blocked and the free carry. Callers must read ActivePCIndex to learn whether the case
        // arrived.
        testing_support::Release3D(h);
        h.Advance(2);
    }
};

// Tries both ways in, a canvas tap and a 3D carry, while the panel is open. Repeating the same
// carry after closing shows that the panel was what stopped it, not a carry that never works.
TEST_F(ModalSettings, NothingUnderTheSettingsTakesATapOrACase) {
    OpenSettings();
    EXPECT_FALSE(RayCastController::RayCastsEnabled());
    EXPECT_FALSE(h.Tap("Canvas/Stats/InfoButton")) << "the info button lies under the modal settings";
    EXPECT_FALSE(h.IsShown("Canvas/InformationPanel"));
    CarryToDesk(1);
    EXPECT_EQ(MainController::ActivePCIndex(), -1) << "no case reaches the desk under the settings";
    EXPECT_FALSE(Info()->activeSelf());
    EXPECT_TRUE(MainCameraController::Find()->SettingsState);

    ASSERT_TRUE(h.Tap(kPanel + "/BackButton"));
    h.Advance(0.5);
    EXPECT_FALSE(h.IsShown(kPanel));
    EXPECT_TRUE(RayCastController::RayCastsEnabled());
    EXPECT_TRUE(MainCameraController::Find()->MainState);
    CarryToDesk(1);
    EXPECT_EQ(MainController::ActivePCIndex(), 1) << "the same carry works once they are closed";
}

// The settings return to the view they were opened from: the desk here, not the main view. The
// computer on the desk stays active throughout, and its menu is only hidden in between.
TEST_F(ModalSettings, OpenedOverTheDeskTheyCoverThePCMenuAndReturnToIt) {
    CarryToDesk(0);
    ASSERT_EQ(MainController::ActivePCIndex(), 0);
    ASSERT_TRUE(Info()->activeSelf());
    OpenSettings();
    EXPECT_TRUE(MainCameraController::Find()->SettingsState);
    EXPECT_FALSE(Info()->activeSelf()) << "the PC menu does not show through the settings";

    ASSERT_TRUE(h.Tap(kPanel + "/BackButton"));
    h.Advance(0.5);
    EXPECT_TRUE(MainCameraController::Find()->PCContextMenuState) << "back to the desk view";
    EXPECT_TRUE(Info()->activeSelf());
    EXPECT_EQ(MainController::ActivePCIndex(), 0);
    EXPECT_FALSE(h.Find("Canvas")->Find("MainMenu")->activeSelf()) << "the PC menu is still the menu shown";
    // Leaves the desk through the PC menu itself, which shows that the menu takes taps again after
    // being covered.
    ASSERT_TRUE(h.Tap("Canvas/PCContextMenu/Info/Actions/BackButton"));
    h.Advance(0.5);
    EXPECT_TRUE(MainCameraController::Find()->MainState);
}

} // namespace
} // namespace pcw
