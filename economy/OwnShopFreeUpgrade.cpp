/*
 * Builds the panel that offers an upgrade for a watched ad and runs it from opening to closing.
 * Open instantiates the registered template under the canvas and stores the caller's action. A tap
 * on the watch button starts the ad, and the ad's result either leaves the panel open for another
 * try or closes it and runs the action. Two flags steer this: watching_ is set while a result is
 * awaited, closing_ from the first close on. RegisterTemplates has to run before Open, which looks
 * the template up by name.
 */
#include "economy/OwnShopFreeUpgrade.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/anim/Animation.h"
#include "engine/ui/UIBuilder.h"
#include "shell/AdsController.h"
#include "shell/ButtonLoading.h"
#include "shell/LanguageTranslator.h"
#include "shell/ModalPanel.h"
#include "shell/PrefabsController.h"
#include "shell/RayCastController.h"

namespace pcw {
namespace {

using namespace engine;

GameObject* BuildPanel(GameObject* parent) {
    ModalPanel p = BuildModalPanel(parent, OwnShopFreeUpgradeController::kTemplate, {900, 560},
                                   "Free upgrade", LanguageKey("freeUpgradeTitle"));
    // The component sits on the panel's root because Open looks for it there with GetComponent.
    auto* c = p.root->AddComponent<OwnShopFreeUpgradeController>();

    GameObject* badge = CreateUIObject("Badge", p.window);
    RectTransform::Of(badge)->Place({0.5f, 1}, {0.5f, 1}, {0, -130}, {120, 120});
    AddImage(badge, Color::RGBA8(255, 179, 0))->cornerRadius = 60;
    Text* arrow =
        CreateText(badge, "Arrow", "\xE2\x96\xB2", 56, TextAnchor::MiddleCenter, ui_style::kTextLight);
    arrow->raycastTarget = false;
    RectTransform::Of(arrow->gameObject())->Stretch();
    BuildLabel(p.window, "Text", "Not enough reputation. Watch an ad and get the upgrade for free!",
               LanguageKey("freeUpgradeText"), 30, {0.5f, 0.5f}, {0, -30}, {780, 120},
               TextAnchor::MiddleCenter, ui_style::kMuted);

    // The two buttons are 280 wide with their positions 300 apart, which leaves a gap of 20
    // between them.
    Button* watch = BuildPanelButton(p.window, "WatchButton", "Watch ad", LanguageKey("freeUpgradeWatch"),
                                     Color::RGBA8(67, 160, 71), {0.5f, 0}, {150, 40}, {280, 90});
    AddLoadingSpinner(watch);
    OnTap(watch, c, [](OwnShopFreeUpgradeController& self) { self.Watch(); });
    c->WatchButton = watch;
    Button* close = BuildPanelButton(p.window, "CloseButton", "Close", LanguageKey("panelClose"),
                                     Color::RGBA8(96, 125, 139), {0.5f, 0}, {-150, 40}, {280, 90});
    OnTap(close, c, [](OwnShopFreeUpgradeController& self) { self.Close(); });
    return p.root;
}

} // namespace

void OwnShopFreeUpgradeController::Start() {
    RayCastController::DisableRayCasts(gameObject());
}

void OwnShopFreeUpgradeController::Watch() {
    // A tap while an ad's result is awaited, or once the panel is closing, starts no further ad.
    if (watching_ || closing_) return;
    watching_ = true;
    if (Button* b = WatchButton.get())
        if (auto* loading = b->GetComponent<ButtonLoading>()) loading->StartLoading();
    // The callback captures a Ref instead of this because the result can arrive after the panel is
    // gone; get() then gives null.
    Ref<OwnShopFreeUpgradeController> self(this);
    AdsController::Show(Ref<Object>(this), [self](AdsResultType result) {
        OwnShopFreeUpgradeController* panel = self.get();
        // Since watching_ is cleared right after this test, a second result for the same ad does
        // nothing. Close leaves watching_ alone, so a reward that comes in while the panel is
        // hiding still runs the action.
        if (!panel || !panel->watching_) return; // the close after a reward
        panel->watching_ = false;
        if (Button* b = panel->WatchButton.get())
            if (auto* loading = b->GetComponent<ButtonLoading>()) loading->StopLoading();
        if (result != AdsResultType::Completed) return;
        // The local copy keeps the callable alive during the call, even if the action replaces
        // onComplete or the panel goes away.
        std::function<void()> action = panel->onComplete;
        panel->Close();
        if (action)
            action();
        else
            engine::Log::Write("[FREE UPGRADE] No action after the ad");
    });
}

void OwnShopFreeUpgradeController::Close() {
    if (closing_) return;
    closing_ = true;
    // Gives back what Start took, with the same object; the closing_ test above keeps this to one
    // call per panel.
    RayCastController::EnableRayCasts(gameObject());
    HidePanel(gameObject(), kHideClip);
}

OwnShopFreeUpgradeController* OwnShopFreeUpgradeController::Open(std::function<void()> action) {
    GameObject* canvas = Engine::Current().Find("Canvas");
    if (!canvas) return nullptr;
    GameObject* copy = PrefabsController::InstantiatePrefab(PrefabsController::Get(kTemplate), canvas, false);
    auto* panel = copy ? copy->GetComponent<OwnShopFreeUpgradeController>() : nullptr;
    if (panel) panel->OnComplete(std::move(action));
    return panel;
}

void OwnShopFreeUpgradeController::RegisterTemplates(engine::Engine& e) {
    RegisterPanelClips(AnimationSystem::Of(e).clips(), kTemplate);
    PrefabsController::Register(e, kTemplate, BuildPanel);
}

} // namespace pcw
