/*
 * Shows the "coming soon" panel and pays a fixed reward for watching one video. Start creates the
 * ad, subscribes to its events and begins loading; ShowAd then runs either from the button or from
 * the loaded event, whichever completes the pair. The reward event leads to HandleRewarded, which
 * pays through the command runner and afterwards copies the currency to the cloud. The flags
 * adShown_, rewarded_ and closing_ make showing, paying and closing happen once per panel.
 */
#include "room/InDevelopmentController.h"

#include "core/JSON.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/anim/Animation.h"
#include "platform/Ads.h"
#include "platform/CloudDatabase.h"
#include "player/CommandRunner.h"
#include "player/DataBaseController.h"
#include "player/RewardCommand.h"
#include "player/User.h"
#include "shell/AdsController.h"
#include "shell/LanguageTranslator.h"
#include "shell/ModalPanel.h"
#include "shell/PopupDialog.h"
#include "shell/PrefabsController.h"
#include "shell/RayCastController.h"

namespace pcw {
namespace {

using namespace engine;

void Log(const std::string& line) {
    engine::Log::Write(line);
}

GameObject* BuildPanel(GameObject* parent) {
    ModalPanel p = BuildModalPanel(parent, "InDevelopmentPanel", {900, 560}, "Coming soon",
                                   LanguageKey("inDevelopmentTitle"));
    // The name passed above is the one RegisterTemplates also gives to RegisterPanelClips; the
    // object itself then takes the template's name.
    p.root->name = InDevelopmentController::kTemplate;
    auto* c = p.root->AddComponent<InDevelopmentController>();
    BuildLabel(
        p.window, "Description",
        "This part of the workshop is still being built. Watch a short video and get $50 while you wait!",
        LanguageKey("inDevelopmentDescription"), 30, {0.5f, 1}, {0, -190}, {780, 170});

    Button* watch = CreateButton(p.window, "WatchButton", "", Color::RGBA8(67, 160, 71));
    RectTransform::Of(watch->gameObject())->Place({0.5f, 0}, {0.5f, 0}, {0, 60}, {420, 100});
    if (auto* image = watch->GetComponent<Image>()) image->cornerRadius = 20;
    GameObject* text = watch->gameObject()->Find("Text");
    // The button was created with an empty label, so the text, its style and its translation key
    // are set here.
    if (auto* label = text ? text->GetComponent<Text>() : nullptr) {
        label->text = "Watch video";
        label->bold = true;
        label->fontSize = 32;
        AddTranslator(label, "inDevelopmentWatch");
    }
    c->ButtonText = text;
    GameObject* spinner = CreateUIObject("LoadingCircle", watch->gameObject());
    RectTransform::Of(spinner)->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {60, 60});
    AddImage(spinner, ui_style::kTextLight)->cornerRadius = 30;
    // Hidden until StartAdLoading swaps it with the label; both sit on the same button and are not
    // meant to show together.
    spinner->SetActive(false);
    c->LoadingCircle = spinner;
    c->WatchButton = watch;
    OnTap(watch, c, [](InDevelopmentController& self) { self.ShowAd(); });

    Button* close = BuildPanelButton(p.window, "CloseButton", "\xC3\x97", "", Color::RGBA8(96, 125, 139),
                                     {1, 1}, {-56, -56}, {72, 72});
    OnTap(close, c, [](InDevelopmentController& self) { self.ClosePanel(); });
    return p.root;
}

} // namespace

// Listeners are added before Load, so an event raised as early as during that call still finds
// them. Taps on 3D objects are held off whether or not an ad could be created.
void InDevelopmentController::Start() {
    rewardedAd =
        platform::Ads::Current().CreateAd(platform::AdFormat::Rewarded, AdsController::kRewardedAdUnitId);
    if (platform::Ad* ad = rewardedAd.get()) {
        // The handlers hold this Ref instead of a bare pointer: once the panel is gone it yields
        // null, and the handler does nothing to it.
        Ref<InDevelopmentController> self(this);
        ad->onLoaded.AddListener(this, [self] {
            Log("HandleRewardedAdLoaded event received");
            // A loaded ad opens by itself only if the player has already tapped the button;
            // otherwise it waits for the tap.
            if (InDevelopmentController* c = self.get(); c && c->isWaitingAd) c->ShowAd();
        });
        ad->onFailedToLoad.AddListener(this, [](const std::string& message) {
            Log("HandleRewardedAdFailedToLoad event received with message: " + engine::Excerpt(message, 200));
            PopupDialog::ShowDialog("Error", "VIDEO FAILED TO LOAD");
        });
        ad->onOpening.AddListener(this, [] { Log("HandleRewardedAdOpening event received"); });
        // The button keeps its loading look: only the close brings its label back.
        ad->onFailedToShow.AddListener(this, [](const std::string& message) {
            Log("HandleRewardedAdFailedToShow event received with message: " + engine::Excerpt(message, 200));
            PopupDialog::ShowDialog("Error", "VIDEO FAILED TO SHOW");
        });
        ad->onRewardEarned.AddListener(this, [self] {
            // The service reports no amount or type of its own; the panel's reward is fixed.
            Log("HandleRewardedAdRewarded event received for 1 Reward");
            if (InDevelopmentController* c = self.get()) c->HandleRewarded();
        });
        ad->onClosed.AddListener(this, [self] {
            Log("HandleRewardedAdClosed event received");
            if (InDevelopmentController* c = self.get()) {
                c->StopAdLoading();
                // The panel's one ad has been used: a new opening offers the next.
                c->SetWatchUsable(false);
            }
        });
        ad->Load();
    }
    RayCastController::DisableRayCasts(gameObject());
}

void InDevelopmentController::StartAdLoading() {
    if (GameObject* t = ButtonText.get()) t->SetActive(false);
    if (GameObject* l = LoadingCircle.get()) l->SetActive(true);
}

void InDevelopmentController::StopAdLoading() {
    if (GameObject* t = ButtonText.get()) t->SetActive(true);
    if (GameObject* l = LoadingCircle.get()) l->SetActive(false);
}

// Called by the tap and by the loaded event. A tap before loading ends shows the spinner and sets
// isWaitingAd; the loaded event then calls again, finds the ad ready and shows it. Once adShown_
// is set, further calls return before touching the button's look.
void InDevelopmentController::ShowAd() {
    if (adShown_) return;
    StartAdLoading();
    if (rewardedAd && rewardedAd->IsLoaded()) {
        adShown_ = true;
        rewardedAd->Show();
    } else {
        isWaitingAd = true;
    }
}

void InDevelopmentController::SetWatchUsable(bool usable) {
    if (Button* b = WatchButton.get()) b->interactable = usable;
}

void InDevelopmentController::HandleRewarded() {
    // One ad, one reward, whatever the service reports twice.
    if (rewarded_) return;
    rewarded_ = true;
    SetWatchUsable(false);
    // The translator gets a new key instead of the label a new text, so the thanks appear in the
    // language in use.
    if (GameObject* t = ButtonText.get())
        if (auto* translator = t->GetComponent<LanguageTranslator>()) {
            translator->key = LanguageKey("inDevelopmentRewarded");
            translator->Translate();
        }
    // The reward must be applied to the local user first. If the command is not done, nothing is
    // sent, and the user read below is relied on only after success.
    if (!CommandRunner::Current().Run(RewardCommand(kTemplate, {.USD = kRewardUSD})).done()) return;
    const User* user = DataBaseController::localUser();

    // Without a cloud node there is no request and so no callback; the label and the taps are
    // restored here instead.
    if (!DataBaseController::defaultInstance() || DataBaseController::userHash().empty()) {
        engine::Log::Write("[IN DEVELOPMENT] No cloud node to write the currency to");
        StopAdLoading();
        RayCastController::EnableRayCasts(gameObject());
        return;
    }
    Ref<InDevelopmentController> self(this);
    // Sends the whole currency record as it stands after the reward, not the amount added, so
    // writing it again would not add the reward twice.
    DataBaseController::GetUserReference()
        .Child("currency")
        .SetRawJsonValueAsync(JSON::UTo(*user->currency))
        .Finally(this, [self](platform::RequestStatus status) {
            InDevelopmentController* c = self.get();
            // The panel can be closed and removed while the request is still running; then there
            // is nothing left to update.
            if (!c) return;
            c->StopAdLoading();
            if (status == platform::RequestStatus::Completed) {
                // A panel already closing keeps its hide clip, whose end removes it.
                auto* anim = c->GetComponent<engine::Animation>();
                if (anim && !c->closing_) anim->Play(kRewardClip);
            } else {
                engine::Log::Write(
                    "[IN DEVELOPMENT] The currency did not reach the cloud; it is saved on the device");
            }
            RayCastController::EnableRayCasts(c->gameObject());
        });
}

// Taps on 3D objects return at once, without waiting for the hide clip. The flag also tells the
// cloud callback not to start the reward clip over the hide clip.
void InDevelopmentController::ClosePanel() {
    if (closing_) return;
    closing_ = true;
    HidePanel(gameObject(), kHideClip);
    RayCastController::EnableRayCasts(gameObject());
}

void InDevelopmentController::RegisterTemplates(engine::Engine& e) {
    AnimationClips& clips = AnimationSystem::Of(e).clips();
    RegisterPanelClips(clips, "InDevelopmentPanel");
    // A short pulse of the window alone: it grows to 1.08 of its size in 0.2 s and settles back to
    // 1 by 0.6 s.
    AnimationClip reward{kRewardClip, 0.6f};
    reward.Add(AnimProperty::Scale,
               {Keyframe{0, {1, 1, 1}, Interpolation::Smooth},
                Keyframe{0.2f, {1.08f, 1.08f, 1}, Interpolation::Smooth}, Keyframe{0.6f, {1, 1, 1}}},
               "Window");
    clips.Register(reward);
    PrefabsController::Register(e, kTemplate, BuildPanel);
}

} // namespace pcw
