#pragma once
// Moving into a bigger home room: the command that buys a room after the player's own, and the panel
// (registry template "UpgradeRoomPanel", opened from the main menu) that pages through the rooms.
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "player/Command.h"
#include "shell/RoomPreset.h"

namespace engine {
class Engine;
}

namespace pcw {

// Pays the room's price and moves the player in with its capacity. Only a room after the player's
// own is sold; too few dollars refuse with "popupErrorNotEnoughMoney".
class BuyRoomCommand final : public Command {
public:
    static constexpr const char* kNotEnoughMoney = "popupErrorNotEnoughMoney";

    BuyRoomCommand(int roomIndex, RoomPreset preset) : roomIndex_(roomIndex), preset_(std::move(preset)) {}
    std::string Key() const override { return "BuyRoom"; }
    CommandCheck Check(const User& user) const override;
    void Execute(User& user) override;

private:
    int roomIndex_;
    RoomPreset preset_;
};

class UpgradeRoomController : public engine::Behaviour {
public:
    static constexpr const char* kTemplate = "UpgradeRoomPanel";
    static constexpr const char* kHideClip = "UpgradeRoomPanelHide";
    static constexpr const char* kBounceClip = "RoomImageBounce";
    static constexpr const char* kEntry = "RoomUpgradeButton";

    std::vector<RoomPreset> presets;
    int activeRoomId = 0;
    engine::Ref<engine::GameObject> roomImage; // one picture per preset, named by index
    engine::Ref<engine::GameObject> RoomDescriptions;
    engine::Ref<engine::Button> buyButton; // children "Text", "Done", "LoadingCircle"

    // The player's room, kept within the presets.
    int PlayerRoom() const;

    void Start() override;
    void OnEnable() override;
    void ShowRoom();
    void NextRoom();
    void PreviousRoom();
    void Buy();
    void Close();

    static void RegisterTemplates(engine::Engine& engine);

private:
    bool started_ = false;
    bool closing_ = false;
};

} // namespace pcw
