/*
 * Offers a free farm upgrade in return for a watched ad. Open copies the registered panel under
 * the canvas and stores the caller's action in it; a tap on the watch button starts the ad, and a
 * completed result closes the panel and runs the action. One flag covers the time an ad is
 * running, another the time from the first close onwards. RegisterTemplates has to run before Open
 * can find the panel.
 */
#include "economy/MiningFarmFreeUpgrade.h"

#include "engine/Engine.h"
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

const Color kAdColor = Color::RGBA8(67, 160, 71);

GameObject* BuildPanel(GameObject* parent) {
    ModalPanel p = BuildModalPanel(parent, MiningFarmFreeUpgradeController::kTemplate, {820, 520},
                                   "Free upgrade", LanguageKey("farmFreeUpgradeTitle"));
    auto* c = p.root->AddComponent<MiningFarmFreeUpgradeController>();
    BuildLabel(p.window, "Text", "Not enough reputation. Watch an ad to upgrade the farm for free.",
               LanguageKey("farmFreeUpgradeText"), 30, {0.5f, 0.5f}, {0, 30}, {700, 150},
               TextAnchor::MiddleCenter, ui_style::kMuted);
    Button* watch =
        BuildLoadingButton(p.window, "WatchButton", "Watch ad", LanguageKey("farmFreeUpgradeWatch"), kAdColor,
                           {0.5f, 0}, {0, 50}, {360, 96});
    OnTap(watch, c, [](MiningFarmFreeUpgradeController& self) { self.Watch(); });
    c->WatchButton = watch;
    Button* close = BuildPanelButton(p.window, "CloseButton", "\xC3\x97", "", Color::RGBA8(96, 125, 139),
                                     {1, 1}, {-60, -60}, {72, 72});
    OnTap(close, c, [](MiningFarmFreeUpgradeController& self) { self.Close(); });
    return p.root;
}

} // namespace

Button* BuildLoadingButton(GameObject* parent, const std::string& name, const std::string& label,
                           const std::string& key, Color color, Vec2 anchor, Vec2 position, Vec2 size) {
    Button* b = BuildPanelButton(parent, name, label, key, color, anchor, position, size);
    GameObject* spinner = CreateUIObject("LoadingCircle", b->gameObject());
    // The spinner is half as high as the button and its radius is half its own side, which makes
    // it a disc: a 96 high button gets 48 by 48 with radius 24.
    RectTransform::Of(spinner)->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {size.y * 0.5f, size.y * 0.5f});
    AddImage(spinner, ui_style::kTextLight)->cornerRadius = size.y * 0.25f;
    spinner->SetActive(false);
    b->gameObject()->AddComponent<ButtonLoading>();
    return b;
}

void SetButtonLoading(Button* button, bool loading) {
    if (!button) return;
    // A button without the ButtonLoading component has no spinner to run, so it is just blocked
    // while loading.
    if (auto* l = button->GetComponent<ButtonLoading>()) {
        if (loading)
            l->StartLoading();
        else
            l->StopLoading();
    } else {
        button->interactable = !loading;
    }
}

void MiningFarmFreeUpgradeController::Start() {
    RayCastController::DisableRayCasts(gameObject());
}

void MiningFarmFreeUpgradeController::Watch() {
    if (watching_ || closing_) return;
    watching_ = true;
    SetButtonLoading(WatchButton.get(), true);
    // The ad may outlast the panel, so the callback holds a Ref and checks it instead of keeping
    // this.
    Ref<MiningFarmFreeUpgradeController> self(this);
    AdsController::Show(this, [self](AdsResultType result) {
        MiningFarmFreeUpgradeController* c = self.get();
        // The first result clears the flag, so a repeated callback stops here.
        if (!c || !c->watching_) return;
        c->watching_ = false;
        SetButtonLoading(c->WatchButton.get(), false);
        // Any other result leaves the panel as it is, with the button ready for another try.
        if (result != AdsResultType::Completed) return;
        // Copied out first, so the call after Close does not depend on the panel's field. If the
        // panel is already closing but still exists, Close returns at once and the action still
        // runs.
        std::function<void()> action = c->onComplete;
        c->Close();
        if (action) action();
    });
}

void MiningFarmFreeUpgradeController::Close() {
    // Start's raycast block is lifted once, however many taps arrive while the panel hides.
    if (closing_) return;
    closing_ = true;
    RayCastController::EnableRayCasts(gameObject());
    HidePanel(gameObject(), kHideClip);
}

MiningFarmFreeUpgradeController* MiningFarmFreeUpgradeController::Open(std::function<void()> action) {
    GameObject* canvas = Engine::Current().Find("Canvas");
    GameObject* copy = PrefabsController::InstantiatePrefab(PrefabsController::Get(kTemplate), canvas, false);
    auto* panel = copy ? copy->GetComponent<MiningFarmFreeUpgradeController>() : nullptr;
    if (panel) panel->OnComplete(std::move(action));
    return panel;
}

void MiningFarmFreeUpgradeController::RegisterTemplates(engine::Engine& e) {
    RegisterPanelClips(AnimationSystem::Of(e).clips(), kTemplate);
    PrefabsController::Register(e, kTemplate, BuildPanel);
}

} // namespace pcw
