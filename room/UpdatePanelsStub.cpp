/*
 * Builds two simple modal panels from one template function and runs a caller's action when their
 * button is tapped. Each controller switches ray casts off in Start and back on when it closes,
 * passing its own object both times. Registration gives way to a template already present under
 * the same name, so it must come after any that should win.
 */
#include "room/UpdatePanelsStub.h"

#include <string>

#include "engine/Engine.h"
#include "engine/anim/Animation.h"
#include "engine/ui/UIBuilder.h"
#include "shell/EditorHelperActions.h"
#include "shell/PrefabsController.h"
#include "shell/RayCastController.h"

namespace pcw {
namespace {

using namespace engine;

// The panel is destroyed at once when it has no Animation or the clip does not play; otherwise the
// closing is left to the clip.
void Hide(GameObject* panel, const char* clip) {
    if (auto* a = panel->GetComponent<engine::Animation>(); a && a->Play(clip)) return;
    Destroy(panel);
}

// A shaded modal with a window: a title, a line of text and one button.
template <class Controller>
GameObject* BuildPanel(GameObject* parent, const char* name, const std::string& title,
                       const std::string& body, const char* buttonName, const std::string& buttonLabel,
                       void (Controller::*action)()) {
    GameObject* panel = CreateUIObject(name, parent);
    RectTransform::Of(panel)->Stretch();
    AddImage(panel, ui_style::kShade)->cornerRadius = 0;
    panel->AddComponent<Modal>();
    panel->AddComponent<CanvasGroup>();
    panel->AddComponent<EditorHelperActions>();
    auto* anim = panel->AddComponent<engine::Animation>();
    // The clip name comes from the panel name, so "UpdateBonusPanel" plays "UpdateBonusPanelShow".
    // RegisterPanelClips must be called with the same name.
    anim->clip = std::string(name) + "Show";
    auto* controller = panel->AddComponent<Controller>();

    GameObject* window = CreateUIObject("Window", panel);
    RectTransform::Of(window)->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {760, 420});
    AddImage(window, ui_style::kPanel)->cornerRadius = 18;
    Text* t = CreateText(window, "Title", "<b>" + title + "</b>", 40);
    RectTransform::Of(t->gameObject())->Place({0.5f, 1}, {0.5f, 1}, {0, -30}, {680, 60});
    Text* b = CreateText(window, "Description", body, 28);
    RectTransform::Of(b->gameObject())->Stretch(40, 130, 40, 100);
    Button* button = CreateButton(window, buttonName, buttonLabel);
    RectTransform::Of(button->gameObject())->Place({0.5f, 0}, {0.5f, 0}, {0, 36}, {320, 80});
    // The controller is the listener's owner, and the lambda checks its Ref before calling the
    // member function, so a tap never reaches a destroyed controller.
    Ref<Controller> ref(controller);
    button->onClick.AddListener(controller, [ref, action] {
        if (Controller* c = ref.get()) (c->*action)();
    });
    return panel;
}

} // namespace

void UpdateDescriptionController::Start() {
    RayCastController::DisableRayCasts(gameObject());
}

void UpdateDescriptionController::Close() {
    // The flag lets one close through. A second tap while the hide clip plays would otherwise
    // switch ray casts on again and run the action twice.
    if (closed_) return;
    closed_ = true;
    Hide(gameObject(), "UpdateDescriptionPanelHide");
    RayCastController::EnableRayCasts(gameObject());
    // The action is copied before the call, so it stays alive even if it sets a new onClose or
    // destroys this panel. An empty one is skipped.
    if (auto action = onClose) action();
}

void UpdateBonusController::Start() {
    RayCastController::DisableRayCasts(gameObject());
}

// Same order as UpdateDescriptionController::Close: latch, hide, ray casts on, then the action.
// The action therefore finds taps already enabled and may open a panel that disables them again.
void UpdateBonusController::Collect() {
    if (closed_) return;
    closed_ = true;
    Hide(gameObject(), "UpdateBonusPanelHide");
    RayCastController::EnableRayCasts(gameObject());
    if (auto action = onCollect) action();
}

void RegisterUpdatePanelStubs(engine::Engine& e) {
    AnimationClips& clips = AnimationSystem::Of(e).clips();
    // The template name and the clip name differ for this panel: the template ends in "Prefab",
    // the clips do not.
    if (!e.templates().Has(UpdateDescriptionController::kTemplate)) {
        RegisterPanelClips(clips, "UpdateDescriptionPanel");
        PrefabsController::Register(e, UpdateDescriptionController::kTemplate, [](GameObject* parent) {
            return BuildPanel<UpdateDescriptionController>(parent, "UpdateDescriptionPanel", "What's new",
                                                           "Thanks for playing this version!", "CloseButton",
                                                           "OK", &UpdateDescriptionController::Close);
        });
    }
    if (!e.templates().Has(UpdateBonusController::kTemplate)) {
        RegisterPanelClips(clips, "UpdateBonusPanel");
        PrefabsController::Register(e, UpdateBonusController::kTemplate, [](GameObject* parent) {
            return BuildPanel<UpdateBonusController>(parent, "UpdateBonusPanel", "Update bonus",
                                                     "A gift for updating the game.", "CollectButton",
                                                     "Collect", &UpdateBonusController::Collect);
        });
    }
}

} // namespace pcw
