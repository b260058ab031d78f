/*
 * Shows short shop messages as banners that fade in, wait and fade out. RegisterTemplates stores
 * the clip and a builder for each toast, and the public calls later copy the matching template
 * under the canvas. From then on the toast's Animation drives it, and the event at the clip's end
 * removes it through EditorHelperActions.
 */
#include "shell/Notifications.h"

#include "engine/Engine.h"
#include "engine/anim/Animation.h"
#include "engine/ui/UIBuilder.h"
#include "shell/EditorHelperActions.h"
#include "shell/LanguageTranslator.h"
#include "shell/PrefabsController.h"

namespace pcw {
namespace {

using namespace engine;

// A missing template arrives as null, which InstantiatePrefab logs, so the caller goes on without
// a toast.
void ShowToast(const Prefab* prefab) {
    PrefabsController::InstantiatePrefab(prefab, Engine::Current().Find("Canvas"), false);
}

// A banner at the top of the screen that takes no taps.
GameObject* BuildToast(GameObject* parent, const char* name, Color color, const std::string& text,
                       const std::string& key) {
    GameObject* toast = CreateUIObject(name, parent);
    RectTransform::Of(toast)->Place({0.5f, 1}, {0.5f, 1}, {0, -40}, {760, 110});
    toast->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    Image* background = AddImage(toast, color);
    background->cornerRadius = 20;
    background->raycastTarget = false;
    Text* label = CreateText(toast, "Text", text, 34, TextAnchor::MiddleCenter, ui_style::kTextLight);
    label->bold = true;
    label->raycastTarget = false;
    RectTransform::Of(label->gameObject())->Stretch(24, 8, 24, 8);
    AddTranslator(label, key);
    toast->AddComponent<EditorHelperActions>(); // DestroyMySelf at the clip's end
    auto* anim = toast->AddComponent<engine::Animation>();
    anim->clip = Notifications::kToastClip;
    return toast;
}

AnimationClip ToastClip() {
    const float t = Notifications::kToastSeconds;
    AnimationClip clip;
    clip.name = Notifications::kToastClip;
    clip.length = t;
    // Alpha is the first number of each key. With 2.5 seconds it rises to 1 by 0.25, holds until
    // 2.2 and is back at 0 at 2.5. kToastSeconds must stay above 0.55, or the third key would come
    // before the second.
    clip.Add(AnimProperty::Alpha,
             {{0, {0, 0, 0}}, {0.25f, {1, 0, 0}}, {t - 0.3f, {1, 0, 0}}, {t, {0, 0, 0}}});
    clip.Add(AnimProperty::Scale, {{0, {0.9f, 0.9f, 1}, Interpolation::Smooth}, {0.25f, {1, 1, 1}}});
    // Fires at the time of the last alpha key, when the toast has already faded out. Without it,
    // faded toasts would pile up under the canvas.
    clip.AddEvent(t, "DestroyMySelf");
    return clip;
}

} // namespace

void Notifications::SuccessPurchase() {
    ShowToast(PrefabsController::successPurchaseNotification());
}
void Notifications::NoMoney() {
    ShowToast(PrefabsController::noMoneyNotification());
}
void Notifications::ShopRestored() {
    ShowToast(PrefabsController::shopRestoredNotification());
}

// Has to run before CreatePrefabsController, whose fill takes just the names registered by then.
// The name given to Register is the key of the entry, so it must match the one used for the
// lookup.
void Notifications::RegisterTemplates(Engine& engine) {
    AnimationSystem::Of(engine).clips().Register(ToastClip());
    PrefabsController::Register(engine, "SuccessPurchaseNotification", [](GameObject* parent) {
        return BuildToast(parent, "SuccessPurchaseNotification", Color::RGBA8(67, 160, 71),
                          "Purchase complete!", LanguageKey("notificationSuccessPurchase"));
    });
    PrefabsController::Register(engine, "NoMoneyNotification", [](GameObject* parent) {
        return BuildToast(parent, "NoMoneyNotification", Color::RGBA8(211, 47, 47), "Not enough money!",
                          LanguageKey("notificationNoMoney"));
    });
    PrefabsController::Register(engine, "ShopRestoredNotification", [](GameObject* parent) {
        return BuildToast(parent, "ShopRestoredNotification", Color::RGBA8(58, 123, 213),
                          "The shop is restocked!", LanguageKey("notificationShopRestored"));
    });
}

} // namespace pcw
