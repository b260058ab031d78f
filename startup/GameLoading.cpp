/*
 * Finds the player record and hands over to the next scene. StartLoading picks a source by looking
 * at which keys the store holds; each source ends in FinishLoading, or in a popup with buttons
 * that lead back into the flow. Cloud and registration answers arrive through callbacks, so these
 * hold weak references and check them before use. The finishing_ flag closes the flow: once it is
 * set, late answers and button presses no longer change the record. The record must be in the hub
 * before FinishLoading runs, because the completion callback works on it.
 */
#include "startup/GameLoading.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "core/JSON.h"
#include "core/RandomNameGenerator.h"
#include "core/TextUtility.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "platform/CloudDatabase.h"
#include "player/CommandRunner.h"
#include "player/DataBaseController.h"
#include "player/User.h"
#include "shell/DebugSettings.h"
#include "shell/GameController.h"
#include "shell/LanguageTranslator.h"
#include "shell/PopupDialog.h"
#include "startup/Registration.h"
#include "startup/VersionController.h"

namespace pcw {

using namespace engine;

namespace {

void Say(const std::string& text) {
    Log::Write("[GAME LOADING] " + text);
}

} // namespace

void EnsureLoadingLogFile() {
    const std::filesystem::path file = Engine::Current().device().DataFolder() / GameLoading::kLogFileName;
    std::error_code ec;
    // The error_code overload does not throw; a failed check counts as a missing file and the code
    // goes on to open it. Append mode means that an existing file keeps its content even then.
    if (std::filesystem::exists(file, ec)) return;
    std::ofstream out(file, std::ios::out | std::ios::app);
    if (!out) {
        Say("Cannot create the loading log file " + file.string());
        return;
    }
    Say("Created the loading log file " + file.string());
}

User& GameLoading::ProcessNullFields(User& user) {
    return pcw::ProcessNullFields(user);
}

User& GameLoading::ProcessDownloadedUser(User& user) {
    // Must come first: the lines below dereference accountInfo, inventory, orders and stats
    // without checking them.
    pcw::ProcessNullFields(user);
    user.accountInfo->privacyPolicyAccepted = false;
    std::erase_if(user.inventory->pc, [](const PC& pc) { return pc.source == HWSourceType::GivenByTask; });
    user.orders->orders.clear();
    user.stats->reputation = 100;
    return user;
}

void GameLoading::Start() {
    // 1. This version's fix-up, run when loading completes; its key is stored once it has run.
    Ref<GameLoading> self(this);
    VersionController::OnVersionChange([self] {
        GameLoading* loader = self.get();
        if (!loader) return;
        // The fix-up is only stored here, since it needs a record to work on. FinishLoading calls
        // it later. The version is marked as done after the command, so a run that ends before
        // that point will try the fix-up again.
        loader->onLoadingComplete = [] {
            CommandRunner::Current().Run(InlineCommand(
                "VersionFixUp", {}, [](User& user) { VersionController::FixNegativeBitcoin(user); }));
            VersionController::CompleteInjection();
        };
    });
    // 2. The loading log file.
    EnsureLoadingLogFile();
    // 3. The developer override of the player hash.
    if (!activeUser.empty()) {
        if (DebugSettings::Enabled())
            DataBaseController::SetUserHash(activeUser);
        else
            Say("A developer player hash is set but developer aids are off; it is ignored");
    }
    // 4. Person names.
    RandomNameGenerator::LoadNames();
    // 5. The record.
    StartLoading();
    // Over whatever the loading shows: a run whose store is only in memory keeps nothing.
    const StoreOpening& opening = Engine::Current().store().opening();
    if (opening.inMemoryOnly) {
        Say("The data folder " + Engine::Current().device().DataFolder().string() + " cannot be written (" +
            Excerpt(opening.why, 160) + "); this run's progress will not be saved");
        PopupDialog::Show(PopupType::Warning, LanguageTranslator::TranslateByKey("loadingProgressNotSaved"));
    }
}

// A record on the device wins even when a hash is stored too. A hash alone leads to the cloud, and
// neither leads to registration, with a stop at the unreadable-store popup if a store was set
// aside. Safe to call repeatedly until finishing_ is set, which is how Retry works.
void GameLoading::StartLoading() {
    if (finishing_) return;
    if (GameObject* retry = RetryButton.get()) retry->SetActive(false);
    KeyValueStore& store = Engine::Current().store();
    const bool hasUser = store.HasKey(DataBaseController::kUserKey);
    const bool hasHash = store.HasKey(DataBaseController::kUserHashKey);
    if (hasHash && !hasUser) {
        FetchFromCloud(store.GetString(DataBaseController::kUserHashKey));
    } else if (!hasUser && !store.opening().setAside.empty() && !unreadableStoreShown_) {
        // The whole store was unreadable and is kept aside: the player hears of it before anything else.
        unreadableStoreShown_ = true;
        // The flag set above makes a later StartLoading go on to registration instead of stopping
        // at this popup again.
        ShowUnreadableStore(store.opening().setAside.filename().string());
    } else if (!hasUser) {
        StartRegistration();
    } else {
        LoadFromDevice();
    }
}

void GameLoading::LoadFromDevice() {
    SetLoadingShown(true);
    if (DataBaseController::LoadLocalUser()) {
        // Only remembered here: a popup shown now would belong to the loading scene and go away
        // with it. The scene-loaded handler in FinishLoading shows it in the next scene.
        partlyRead_ = DataBaseController::userPartlyUnreadable();
        FinishLoading();
        return;
    }
    // Trying again would read the same stored text, so the player gets the choice panel and not
    // the retry button.
    ShowUnreadableRecord();
}

void GameLoading::FetchFromCloud(const std::string& hash) {
    SetLoadingShown(true);
    if (!platform::IsValidCloudKey(hash)) {
        // No node can have such a key: there is nothing to fetch.
        Say("The stored player hash cannot key a cloud node; registering anew");
        StartRegistration();
        return;
    }
    if (!GameController::InternetIsAvailable()) {
        Say("No internet to fetch the player record");
        ShowCloudFailure();
        return;
    }
    Ref<GameLoading> self(this);
    platform::Request<platform::DataSnapshot> request =
        DataBaseController::GetReference().Child("Kestrix").Child("Users").Child(hash).GetValueAsync();
    // The hash is captured by value because the parameter is a reference to the caller's string,
    // which may be gone when the answer comes. The loader may be gone too, hence the check on
    // self.
    request.Then(Ref<Object>(this), [self, hash](const platform::DataSnapshot& node) {
        if (GameLoading* loader = self.get()) loader->OnUserNode(hash, node);
    });
    request.OnFailure(Ref<Object>(this), [self](platform::RequestStatus status, const std::string& error) {
        Say(std::string(status == platform::RequestStatus::Canceled
                            ? "Fetching the player record was cancelled"
                            : "Fetching the player record failed") +
            ": " + Excerpt(error, 120));
        if (GameLoading* loader = self.get()) loader->ShowCloudFailure();
    });
}

void GameLoading::OnUserNode(const std::string& hash, const platform::DataSnapshot& node) {
    if (finishing_) return;
    if (!node.Exists()) {
        Say("The player has no cloud node; registering anew");
        StartRegistration();
        return;
    }
    std::optional<User> user = JSON::From<User>(node.GetRawJsonValue());
    // The user name serves as the sign of a whole record. A node holding just a friends list
    // parses well but has no name, so it is treated as parts.
    if (!user || user->userName.empty()) {
        // The features write only parts of a player's node; a new registration keeps them and the hash.
        Say("The cloud node holds no whole player record; registering with its parts");
        // The hash is kept even if the node did not parse, so the new registration still writes
        // under the player's existing key.
        fetchedHash_ = hash;
        if (user) fetchedParts_ = std::move(*user);
        StartRegistration();
        return;
    }
    // The node read is the player's own: its key stays the record's hash.
    if (user->userHash != hash) {
        Say("The fetched record names another hash than its node; the node's key is kept");
        user->userHash = hash;
    }
    ProcessDownloadedUser(*user);
    CommandRunner::Current().Put(std::move(*user));
    FinishLoading();
}

// Hiding the circle before showing the button matters, as both sit at the same place on the
// canvas.
void GameLoading::ShowCloudFailure() {
    PopupDialog::Show(PopupType::Error, LanguageTranslator::TranslateByKey("noInternetToDownloadUser"));
    SetLoadingShown(false);
    if (GameObject* retry = RetryButton.get()) retry->SetActive(true);
}

void GameLoading::ShowUnreadableRecord() {
    PopupDialog::Show(PopupType::Error, LanguageTranslator::TranslateByKey("loadingUserUnreadable"));
    SetLoadingShown(false);
    if (GameObject* choice = ChoicePanel.get()) choice->SetActive(true);
}

void GameLoading::ShowPartlyUnreadableRecord() {
    PopupDialog::Show(PopupType::Warning, LanguageTranslator::TranslateByKey("loadingUserPartlyUnreadable"));
}

void GameLoading::ShowUnreadableStore(const std::string& keptAs) {
    Say("The stored game could not be read and was kept as " + keptAs);
    PopupDialog::Show(
        PopupType::Error,
        TextUtility::Format(LanguageTranslator::TranslateByKey("loadingStoreUnreadable"), {keptAs}));
    SetLoadingShown(false);
    if (GameObject* choice = ChoicePanel.get()) choice->SetActive(true);
}

void GameLoading::Retry() {
    if (finishing_) return;
    StartLoading();
}

void GameLoading::ChooseNewGame() {
    if (finishing_) return;
    if (GameObject* choice = ChoicePanel.get()) choice->SetActive(false);
    // The restore window is hidden as well, so that registration never starts underneath it.
    if (GameObject* restore = RestorePanelWindow.get()) restore->SetActive(false);
    StartRegistration();
}

void GameLoading::ChooseRestore() {
    if (finishing_) return;
    if (GameObject* choice = ChoicePanel.get()) choice->SetActive(false);
    if (GameObject* restore = RestorePanelWindow.get()) restore->SetActive(true);
}

void GameLoading::CloseRestore() {
    // Done before the finishing_ test so that the window closes in any case; the choice panel
    // comes back only while loading is still undecided.
    if (GameObject* restore = RestorePanelWindow.get()) restore->SetActive(false);
    if (finishing_) return;
    if (GameObject* choice = ChoicePanel.get()) choice->SetActive(true);
}

void GameLoading::StartRegistration() {
    SetLoadingShown(false);
    GameObject* panel = RegistrationPanel.get();
    // A panel waiting to be destroyed can still be reached through the reference, but it would
    // vanish soon after being shown, so a new one is built.
    if (!panel || panel->pendingDestroy()) {
        GameObject* canvas = Engine::Current().Find("Canvas");
        panel = BuildRegistrationPanel(canvas ? canvas : gameObject());
        RegistrationPanel = panel;
    }
    panel->SetActive(true);
    // Later siblings draw on top, which puts the panel above the rest of the canvas.
    panel->SetAsLastSibling();
    auto* registration = panel->GetComponent<Registration>();
    if (!registration) {
        Say("The registration panel has no registration");
        return;
    }
    Ref<GameLoading> self(this);
    registration->StartRegistration([self](User user) {
        if (GameLoading* loader = self.get()) loader->OnRegistered(std::move(user));
    });
}

void GameLoading::OnRegistered(User user) {
    if (finishing_) return;
    SetLoadingShown(true);
    // Set only when OnUserNode found a node without a whole record; an ordinary registration keeps
    // its own hash.
    if (!fetchedHash_.empty()) {
        user.userHash = fetchedHash_;
        if (fetchedParts_) {
            // Only parts that the node really had replace the new ones. If it held just friends,
            // those are taken and the currency stays as registered. The fetched parts must not
            // have their nulls filled beforehand, or default values would count as present and
            // win.
            if (fetchedParts_->currency) user.currency = std::move(fetchedParts_->currency);
            if (fetchedParts_->inventory) user.inventory = std::move(fetchedParts_->inventory);
            if (fetchedParts_->friends) user.friends = std::move(fetchedParts_->friends);
            if (fetchedParts_->dialogReferences)
                user.dialogReferences = std::move(fetchedParts_->dialogReferences);
        }
        fetchedParts_.reset();
    }
    pcw::ProcessNullFields(user);
    // Runs after the merge so that the hash given to the hub is the cloud node's key where there
    // was one.
    DataBaseController::SetUserHash(user.userHash);
    CommandRunner::Current().Put(std::move(user));
    FinishLoading();
}

void GameLoading::FinishLoading() {
    if (finishing_) return;
    // Set before the callback and the scene change, so that nothing they trigger can enter here a
    // second time.
    finishing_ = true;
    if (onLoadingComplete) onLoadingComplete();

    // The curtain hides the change of scene until the main room stands.
    if (CanvasGroup* curtain = Curtain.get()) {
        curtain->alpha = 1;
        curtain->blocksRaycasts = true;
    }
    Engine& e = Engine::Current();
    // Must precede LoadScene, or the loader and its curtain would be removed with the loading
    // scene.
    e.KeepAcrossScenes(gameObject());
    Ref<GameLoading> self(this);
    // Registered before the load is requested, so even a load that completes inside the call is
    // noticed. The roomLoaded_ flag limits the handler to the first scene, as later loads could
    // call it again.
    e.OnSceneLoaded(Ref<Object>(this), [self](Scene&) {
        GameLoading* loader = self.get();
        if (!loader || loader->roomLoaded_) return;
        loader->roomLoaded_ = true;
        // On the room's canvas, so the message stays once the loader is gone.
        if (loader->partlyRead_) loader->ShowPartlyUnreadableRecord();
        loader->StartRoutine(loader->PlayFlayerLater());
    });
    if (!e.LoadScene(sceneAfterLoading))
        Say("There is no scene " + std::to_string(sceneAfterLoading) + " to load");
}

engine::Routine GameLoading::PlayFlayerLater() {
    co_await WaitSeconds(kFlayerDelay);
    if (CanvasGroup* curtain = Curtain.get()) curtain->blocksRaycasts = false;
    auto* anim = GetComponent<engine::Animation>();
    // The clip's last event normally removes the loader. Without an animation or the clip that
    // event never comes, so the object is destroyed directly.
    if (!anim || !anim->Play(kFlayerClip)) Destroy(gameObject());
}

// Receives the event that FlayerClip places at its end. Returning false reports any other event as
// not handled.
bool GameLoading::OnAnimationEvent(const AnimationEvent& event) {
    if (event.function != "DestroyMySelf") return false;
    Destroy(gameObject());
    return true;
}

void GameLoading::SetLoadingShown(bool shown) {
    if (CanvasGroup* circle = LoadingCircle.get()) circle->alpha = shown ? 1.0f : 0.0f;
}

} // namespace pcw
