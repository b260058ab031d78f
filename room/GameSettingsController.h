#pragma once
// The player's device settings: shadows, energy saving (the item card then shows no 3D model) and
// sounds (the background music), stored in the plain JSON form under the local key "GameSettings".
// The settings panel of the main room carries the three switch buttons; its controller applies the
// stored settings when the room starts, and every switch is written to the key at once.
#include <cstdint>
#include <string>
#include <vector>

#include "core/Fields.h"
#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/ui/Selectable.h"

namespace pcw {

struct GameSettings {
    bool shadows = true;
    bool energySaving = false;
    bool sounds = true;

    GameSettings() = default;
    GameSettings(bool shadows_, bool energySaving_, bool sounds_)
        : shadows(shadows_), energySaving(energySaving_), sounds(sounds_) {}
    static const GameSettings STANDART;

    friend bool operator==(const GameSettings&, const GameSettings&) = default;

    PCW_FIELDS(GameSettings, shadows, energySaving, sounds)
};

inline const GameSettings GameSettings::STANDART{true, false, true};

enum class GameSettingsParameter : int32_t {
    Shadows = 0,
    EnergySaving = 1,
    Sounds = 2,
    Music = 3,
    Restoring = 4
};

class GameSettingsButton;

class GameSettingsController : public engine::Behaviour {
public:
    static constexpr const char* kKey = "GameSettings";
    static constexpr const char* kObjectName = "SettingsPanel";
    static constexpr const char* kRestoringPanel = "RestoringPanel";
    static constexpr const char* kShowRestoringClip = "SettingsPanelShowRestoring";
    static constexpr const char* kShowClip = "SettingsPanelShow";
    static constexpr const char* kHideClip = "SettingsPanelHide";

    // The settings in force for the run (the defaults until a settings controller started).
    static GameSettings& activeGameSettings();

    std::vector<engine::Ref<GameSettingsButton>> gameSettingsButtons; // shadows, energy saving, sounds
    engine::Ref<engine::GameObject> SettingsPanel;                    // has a child "RestoringPanel"

    // The stored settings, or the defaults (logged) when the key holds no readable settings.
    static GameSettings ReadStored();

    void LoadGameSettings();
    void SaveGameSettings();
    void ChangeShadowValue(bool value);
    void ChangeEnergySavingValue(bool value);
    void ChangeSoundsValue(bool value);
    void RestoreUser();
    // The settings panel in and out (the room's settings control and the panel's back button, or
    // the back key). It is modal and holds the taps on 3D objects off while it is open; closing it
    // returns the camera to the view it was opened from (the desk view while the PC menu was open).
    void OpenSettings();
    void CloseSettings();
    bool isOpen() const { return open_; }

    void Start() override;

    // The settings panel under the canvas (hidden), opened by the room's settings control; the
    // controller sits on "Canvas/GameSettings", which stays active while the panel is hidden.
    static GameSettingsController* Build(engine::GameObject* canvas, engine::GameObject* settingsButton);

private:
    bool open_ = false;
    bool returnToPCView_ = false;
};

class GameSettingsButton : public engine::Behaviour {
public:
    GameSettingsParameter parameter = GameSettingsParameter::Shadows;
    bool activeValue = false;
    engine::Ref<GameSettingsController> gameSettingsController;
    engine::ColorBlock inActiveColorBlock;
    engine::Color inActiveButtonImageColor = engine::Color::RGBA8(176, 182, 192);
    engine::ColorBlock activeColorBlock;
    engine::Color activeButtonImageColor = engine::Color::RGBA8(67, 160, 71);

    void ButtonClick();
    void SetButtonStatus(bool value);
};

} // namespace pcw
