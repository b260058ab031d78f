/*
 * Keeps the device settings, applies them and runs the panel that edits them. The settings in
 * force live in one record of the game session; Start fills it from the local store, and each
 * switch changes it through a Change method that saves the whole record at once. A tap travels
 * from the button to GameSettingsButton::ButtonClick, then to the matching Change method of the
 * controller. Build has to run first, since it creates the controller, the panel and the switches
 * that the other methods reach by reference or by child name.
 */
#include "room/GameSettingsController.h"

#include "core/GameSession.h"
#include "core/JSON.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/anim/Animation.h"
#include "engine/ui/UIBuilder.h"
#include "room/AudioController.h"
#include "room/MainCameraController.h"
#include "room/MainController.h"
#include "room/PCMenu.h"
#include "room/QualitySettings.h"
#include "shell/BackKey.h"
#include "shell/EditorHelperActions.h"
#include "shell/LanguageTranslator.h"
#include "shell/ModalPanel.h"
#include "shell/RayCastController.h"

namespace pcw {

namespace {
// Held as a part of the current GameSession, so the settings belong to the session and not to a
// controller object.
struct SettingsRun {
    GameSettings activeGameSettings = GameSettings::STANDART;
};
} // namespace

// Returns a reference into the session's record: the Change methods write through it, and the next
// SaveGameSettings stores what they wrote.
GameSettings& GameSettingsController::activeGameSettings() {
    return GameSession::Current().Part<SettingsRun>().activeGameSettings;
}
namespace {

using namespace engine;

constexpr ColorBlock kOnColors{Color::RGBA8(200, 230, 201), Color::RGBA8(185, 222, 187),
                               Color::RGBA8(165, 214, 167), Color::RGBA8(200, 200, 200, 128), 1};
constexpr ColorBlock kOffColors{Color::RGBA8(236, 239, 241), Color::RGBA8(225, 229, 232),
                                Color::RGBA8(207, 216, 220), Color::RGBA8(200, 200, 200, 128), 1};

// Builds one row: the caption at the left edge and the switch button at the right, both centred on
// the same y, which counts from the top of the window and is therefore negative. The colours for
// both states are set here, but the state itself is not shown until SetButtonStatus runs.
GameSettingsButton* Switch(GameObject* window, GameSettingsController* controller, const char* name,
                           GameSettingsParameter parameter, const std::string& label, const std::string& key,
                           float y) {
    Text* caption = CreateText(window, std::string(name) + "Label", label, 30, TextAnchor::MiddleLeft);
    RectTransform::Of(caption->gameObject())->Place({0, 1}, {0, 0.5f}, {70, y}, {440, 70});
    AddTranslator(caption, key);
    Button* button = CreateButton(window, name, "", Color::RGBA8(255, 255, 255));
    RectTransform::Of(button->gameObject())->Place({1, 1}, {1, 0.5f}, {-70, y}, {150, 70});
    if (auto* image = button->GetComponent<Image>()) image->cornerRadius = 35;
    GameObject* knob = CreateUIObject("Image", button->gameObject());
    RectTransform::Of(knob)->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {48, 48});
    Image* dot = AddImage(knob, Color::RGBA8(176, 182, 192));
    dot->cornerRadius = 24;
    // The knob lies over the middle of the button; it is kept out of tap detection so that it does
    // not take the button's taps.
    dot->raycastTarget = false;
    auto* s = button->gameObject()->AddComponent<GameSettingsButton>();
    s->parameter = parameter;
    s->gameSettingsController = controller;
    s->activeColorBlock = kOnColors;
    s->inActiveColorBlock = kOffColors;
    OnTap(button, s, [](GameSettingsButton& self) { self.ButtonClick(); });
    return s;
}

void RegisterClips() {
    AnimationClips& clips = Clips();
    // The three clips are registered together, so finding the first one means that all of them are
    // there.
    if (clips.Has(GameSettingsController::kShowClip)) return;
    AnimationClip show{GameSettingsController::kShowClip, 0.25f};
    show.Add(AnimProperty::Alpha,
             {Keyframe{0, {0, 0, 0}, Interpolation::Smooth}, Keyframe{0.25f, {1, 0, 0}}});
    clips.Register(show);
    AnimationClip hide{GameSettingsController::kHideClip, 0.2f};
    hide.Add(AnimProperty::Alpha, {Keyframe{0, {1, 0, 0}}, Keyframe{0.2f, {0, 0, 0}}});
    // The event falls on the last moment of the fade. It is what turns the panel off after
    // closing; without it the panel would stay active at alpha 0.
    hide.AddEvent(0.2f, "DisableMySelf");
    clips.Register(hide);
    AnimationClip restoring{GameSettingsController::kShowRestoringClip, 0.25f};
    // Crossfades from the switches to the account copy panel. The copy panel is inactive
    // beforehand, so it is activated at time 0 for its fade to be seen, while the switches stay
    // active until 0.25 s, when their own fade has ended. OpenSettings undoes this end state.
    restoring.Add(AnimProperty::Active, {Keyframe{0, {1, 0, 0}, Interpolation::Constant}},
                  GameSettingsController::kRestoringPanel);
    restoring.Add(AnimProperty::Alpha, {Keyframe{0, {0, 0, 0}}, Keyframe{0.25f, {1, 0, 0}}},
                  GameSettingsController::kRestoringPanel);
    restoring.Add(AnimProperty::Alpha, {Keyframe{0, {1, 0, 0}}, Keyframe{0.25f, {0, 0, 0}}}, "Switches");
    restoring.Add(AnimProperty::Active,
                  {Keyframe{0, {1, 0, 0}, Interpolation::Constant}, Keyframe{0.25f, {0, 0, 0}}}, "Switches");
    clips.Register(restoring);
}

} // namespace

// ------------------------------------------------------------------ the stored settings

GameSettings GameSettingsController::ReadStored() {
    // An absent or unreadable text gives the defaults for this call only; the stored text is not
    // overwritten here. The log gets a short excerpt, so a long broken value does not flood it.
    engine::KeyValueStore& store = engine::Engine::Current().store();
    const std::string text = store.GetString(kKey);
    if (auto settings = JSON::UFrom<GameSettings>(text)) return *settings;
    engine::Log::Write("[GAME SETTINGS] The stored settings do not read; using the defaults: " +
                       engine::Excerpt(text, 80));
    return GameSettings::STANDART;
}

// On the first run the key does not exist yet, so the defaults are written to it. Either way the
// record is filled before LoadGameSettings, which reads it to apply the values and to set the look
// of the switches.
void GameSettingsController::Start() {
    engine::KeyValueStore& store = engine::Engine::Current().store();
    if (store.HasKey(kKey)) {
        activeGameSettings() = ReadStored();
    } else {
        activeGameSettings() = GameSettings::STANDART;
        SaveGameSettings();
    }
    LoadGameSettings();
}

void GameSettingsController::SaveGameSettings() {
    engine::Engine::Current().store().SetString(kKey, JSON::UTo(activeGameSettings()));
}

void GameSettingsController::LoadGameSettings() {
    // Works on a copy, because the Change calls below write to the session's record and save it as
    // they go.
    const GameSettings s = activeGameSettings();
    ChangeShadowValue(s.shadows);
    ChangeEnergySavingValue(s.energySaving);
    ChangeSoundsValue(s.sounds);
    const bool values[] = {s.shadows, s.energySaving, s.sounds};
    // Buttons and values are matched by position, so this array and the list filled in Build must
    // keep the same order. With the defaults the three switches show on, off, on. SetButtonStatus
    // changes only the look, so no Change method is called a second time.
    for (size_t i = 0; i < gameSettingsButtons.size() && i < 3; ++i)
        if (GameSettingsButton* b = gameSettingsButtons[i].get()) b->SetButtonStatus(values[i]);
}

void GameSettingsController::ChangeShadowValue(bool value) {
    activeGameSettings().shadows = value;
    SaveGameSettings();
    // Shadows are either hard or off; the switch offers no other quality level.
    QualitySettings::shadows() = value ? ShadowQuality::HardOnly : ShadowQuality::Disable;
}

// Only records and saves the choice. Nothing is switched here: the value counts wherever
// activeGameSettings is read.
void GameSettingsController::ChangeEnergySavingValue(bool value) {
    activeGameSettings().energySaving = value;
    SaveGameSettings();
}

void GameSettingsController::ChangeSoundsValue(bool value) {
    activeGameSettings().sounds = value;
    SaveGameSettings();
    // The choice is already saved at this point, so it is kept even when there is no audio
    // controller to start or stop the music.
    AudioController* music = AudioController::Instance().get();
    if (!music) return;
    if (value)
        music->StartBackgroundMusic();
    else
        music->StopBackgroundMusic();
}

// Swaps the switches for the account copy panel by playing the restoring clip. An already active
// copy panel means the swap has been made, and the clip is not queued again.
void GameSettingsController::RestoreUser() {
    GameObject* panel = SettingsPanel.get();
    GameObject* restoring = panel ? panel->Find(kRestoringPanel) : nullptr;
    if (!panel || !restoring || restoring->activeSelf()) return;
    if (auto* anim = panel->GetComponent<engine::Animation>()) anim->PlayQueued(kShowRestoringClip);
}

namespace {

// The PC menu's content: off while the settings cover it, back when they close over the desk.
void ShowPCMenuContent(bool on) {
    if (PCContextMenuController* menu = PCContextMenuController::Find())
        if (GameObject* info = menu->gameObject()->Find(PCContextMenuController::kInfoName))
            info->SetActive(on);
}

} // namespace

// Ignored while the settings are already open, so the view to return to is not overwritten by a
// second call.
void GameSettingsController::OpenSettings() {
    GameObject* panel = SettingsPanel.get();
    if (!panel || open_) return;
    open_ = true;
    MainCameraController* camera = MainCameraController::Find();
    // Read before SetSettingsState, since the question is which view the camera is leaving.
    // CloseSettings uses the answer.
    returnToPCView_ = camera && camera->PCContextMenuState;
    if (camera) camera->SetSettingsState();
    if (returnToPCView_) ShowPCMenuContent(false);
    // A modal panel: nothing under it takes taps, the cases on the floor neither.
    RayCastController::DisableRayCasts(panel);
    // The restoring clip leaves the switches inactive at alpha 0 and the copy panel active. This
    // puts both back, so each opening starts with the switches.
    if (GameObject* switches = panel->Find("Switches")) {
        switches->SetActive(true);
        if (auto* group = switches->GetComponent<CanvasGroup>()) group->alpha = 1;
    }
    if (GameObject* restoring = panel->Find(kRestoringPanel)) restoring->SetActive(false);
    panel->SetActive(true);
    if (auto* anim = panel->GetComponent<engine::Animation>()) anim->Play(kShowClip);
}

// Reverses OpenSettings: camera, PC menu content and taps on 3D objects come back at once, while
// the panel itself may still be fading out.
void GameSettingsController::CloseSettings() {
    GameObject* panel = SettingsPanel.get();
    if (!panel || !open_) return;
    open_ = false;
    // Back to the view the settings were opened from, while that PC still lies on the desk.
    const bool pcView = returnToPCView_ && MainController::ActivePCIndex() >= 0;
    if (MainCameraController* camera = MainCameraController::Find()) {
        if (pcView)
            camera->SetPCContextState();
        else
            camera->SetMainState();
    }
    if (pcView) ShowPCMenuContent(true);
    // Passes the same panel that OpenSettings used to hold the taps off.
    RayCastController::EnableRayCasts(panel);
    auto* anim = panel->GetComponent<engine::Animation>();
    // When the hide clip plays, its end event turns the panel off. Without an animation, or when
    // the clip does not start, no event would come, so the panel is turned off directly.
    if (!anim || !anim->Play(kHideClip)) panel->SetActive(false);
}

// Needs a canvas and returns null without one. The settings control is optional: without it the
// panel is still built, but it has to be opened through OpenSettings by other code. The child
// names given here matter, because the clips and the methods above look up "Switches" and the copy
// panel by name.
GameSettingsController* GameSettingsController::Build(GameObject* canvas, GameObject* settingsButton) {
    if (!canvas) return nullptr;
    RegisterClips();
    GameObject* holder = CreateUIObject("GameSettings", canvas);
    RectTransform::Of(holder)->sizeDelta = {0, 0};
    auto* controller = holder->AddComponent<GameSettingsController>();

    GameObject* panel = CreateUIObject(kObjectName, canvas);
    RectTransform::Of(panel)->Place({1, 0.5f}, {1, 0.5f}, {-40, -20}, {760, 760});
    AddImage(panel, Color::RGBA8(255, 255, 255, 245))->cornerRadius = 26;
    panel->AddComponent<Modal>();
    panel->AddComponent<CanvasGroup>();
    panel->AddComponent<EditorHelperActions>(); // DisableMySelf at the end of the hide clip
    auto* anim = panel->AddComponent<engine::Animation>();
    // The clips start only from OpenSettings, CloseSettings and RestoreUser.
    anim->playAutomatically = false;
    Text* title = BuildLabel(panel, "Title", "Settings", LanguageKey("settingsTitle"), 42, {0.5f, 1},
                             {0, -56}, {600, 64});
    title->bold = true;
    controller->SettingsPanel = panel;

    GameObject* switches = CreateUIObject("Switches", panel);
    RectTransform::Of(switches)->Stretch(0, 0, 0, 100);
    switches->AddComponent<CanvasGroup>();
    // The order is the one LoadGameSettings expects: shadows, energy saving, sounds. The rows are
    // 100 apart, at -60, -160 and -260 from the top.
    controller->gameSettingsButtons = {
        Switch(switches, controller, "ShadowsButton", GameSettingsParameter::Shadows, "Shadows",
               LanguageKey("settingsShadows"), -60),
        Switch(switches, controller, "EnergySavingButton", GameSettingsParameter::EnergySaving,
               "Energy saving", LanguageKey("settingsEnergySaving"), -160),
        Switch(switches, controller, "SoundsButton", GameSettingsParameter::Sounds, "Sounds",
               LanguageKey("settingsSounds"), -260),
    };
    Button* restore =
        BuildPanelButton(switches, "RestoreButton", "Account copy", LanguageKey("settingsRestore"),
                         ui_style::kAccent, {0.5f, 0}, {0, 160}, {420, 88});
    OnTap(restore, controller, [](GameSettingsController& self) { self.RestoreUser(); });

    // The account copy panel, shown in place of the switches.
    GameObject* restoring = nullptr;
    // Uses the registered template when there is one; otherwise an empty object takes its place,
    // so that the restoring clip and RestoreUser still find their target.
    if (Engine::Current().templates().Has(kRestoringPanel)) {
        Engine::BuildScope scope;
        restoring = Engine::Current().templates().Instantiate(kRestoringPanel, panel);
    }
    if (!restoring) restoring = CreateUIObject(kRestoringPanel, panel);
    // The name is set in both cases, because RestoreUser, OpenSettings and the restoring clip find
    // the panel by it. The CanvasGroup added below carries the alpha that the clip fades.
    restoring->name = kRestoringPanel;
    RectTransform::Of(restoring)->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -10}, {700, 440});
    if (!restoring->GetComponent<CanvasGroup>()) restoring->AddComponent<CanvasGroup>();
    restoring->SetActive(false);

    Button* back = BuildPanelButton(panel, "BackButton", "Back", LanguageKey("settingsBack"),
                                    Color::RGBA8(96, 125, 139), {0.5f, 0}, {0, 40}, {300, 84});
    OnTap(back, controller, [](GameSettingsController& self) { self.CloseSettings(); });
    BackKey::Add(panel, back);
    panel->SetActive(false);

    if (auto* button = settingsButton ? settingsButton->GetComponent<Button>() : nullptr) {
        OnTap(button, controller, [](GameSettingsController& self) { self.OpenSettings(); });
        // The control is switched on only here, once a tap on it has a controller to reach.
        settingsButton->SetActive(true);
        if (GameObject* t = settingsButton->Find("Text"))
            if (auto* text = t->GetComponent<Text>()) AddTranslator(text, "settingsButton");
    }
    return controller;
}

// ------------------------------------------------------------------ one switch

void GameSettingsButton::ButtonClick() {
    // The look flips first, and the new value then goes to the controller: a shadows switch at
    // false becomes true and calls ChangeShadowValue(true). Without a controller only the look
    // changes and nothing is saved.
    activeValue = !activeValue;
    SetButtonStatus(activeValue);
    GameSettingsController* c = gameSettingsController.get();
    if (!c) return;
    switch (parameter) {
    case GameSettingsParameter::Shadows:
        c->ChangeShadowValue(activeValue);
        break;
    case GameSettingsParameter::EnergySaving:
        c->ChangeEnergySavingValue(activeValue);
        break;
    case GameSettingsParameter::Sounds:
        c->ChangeSoundsValue(activeValue);
        break;
    case GameSettingsParameter::Music:
    case GameSettingsParameter::Restoring:
        break; // only the look changes
    }
}

// Sets the remembered value, the button's colours and the knob's colour, and never calls the
// controller. That lets LoadGameSettings use it to show stored values; a missing button or knob is
// skipped.
void GameSettingsButton::SetButtonStatus(bool value) {
    activeValue = value;
    if (auto* button = GetComponent<Button>()) button->colors = value ? activeColorBlock : inActiveColorBlock;
    if (GameObject* image = gameObject()->Find("Image"))
        if (auto* i = image->GetComponent<Image>())
            i->color = value ? activeButtonImageColor : inActiveButtonImageColor;
}

} // namespace pcw
