/*
 * Lets a buyer purchase the shop's listings at intervals for as long as its object lives. Start
 * makes sure that one buyer remains and starts BuyerLoop, which calls TryToSell; that draws a
 * listing and hands it to Purchase, which runs the sale command and, on success, shows the
 * notification and runs the registered action. The action sits in a BuyerHook held by the game
 * session, not by the buyer, so the static functions reach it without an instance.
 */
#include "economy/OwnShopProcessController.h"

#include "core/EditorHelper.h"
#include "core/GameSession.h"
#include "core/RandomHelper.h"
#include "economy/OwnShopSaleCommand.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/anim/Animation.h"
#include "engine/ui/UIBuilder.h"
#include "player/DataBaseController.h"
#include "player/User.h"
#include "shell/EditorHelperActions.h"
#include "shell/LanguageTranslator.h"
#include "shell/Notifications.h"
#include "shell/PrefabsController.h"
#include "shell/RunCommand.h"

namespace pcw {
namespace {

using namespace engine;

// The run's hook (the session's, one per player).
struct BuyerHook {
    std::function<void()> onPurchase;
    Ref<Object> owner;
    // Tells a hook registered without an owner from one whose owner has gone, as the owner
    // reference is empty in both cases.
    bool owned = false;
};

BuyerHook& Hook() {
    return GameSession::Current().Part<BuyerHook>();
}

GameObject* BuildNotification(GameObject* parent) {
    GameObject* toast = CreateUIObject(OwnShopProcessController::kNotificationTemplate, parent);
    RectTransform::Of(toast)->Place({0.5f, 1}, {0.5f, 1}, {0, -40}, {760, 110});
    // The toast lies over the screen, so it must let taps through to whatever is beneath it.
    toast->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    Image* background = AddImage(toast, Color::RGBA8(0, 137, 123));
    background->cornerRadius = 20;
    background->raycastTarget = false;
    Text* label = CreateText(toast, "Text", "A PC of your shop was sold!", 34, TextAnchor::MiddleCenter,
                             ui_style::kTextLight);
    label->bold = true;
    label->raycastTarget = false;
    RectTransform::Of(label->gameObject())->Stretch(24, 8, 24, 8);
    AddTranslator(label, LanguageKey("notificationOwnShopPurchase"));
    toast->AddComponent<EditorHelperActions>(); // DestroyMySelf at the clip's end
    toast->AddComponent<engine::Animation>()->clip = Notifications::kToastClip;
    return toast;
}

} // namespace

void OwnShopProcessController::Start() {
    if (gameObject()->pendingDestroy()) return; // a second kept buyer, already on its way out
    // This one and the buyer kept from before: the new one goes.
    if (Engine::Current().FindAllWithTag(kTag).size() >= 2) {
        // The search counts this object too, since Create tags it: a lone buyer finds 1, a second
        // one finds 2.
        engine::Destroy(gameObject());
        return;
    }
    StartRoutine(BuyerLoop());
}

Routine OwnShopProcessController::BuyerLoop() {
    // With the default delay the attempts come about 5, 25, 45 seconds after the start and so on.
    co_await WaitSeconds(kFirstAttemptSeconds);
    for (;;) {
        TryToSell();
        co_await WaitSeconds(RequestTimeDelay);
    }
}

bool OwnShopProcessController::TryToSell() {
    const User* user = DataBaseController::localUser();
    // Without a player or a shop the attempt just fails and the loop goes on, so a shop opened
    // later is found at the next attempt.
    if (!user || !user->ownShop) return false;
    const std::vector<PCLot>& lots = user->ownShop->pcLots;
    const std::optional<size_t> index = EditorHelper::SelectRandomIndex(lots.size());
    if (!index) return false;
    // A copy, because the sale erases the listing from pcLots and would leave a reference
    // dangling.
    const PCLot lot = lots[*index];
    if (!RandomHelper::RandomByProbability(lot.GetLotAffordability())) return false;
    return Purchase(lot).done();
}

void OwnShopProcessController::OnSuccessPurchase(std::function<void()> onPurchase) {
    // With owned false the hook is not dropped for its empty owner and stays until it is replaced.
    Hook() = BuyerHook{std::move(onPurchase), {}, false};
}

void OwnShopProcessController::OnSuccessPurchase(Ref<Object> owner, std::function<void()> onPurchase) {
    Hook() = BuyerHook{std::move(onPurchase), std::move(owner), true};
}

CommandResult OwnShopProcessController::Purchase(const PCLot& lot) {
    // Only the hash goes in: the command looks the listing up again, so the price paid is the
    // current one and not the copy's.
    OwnShopSaleCommand command(lot.obj.hwHash);
    CommandResult result = RunCommand(command);
    if (!result.done()) return result;
    engine::Log::Write("[OWN SHOP] A listed PC was sold");
    if (GameObject* canvas = Engine::Current().Find("Canvas"))
        PrefabsController::InstantiatePrefab(PrefabsController::Get(kNotificationTemplate), canvas, false);
    BuyerHook& hook = Hook();
    // A hook whose owner has gone is dropped here, at the next sale, before its action could run
    // on a closed screen.
    if (hook.owned && !hook.owner) hook = BuyerHook{};
    if (hook.onPurchase) {
        std::function<void()> action = hook.onPurchase; // the action may replace the hook
        action();
    }
    return result;
}

GameObject* OwnShopProcessController::Create() {
    GameObject* object = GameObject::Create(kObjectName, nullptr);
    object->tag = kTag;
    object->AddComponent<KeepAcrossScenes>();
    object->AddComponent<OwnShopProcessController>();
    return object;
}

void OwnShopProcessController::RegisterTemplates(engine::Engine& e) {
    PrefabsController::Register(e, kNotificationTemplate, BuildNotification);
}

} // namespace pcw
