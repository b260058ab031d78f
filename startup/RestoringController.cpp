/*
 * Drives a panel with two buttons: one writes the local player record to a cloud node keyed by the
 * game-services player id, the other replaces the local record with what that node holds. Enabling
 * the panel signs in and then reads the node; that answer first fills copyHash_ and decides which
 * buttons can be used. A tap then passes the busy and armed flags before it starts a request, and
 * the request's callbacks put the button back in order. generation_ ties a copy check to the round
 * that started it. The second half builds the panel in code and registers it with its clips.
 */
#include "startup/RestoringController.h"

#include "core/JSON.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/anim/Animation.h"
#include "engine/ui/UIBuilder.h"
#include "platform/CloudDatabase.h"
#include "platform/GameServices.h"
#include "player/CommandRunner.h"
#include "player/DataBaseController.h"
#include "player/DeveloperAids.h"
#include "player/User.h"
#include "shell/LanguageTranslator.h"
#include "shell/PopupDialog.h"

namespace pcw {

using namespace engine;

namespace {

constexpr const char* kLoadingObject = "LoadingCircle";

void Say(const std::string& text) {
    Log::Write("[RESTORING] " + text);
}

// The upload and both reads use this one path. The id goes in as a child key unchanged, so it has
// to come from PlayerId() and be non-empty.
platform::DatabaseReference CopyNode(const std::string& playerId) {
    return DataBaseController::GetReference().Child(RestoringController::kSavesNode).Child(playerId);
}

// The player id, when it can key a node.
std::string PlayerId() {
    const std::string& id = DataBaseController::gameServices().PlayerId();
    // An id that fails the key check comes back empty, just like a missing one, so callers have a
    // single case to test before they build a path.
    if (id.empty() || !platform::IsValidCloudKey(id)) return {};
    return id;
}

} // namespace

void RestoringController::OnEnable() {
    GenerateButtons();
}

// Empty when no record is in use. ReadCopy refuses a copy with an empty hash, so without a local
// record a whole copy always counts as different and can be downloaded.
std::string RestoringController::CurrentHash() {
    const User* user = DataBaseController::localUser();
    return user ? user->userHash : std::string();
}

std::string RestoringController::AuthenticationFailedText() const {
    return "Game services sign-in failed! Please contact the developers: " + supportEmail;
}

std::optional<User> RestoringController::ReadCopy(const std::string& json) {
    std::optional<User> copy = JSON::From<User>(json);
    if (!copy) return std::nullopt;
    // The cloud keeps no empty list, so a new player's inventory or friends may be absent; the
    // loader fills those. Identity, statistics and currency always hold values.
    if (copy->userHash.empty() || copy->userName.empty() || !copy->stats || !copy->currency)
        return std::nullopt;
    return copy;
}

// Starts a new round: what the last one knew is dropped, and both buttons show loading and refuse
// taps until GenerateDownloadButton has its answer. After a failed sign-in, or without a player
// id, they stay that way until the next round.
void RestoringController::GenerateButtons() {
    // Raised before anything is requested. If the panel is enabled again while sign-in is under
    // way, the first callback carries 1 while generation_ is already 2, so it returns without
    // touching the buttons.
    const int generation = ++generation_;
    busy_ = false;
    copyHash_.reset();
    DisarmConfirmations();
    SetStatus("");
    for (GameObject* button : {UploadButton.get(), DownloadButton.get()}) {
        SetLoading(button, true);
        SetUsable(button, false);
    }
    Ref<RestoringController> self(this);
    GPSAuthenticate([self, generation] {
        RestoringController* c = self.get();
        if (!c || c->generation_ != generation) return;
        // The upload waits for the copy check too: a copy of another player asks for a second tap.
        c->GenerateDownloadButton();
    });
}

// Calls onLoaded only after a successful sign-in. A failure ends in the popup instead, and the
// copy check is not started.
void RestoringController::GPSAuthenticate(std::function<void()> onLoaded) {
    platform::Request<std::string> request = DataBaseController::gameServices().SignIn();
    Ref<RestoringController> self(this);
    request.Then(Ref<Object>(this), [onLoaded](const std::string&) {
        if (onLoaded) onLoaded();
    });
    request.OnFailure(Ref<Object>(this), [self](platform::RequestStatus, const std::string& error) {
        Say("Sign-in failed: " + Excerpt(error, 120));
        if (RestoringController* c = self.get())
            PopupDialog::Show(PopupType::Error, c->AuthenticationFailedText());
    });
}

// Sets both buttons from a single read. Download needs a whole copy with a hash other than the
// current one; upload needs only a local record. With local hash "a" and a copy of "a", only
// upload is usable; with a copy of "b", both are.
void RestoringController::GenerateDownloadButton() {
    const std::string id = PlayerId();
    if (id.empty()) {
        Say("No player id to look for a copy with");
        return;
    }
    const int generation = generation_;
    Ref<RestoringController> self(this);
    CopyNode(id).GetValueAsync().Then(
        Ref<Object>(this), [self, generation](const platform::DataSnapshot& node) {
            RestoringController* c = self.get();
            if (!c || c->generation_ != generation) return;
            c->ResetDownloadButtonLoading();
            std::optional<User> copy;
            if (node.Exists()) copy = ReadCopy(node.GetRawJsonValue());
            // An empty string means the check has answered and found no whole copy. That differs
            // from nullopt, which means no answer yet and makes UploadSave return at once.
            c->copyHash_ = copy ? copy->userHash : std::string();
            c->SetUsable(c->DownloadButton.get(), copy && copy->userHash != CurrentHash());
            c->ResetUploadButtonLoading();
            // With no record in use (the loading screen) there is nothing to upload.
            c->SetUsable(c->UploadButton.get(), DataBaseController::localUser() != nullptr);
        });
}

void RestoringController::UploadSave() {
    // Before the copy check has answered, a tap cannot know whose copy it would replace.
    if (busy_ || !copyHash_) return;
    User* user = DataBaseController::localUser();
    // Replacing the copy of another player hash takes a second tap.
    const bool replacesOther = user && copyHash_ && !copyHash_->empty() && *copyHash_ != user->userHash;
    // With a copy of "b" and a local hash "a", the first tap only arms and changes the label; the
    // second finds uploadArmed_ set and goes on. An empty copy hash, or one equal to the local
    // hash, goes through on the first tap.
    if (replacesOther && !uploadArmed_) {
        uploadArmed_ = true;
        SetLabel(UploadButton.get(), LanguageKey("restoreUploadConfirm"));
        return;
    }
    // Clears the download's confirmation as well, so a download that was armed before this upload
    // has to be confirmed anew.
    DisarmConfirmations();
    SetStatus("");
    SetUploadButtonLoading();
    const std::string id = PlayerId();
    // The button already shows loading here, so this exit has to undo that itself. busy_ is not
    // set yet and needs no reset.
    if (id.empty() || !user) {
        Say(id.empty() ? "Upload without a player id" : "Upload without a player record");
        ResetUploadButtonLoading();
        SetUploadButtonResultError();
        SetStatus(LanguageKey("restoreUploadFailed"));
        return;
    }
    busy_ = true;
    // Taken now because the record in use may be another one when the answer arrives, and
    // copyHash_ must name the record that was sent.
    const std::string hash = user->userHash;
    Ref<RestoringController> self(this);
    platform::Request<platform::Unit> request =
        CopyNode(id).SetRawJsonValueAsync(DeveloperAids::SavedText(*user));
    request.Then(Ref<Object>(this), [self, hash](const platform::Unit&) {
        RestoringController* c = self.get();
        if (!c) return;
        c->busy_ = false;
        ++c->generation_; // a copy check still on its way answers for the old copy
        // From here on the copy counts as this player's own, so the next upload needs no second
        // tap.
        c->copyHash_ = hash;
        c->ResetUploadButtonLoading();
        c->SetUploadButtonResultSuccess();
        c->SetStatus(LanguageKey("restoreUploadDone"));
        // The copy now holds this very record.
        c->ResetDownloadButtonLoading();
        c->SetUsable(c->DownloadButton.get(), false);
    });
    request.OnFailure(Ref<Object>(this), [self](platform::RequestStatus, const std::string& error) {
        Say("Upload failed: " + Excerpt(error, 120));
        RestoringController* c = self.get();
        if (!c) return;
        // copyHash_ keeps its value and the armed flag was cleared before sending, so a retry over
        // another player's copy asks for confirmation again.
        c->busy_ = false;
        c->ResetUploadButtonLoading();
        c->SetUploadButtonResultError();
        c->SetStatus(LanguageKey("restoreUploadFailed"));
    });
}

// Reads the node again, since the copy check kept only the hash. OnCopyDownloaded therefore judges
// what the cloud holds now, which may differ from what the check saw.
void RestoringController::DownloadSave() {
    if (busy_) return;
    // The download replaces the progress on this device: it takes a second tap.
    if (!downloadArmed_) {
        downloadArmed_ = true;
        SetLabel(DownloadButton.get(), LanguageKey("restoreDownloadConfirm"));
        return;
    }
    // The confirmation is used up here, so after a failed download the next tap only arms again.
    DisarmConfirmations();
    SetDownloadButtonLoading();
    const std::string id = PlayerId();
    if (id.empty()) {
        Say("Download without a player id");
        ResetDownloadButtonLoading();
        SetDownloadButtonResultError();
        return;
    }
    busy_ = true;
    Ref<RestoringController> self(this);
    platform::Request<platform::DataSnapshot> request = CopyNode(id).GetValueAsync();
    request.Then(Ref<Object>(this), [self](const platform::DataSnapshot& node) {
        if (RestoringController* c = self.get()) c->OnCopyDownloaded(node.GetRawJsonValue(), node.Exists());
    });
    request.OnFailure(Ref<Object>(this), [self](platform::RequestStatus, const std::string& error) {
        Say("Download failed: " + Excerpt(error, 120));
        RestoringController* c = self.get();
        if (!c) return;
        c->busy_ = false;
        c->ResetDownloadButtonLoading();
        c->SetDownloadButtonResultError();
    });
}

// The order matters: the copy is checked, the old record is backed up, the new one is put in with
// its hash, and the scene is loaded last. Nothing is written before the check, so a missing or
// partial copy leaves the local record as it was.
void RestoringController::OnCopyDownloaded(const std::string& json, bool exists) {
    busy_ = false;
    ResetDownloadButtonLoading();
    std::optional<User> copy = exists ? ReadCopy(json) : std::nullopt;
    if (!copy) {
        Say(exists ? "The copy in the cloud is not a whole player record; nothing was replaced"
                   : "There is no copy in the cloud");
        SetDownloadButtonResultError();
        return;
    }
    // The record being replaced is kept, whole, before anything changes.
    KeyValueStore& store = Engine::Current().store();
    // A record in memory is serialised. Without one, the stored text is kept as it stands, without
    // parsing, so even text that cannot be read as a record is preserved. There is one backup key,
    // so the next restore overwrites this backup.
    if (const User* current = DataBaseController::localUser())
        store.SetString(kBackupKey, JSON::To(*current));
    else if (store.HasKey(DataBaseController::kUserKey))
        store.SetString(kBackupKey, store.GetString(DataBaseController::kUserKey));

    // Copied before the std::move below, after which copy->userHash can no longer be relied on.
    const std::string hash = copy->userHash;
    // These two values do not come from the copy: one holding reputation 250 and 40 gems is put in
    // with 100 and 0. The change has to come before Put, which takes the record over.
    if (copy->stats) {
        copy->stats->reputation = 100;
        copy->stats->companyGems = 0;
    }
    CommandRunner::Current().Put(std::move(*copy));
    DataBaseController::SetUserHash(hash);
    Say("The account copy replaced the record on this device");
    SetDownloadButtonResultSuccess();
    Engine::Current().LoadScene(kLoadingScene);
}

// Switches the button's direct children: while loading only the child named kLoadingObject is
// active, otherwise only the others are, so icon and label disappear behind the dots.
void RestoringController::SetLoading(GameObject* button, bool loading) {
    if (!button) return;
    for (const auto& child : button->children())
        child->SetActive(child->name == kLoadingObject ? loading : !loading);
}

void RestoringController::PlayResult(GameObject* button, const char* clip) {
    if (!button) return;
    if (auto* anim = button->GetComponent<engine::Animation>()) {
        // Stopped first so that a clip still running from an earlier result gives way to the new
        // one.
        anim->Stop();
        anim->Play(clip);
    }
}

// Changes the click behaviour and the look together. Either component may be missing; the other is
// still updated.
void RestoringController::SetUsable(GameObject* button, bool usable) {
    if (!button) return;
    if (auto* b = button->GetComponent<Button>()) b->interactable = usable;
    if (auto* image = button->GetComponent<Image>()) {
        image->sprite = usable ? ActiveButtonSprite : UnActiveButtonSprite;
        image->color = usable ? activeButtonColor : unActiveButtonColor;
    }
}

// Finds the label by the child name "Text", which BuildLoadButton gives it. With a translator the
// new key is stored there; a bare text gets only the translation of this moment.
void RestoringController::SetLabel(GameObject* button, const char* key) {
    GameObject* label = button ? button->Find("Text") : nullptr;
    if (!label) return;
    if (auto* translator = label->GetComponent<LanguageTranslator>()) {
        translator->key = key;
        translator->Translate();
    } else if (auto* text = label->GetComponent<Text>()) {
        text->text = LanguageTranslator::TranslateByKey(key);
    }
}

void RestoringController::SetStatus(const char* key) {
    Text* status = Status.get();
    if (!status) return;
    const std::string k = key ? key : "";
    // The translator keeps the key, so a change of language shows the status in the new one.
    if (auto* translator = status->gameObject()->GetComponent<LanguageTranslator>()) translator->key = k;
    // An empty key blanks the line without a translation lookup.
    status->text = k.empty() ? std::string() : LanguageTranslator::TranslateByKey(k);
}

// Flags and labels are reset together, so the label goes on telling what the next tap will do.
void RestoringController::DisarmConfirmations() {
    uploadArmed_ = false;
    downloadArmed_ = false;
    SetLabel(UploadButton.get(), LanguageKey("restoreUpload"));
    SetLabel(DownloadButton.get(), LanguageKey("restoreDownload"));
}

// ---- the panel -------------------------------------------------------------------------------------------

namespace {

// A button across a share of the panel's width (anchors from left to right), at a height above
// its bottom, so the two buttons never meet whatever width the panel is given.
GameObject* BuildLoadButton(GameObject* parent, const std::string& name, float left, float right,
                            const char* icon, const char* label, const char* key) {
    GameObject* o = CreateUIObject(name, parent);
    RectTransform* rt = RectTransform::Of(o);
    // The anchors alone set the width, as sizeDelta adds 0 to it. On a panel 880 wide, 0.05 to
    // 0.485 spans 44 to 426.8 and the other button starts at 0.515, or 453.2, which leaves a gap
    // of 26.4.
    rt->anchorMin = {left, 0};
    rt->anchorMax = {right, 0};
    rt->pivot = {0.5f, 0};
    rt->sizeDelta = {0, 110};
    rt->anchoredPosition = {0, 86};
    AddImage(o, ui_style::kAccent)->cornerRadius = 20;
    o->AddComponent<Button>();
    auto* anim = o->AddComponent<engine::Animation>();
    // The clips are meant to run only when PlayResult starts one by name.
    anim->playAutomatically = false;

    Text* iconText = CreateText(o, "Icon", icon, 48, TextAnchor::MiddleCenter, ui_style::kTextLight);
    iconText->bold = true;
    // The texts take no taps themselves, so a tap on them reaches the button behind.
    iconText->raycastTarget = false;
    RectTransform::Of(iconText->gameObject())->Place({0, 0.5f}, {0, 0.5f}, {10, 0}, {60, 96});
    Text* text = CreateText(o, "Text", label, 26, TextAnchor::MiddleCenter, ui_style::kTextLight);
    text->bold = true;
    text->raycastTarget = false;
    RectTransform::Of(text->gameObject())->Stretch(72, 6, 12, 6);
    AddTranslator(text, key);
    Text* loading = CreateText(o, kLoadingObject, "\u2022 \u2022 \u2022", 40, TextAnchor::MiddleCenter,
                               ui_style::kTextLight);
    loading->raycastTarget = false;
    RectTransform::Of(loading->gameObject())->Stretch();
    loading->gameObject()->SetActive(false);
    return o;
}

// Spans the panel's width less the margins, at a distance from its top.
void AcrossFromTop(GameObject* o, float margin, float top, float height) {
    // With anchors at both sides, sizeDelta.x is a difference from the parent's width: a margin of
    // 30 gives -60, so 820 on a panel of 880. top is negated because y grows upwards.
    RectTransform* rt = RectTransform::Of(o);
    rt->anchorMin = {0, 1};
    rt->anchorMax = {1, 1};
    rt->pivot = {0.5f, 1};
    rt->sizeDelta = {-2 * margin, height};
    rt->anchoredPosition = {0, -top};
}

GameObject* BuildPanel(GameObject* parent) {
    Engine::BuildScope scope;
    GameObject* panel = CreateUIObject(RestoringController::kTemplate, parent);
    RectTransform::Of(panel)->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {880, 440});
    AddImage(panel, ui_style::kPanel)->cornerRadius = 24;

    Text* title = CreateText(panel, "Title", "Account copy", 44, TextAnchor::MiddleCenter);
    title->bold = true;
    AcrossFromTop(title->gameObject(), 30, 20, 66);
    AddTranslator(title, "restoreTitle");
    Text* about = CreateText(panel, "Description",
                             "Keep a copy of your game in the cloud, or bring your copy back to this device.",
                             26, TextAnchor::MiddleCenter, ui_style::kMuted);
    AcrossFromTop(about->gameObject(), 40, 92, 96);
    AddTranslator(about, "restoreDescription");

    auto* controller = panel->AddComponent<RestoringController>();
    GameObject* upload = BuildLoadButton(panel, "UploadButton", 0.05f, 0.485f, "\u2191", "Upload copy",
                                         LanguageKey("restoreUpload"));
    GameObject* download = BuildLoadButton(panel, "DownloadButton", 0.515f, 0.95f, "\u2193", "Restore copy",
                                           LanguageKey("restoreDownload"));
    // The helpers return quietly on a null button, so without these references the buttons would
    // never change their state.
    controller->UploadButton = upload;
    controller->DownloadButton = download;
    Text* status = CreateText(panel, "Status", "", 24, TextAnchor::MiddleCenter, ui_style::kMuted);
    RectTransform* statusRect = RectTransform::Of(status->gameObject());
    // Keeps the line below the buttons: it reaches from 18 to 78 above the panel's bottom, and
    // they begin at 86.
    statusRect->anchorMin = {0, 0};
    statusRect->anchorMax = {1, 0};
    statusRect->pivot = {0.5f, 0};
    statusRect->sizeDelta = {-80, 60};
    statusRect->anchoredPosition = {0, 18};
    status->raycastTarget = false;
    // The empty key shows nothing yet, but gives SetStatus a translator to store its keys in.
    AddTranslator(status, "");
    controller->Status = status;
    Ref<RestoringController> self(controller);
    upload->GetComponent<Button>()->onClick.AddListener(controller, [self] {
        if (RestoringController* c = self.get()) c->UploadSave();
    });
    download->GetComponent<Button>()->onClick.AddListener(controller, [self] {
        if (RestoringController* c = self.get()) c->DownloadSave();
    });
    return panel;
}

// Grows the button to 1.1 at 0.15 and ends at scale 1, so it is left at its normal size.
AnimationClip SuccessClip() {
    AnimationClip clip;
    clip.name = RestoringController::kSuccessClip;
    clip.length = 0.4f;
    clip.Add(AnimProperty::Scale, {{0, {1, 1, 1}, Interpolation::Smooth},
                                   {0.15f, {1.1f, 1.1f, 1}, Interpolation::Smooth},
                                   {0.4f, {1, 1, 1}}});
    return clip;
}

// Swings x by 14 and then by 10 to either side, a step every 0.08, and is back at 0 when the clip
// ends.
AnimationClip ErrorClip() {
    AnimationClip clip;
    clip.name = RestoringController::kErrorClip;
    clip.length = 0.4f;
    clip.Add(AnimProperty::AnchoredPosition, {{0, {0, 0, 0}},
                                              {0.08f, {-14, 0, 0}},
                                              {0.16f, {14, 0, 0}},
                                              {0.24f, {-10, 0, 0}},
                                              {0.32f, {10, 0, 0}},
                                              {0.4f, {0, 0, 0}}});
    return clip;
}

} // namespace

void RegisterRestoringPanel(Engine& engine) {
    // PlayResult starts clips by name, so they have to be registered under the same constants it
    // is given.
    AnimationClips& clips = AnimationSystem::Of(engine).clips();
    clips.Register(SuccessClip());
    clips.Register(ErrorClip());
    engine.templates().Register(RestoringController::kTemplate, BuildPanel);
}

} // namespace pcw
