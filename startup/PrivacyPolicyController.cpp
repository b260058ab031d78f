/*
 * Puts up a modal panel that asks for privacy consent and writes the answer into the player's
 * record. RegisterPrivacyPolicyPanel registers the clips and BuildPanel as the template;
 * BuildPanel creates the controls and ties both buttons to the controller. Ray casts are off from
 * Start until AcceptPrivacyPolicy, which stores the flag, starts the hide clip, turns ray casts on
 * again and runs onAccept, in that order. Awake settles the page address, and when it is still
 * empty ShowMoreInformation only logs.
 */
#include "startup/PrivacyPolicyController.h"

#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/anim/Animation.h"
#include "engine/ui/UIBuilder.h"
#include "player/CommandRunner.h"
#include "player/User.h"
#include "shell/EditorHelperActions.h"
#include "shell/LanguageTranslator.h"
#include "shell/PrefabsController.h"
#include "shell/RayCastController.h"

namespace pcw {

using namespace engine;

std::string PrivacyPolicyController::BundledPageAddress() {
    auto file = Resources::Resolve(kPage, {"", ".html"});
    if (!file) {
        Log::Write("[PRIVACY POLICY] The bundled page " + std::string(kPage) + " is missing");
        return {};
    }
    return Engine::Current().device().AllowLocalPage(*file);
}

void PrivacyPolicyController::Awake() {
    // An address that is already set is kept, and the bundled page is then not looked up.
    if (privacyPolicyURL.empty()) privacyPolicyURL = BundledPageAddress();
}

void PrivacyPolicyController::Start() {
    RayCastController::DisableRayCasts(gameObject());
}

void PrivacyPolicyController::AcceptPrivacyPolicy() {
    if (accepted_) return;
    // Set before anything else, so a second tap while the hide clip runs can neither write the
    // consent again nor run onAccept twice.
    accepted_ = true;
    const CommandResult consent =
        CommandRunner::Current().Run(InlineCommand("AcceptPrivacyPolicy", {}, [](User& user) {
            // The account part of a record is optional: it is created only when absent, so an
            // existing one keeps its other fields.
            if (!user.accountInfo) user.accountInfo.emplace();
            user.accountInfo->privacyPolicyAccepted = true;
        }));
    // A missing record is only logged; the panel still closes and onAccept still runs.
    if (consent.status == CommandStatus::NoRecord)
        Log::Write("[PRIVACY POLICY] No player record to keep the consent in");
    auto* anim = GetComponent<engine::Animation>();
    // When the hide clip plays, its end removes the panel; without the component or the clip
    // nothing would, so the panel is destroyed here.
    if (!anim || !anim->Play(kHideClip)) Destroy(gameObject());
    RayCastController::EnableRayCasts(gameObject());
    if (onAccept) {
        // The action may open the next panel; this one is on its way out.
        auto action = onAccept;
        // Running the copy keeps the callable alive even if the action puts another one into
        // onAccept.
        action();
    }
}

void PrivacyPolicyController::ShowMoreInformation() {
    if (privacyPolicyURL.empty()) {
        Log::Write("[PRIVACY POLICY] No privacy page to open");
        return;
    }
    Engine::Current().device().OpenURL(privacyPolicyURL);
}

namespace {

GameObject* BuildPanel(GameObject* parent) {
    Engine::BuildScope scope;
    GameObject* panel = CreateUIObject(PrivacyPolicyController::kPanelName, parent);
    RectTransform::Of(panel)->Stretch();
    AddImage(panel, ui_style::kShade)->cornerRadius = 0;
    panel->AddComponent<Modal>();
    panel->AddComponent<CanvasGroup>();
    panel->AddComponent<EditorHelperActions>(); // DestroyMySelf at the end of the hide clip
    auto* controller = panel->AddComponent<PrivacyPolicyController>();
    auto* anim = panel->AddComponent<engine::Animation>();
    anim->clip = PrivacyPolicyController::kShowClip;
    // The button listeners hold this reference instead of the bare pointer and test it on each
    // tap, so a tap after the controller is gone does nothing.
    Ref<PrivacyPolicyController> self(controller);

    GameObject* window = CreateUIObject("Window", panel);
    RectTransform::Of(window)->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1040, 640});
    AddImage(window, ui_style::kPanel)->cornerRadius = 24;

    Text* title = CreateText(window, "Title", "Your privacy", 48, TextAnchor::MiddleCenter);
    title->bold = true;
    RectTransform::Of(title->gameObject())->Place({0.5f, 1}, {0.5f, 1}, {0, -40}, {940, 80});
    AddTranslator(title, "privacyPolicyTitle");

    Text* body =
        CreateText(window, "Text",
                   "Your game is saved on this device. Your nickname, avatar, friends and the account "
                   "copy you make are kept in the game's cloud database. Tap \"More information\" to "
                   "read the whole privacy policy.",
                   32, TextAnchor::MiddleCenter);
    RectTransform::Of(body->gameObject())->Stretch(60, 170, 60, 140);
    AddTranslator(body, "privacyPolicyText");

    Button* more = CreateButton(window, "MoreInformationButton", "More information", ui_style::kField,
                                ui_style::kTextDark);
    RectTransform::Of(more->gameObject())->Place({0.5f, 0}, {0.5f, 0}, {-230, 50}, {400, 96});
    if (GameObject* label = more->gameObject()->Find("Text"))
        AddTranslator(label->GetComponent<Text>(), "privacyPolicyMoreInformation");
    more->onClick.AddListener(controller, [self] {
        if (PrivacyPolicyController* c = self.get()) c->ShowMoreInformation();
    });

    Button* accept = CreateButton(window, "AcceptButton", "Accept");
    RectTransform::Of(accept->gameObject())->Place({0.5f, 0}, {0.5f, 0}, {230, 50}, {400, 96});
    if (GameObject* label = accept->gameObject()->Find("Text"))
        AddTranslator(label->GetComponent<Text>(), "privacyPolicyAccept");
    accept->onClick.AddListener(controller, [self] {
        if (PrivacyPolicyController* c = self.get()) c->AcceptPrivacyPolicy();
    });
    return panel;
}

} // namespace

void RegisterPrivacyPolicyPanel(Engine& engine) {
    // The name given here is the common start of kShowClip and kHideClip, the names the panel
    // plays, so they have to change together.
    RegisterPanelClips(AnimationSystem::Of(engine).clips(), "PrivacyPolicy");
    PrefabsController::Register(engine, PrivacyPolicyController::kTemplate, BuildPanel);
}

} // namespace pcw
