#pragma once
// The loader of the loading scene: it decides where the player record comes from (the device,
// the player's cloud node, or a new registration), puts it into the database hub, runs this
// version's fix-up and loads the main room. Its object outlives that load: two seconds after the
// main room has loaded it plays "Flayer", which lifts its curtain and removes it.
//
// Where the record cannot be had, the loader says so and offers a way on instead of waiting
// silently: a cloud read that fails shows the no-internet popup and a retry button; an unreadable
// stored record (kept aside by the hub) or store file (set aside by the store) shows a popup and
// offers a new game or a restore. A stored record that read only in part (its text kept aside by the
// hub) is played on, and a popup in the main room says so. A store that keeps nothing (no writable
// data folder) says so.
#include <functional>
#include <optional>
#include <string>

#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/anim/Animation.h"
#include "engine/ui/Graphic.h"
#include "player/User.h"

namespace platform {
class DataSnapshot;
}

namespace pcw {

class Registration;

class GameLoading : public engine::Behaviour, public engine::AnimationEventReceiver {
public:
    static constexpr const char* kObjectName = "GameLoading";
    static constexpr const char* kFlayerClip = "Flayer";
    static constexpr const char* kLogFileName = "GameLoadingLogs.log";
    static constexpr int kMainRoomScene = 1;
    static constexpr double kFlayerDelay = 2.0; // game seconds after the main room has loaded

    // Developer override of the player hash; honoured only with the debug setting on.
    std::string activeUser;
    engine::Ref<engine::GameObject> RegistrationPanel;
    engine::Ref<engine::CanvasGroup> LoadingCircle;
    std::function<void()> onLoadingComplete;
    // The scene loaded once the record is in: the main room, or the scene a run was started at.
    int sceneAfterLoading = kMainRoomScene;

    // The way on when loading cannot go on (all on the loading scene's canvas).
    engine::Ref<engine::GameObject> RetryButton;
    engine::Ref<engine::GameObject> ChoicePanel;        // new game or restore
    engine::Ref<engine::GameObject> RestorePanelWindow; // holds the restore panel
    // The curtain on the loader's own canvas: up while the main room loads.
    engine::Ref<engine::CanvasGroup> Curtain;

    void Start() override;
    // Chooses the source of the record.
    void StartLoading();

    // Gives every absent sub-record its new-record value.
    static User& ProcessNullFields(User& user);
    // A record fetched from the cloud: no orders, no customers' PCs, reputation 100, and the
    // privacy consent asked again on this device.
    static User& ProcessDownloadedUser(User& user);

    // The buttons of the way on.
    void Retry();
    void ChooseNewGame();
    void ChooseRestore();
    void CloseRestore();

    bool OnAnimationEvent(const engine::AnimationEvent& event) override;

    // Set once the main room has been asked for.
    bool finishing() const { return finishing_; }

private:
    void FetchFromCloud(const std::string& hash);
    void OnUserNode(const std::string& hash, const platform::DataSnapshot& node);
    void ShowCloudFailure();
    void ShowUnreadableRecord();
    void ShowPartlyUnreadableRecord();
    // The store's file could not be read and was set aside under this name.
    void ShowUnreadableStore(const std::string& keptAs);
    void LoadFromDevice();
    void StartRegistration();
    void OnRegistered(User user);
    void FinishLoading();
    engine::Routine PlayFlayerLater();
    void SetLoadingShown(bool shown);

    // Parts of the player's cloud node that hold no whole record; a new registration keeps them.
    std::optional<User> fetchedParts_;
    std::string fetchedHash_;
    bool finishing_ = false;
    bool roomLoaded_ = false;
    bool partlyRead_ = false; // the record came from the device and read only in part
    bool unreadableStoreShown_ = false;
};

// Makes sure the loading log file exists in the data folder (created empty, its path logged).
void EnsureLoadingLogFile();

} // namespace pcw
