/*
 * Runs the arrival of orders: a routine waits, checks the record and the switch, and lets AddOrder
 * generate an order, put it through AddOrderCommand and hand a copy to the current announcement.
 * The announcement and the switch live in the game session, not in the service object, so other
 * code reaches them through static calls. The default announcement builds a toast from a template
 * and a clip, which RegisterTemplates must have registered before. A tap on the toast leads to the
 * orders panel.
 */
#include "economy/OrderSystemController.h"

#include "core/GameSession.h"
#include "core/Random.h"
#include "economy/OrderCommands.h"
#include "economy/OrderTexts.h"
#include "economy/Orders.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/anim/Animation.h"
#include "engine/ui/UIBuilder.h"
#include "player/DataBaseController.h"
#include "player/User.h"
#include "room/MainController.h"
#include "shell/EditorHelperActions.h"
#include "shell/LanguageTranslator.h"
#include "shell/ModalPanel.h"
#include "shell/PrefabsController.h"
#include "shell/RunCommand.h"

namespace pcw {
namespace {

using namespace engine;

// Held by the session rather than by the service, so both values can be read and set while no
// service object exists.
struct ArrivalRun {
    OrderSystemController::Announcement onOrderCome;
    bool OrderComingEnabled = true;
};

ArrivalRun& Run() {
    return GameSession::Current().Part<ArrivalRun>();
}

// Taps on the toast open the orders panel; in another scene the main room opens it when it starts.
class OrderToast : public Behaviour {
public:
    bool inMainRoom = false;

    void Open() {
        if (inMainRoom) {
            if (MainController* room = MainController::Find())
                room->OpenMainMenuEntry(MainController::kOrdersEntry);
        } else {
            // Set before the load, because the main room reads the flag when it starts.
            MainController::OpenOrdersPanelOnStart() = true;
            Engine::Current().LoadScene(MainController::kBuildIndex);
        }
        Destroy(gameObject());
    }
};

// ShowToast finds the children by the names Avatar, UserName and ShortDescription; if one is
// renamed here, that part of the toast stays unfilled.
GameObject* BuildToast(GameObject* parent) {
    GameObject* toast = CreateUIObject(OrderSystemController::kToastTemplate, parent);
    RectTransform::Of(toast)->Place({0.5f, 1}, {0.5f, 1}, {0, -176}, {760, 140});
    toast->AddComponent<CanvasGroup>();
    Button* button = toast->AddComponent<Button>();
    Image* background = AddImage(toast, Color::RGBA8(255, 255, 255));
    background->cornerRadius = 22;
    button->targetGraphic = background;
    GameObject* stripe = CreateUIObject("Accent", toast);
    RectTransform::Of(stripe)->Place({0, 0.5f}, {0, 0.5f}, {10, 0}, {8, 96});
    AddImage(stripe, ui_style::kAccent)->cornerRadius = 4;
    GameObject* avatar = CreateUIObject("Avatar", toast);
    RectTransform::Of(avatar)->Place({0, 0.5f}, {0, 0.5f}, {30, 0}, {104, 104});
    // Not a raycast target, so a tap here lands on the button's background.
    AddImage(avatar, Color::RGBA8(255, 255, 255))->raycastTarget = false;
    Text* name = CreateText(toast, "UserName", "", 34, TextAnchor::MiddleLeft);
    name->bold = true;
    name->raycastTarget = false;
    RectTransform::Of(name->gameObject())->Place({0, 1}, {0, 1}, {156, -16}, {420, 50});
    Text* kind = CreateText(toast, "ShortDescription", "", 26, TextAnchor::MiddleLeft, ui_style::kMuted);
    kind->raycastTarget = false;
    RectTransform::Of(kind->gameObject())->Place({0, 0}, {0, 0}, {156, 22}, {420, 44});
    Text* open =
        CreateText(toast, "OpenHint", "New order", 24, TextAnchor::MiddleCenter, ui_style::kTextLight);
    open->bold = true;
    open->raycastTarget = false;
    GameObject* badge = CreateUIObject("Badge", toast);
    RectTransform::Of(badge)->Place({1, 0.5f}, {1, 0.5f}, {-24, 0}, {150, 56});
    Image* badgeImage = AddImage(badge, Color::RGBA8(67, 160, 71));
    badgeImage->cornerRadius = 28;
    badgeImage->raycastTarget = false;
    // Moved into the badge before it is stretched, so that the hint fills the badge and not the
    // whole toast.
    open->gameObject()->SetParent(badge);
    RectTransform::Of(open->gameObject())->Stretch();
    AddTranslator(open, "orderToastNew");
    toast->AddComponent<EditorHelperActions>(); // DestroyMySelf at the clip's end
    toast->AddComponent<Animation>()->clip = OrderSystemController::kToastClip;
    auto* tap = toast->AddComponent<OrderToast>();
    OnTap(button, tap, [](OrderToast& self) { self.Open(); });
    return toast;
}

AnimationClip ToastClip() {
    const float t = OrderSystemController::kToastSeconds;
    AnimationClip clip;
    clip.name = OrderSystemController::kToastClip;
    clip.length = t;
    // With kToastSeconds at 6, the alpha rises until 0.3 s, holds until 5.6 s and is back at 0 at
    // 6 s, when the event removes the toast. A length under 0.7 s would put these keys out of
    // order.
    clip.Add(AnimProperty::Alpha, {{0, {0, 0, 0}}, {0.3f, {1, 0, 0}}, {t - 0.4f, {1, 0, 0}}, {t, {0, 0, 0}}});
    clip.Add(AnimProperty::Scale, {{0, {0.9f, 0.9f, 1}, Interpolation::Smooth}, {0.3f, {1, 1, 1}}});
    clip.AddEvent(t, "DestroyMySelf");
    return clip;
}

} // namespace

OrderSystemController::Announcement& OrderSystemController::onOrderCome() {
    return Run().onOrderCome;
}

bool& OrderSystemController::OrderComingEnabled() {
    return Run().OrderComingEnabled;
}

void OrderSystemController::SetDefaultEvent() {
    OnOrderCome([](const Order& order) { ShowToast(order); });
}

bool OrderSystemController::AddOrder() {
    std::optional<Order> order = GenerateOrder();
    if (!order) return false;
    // The original is moved into the command, so the announcement and the log need a copy of their
    // own.
    const Order added = *order;
    if (!RunCommand(AddOrderCommand(std::move(*order))).done()) return false;
    engine::Log::Write("[ORDERS] a customer arrived: " + added.orderHash);
    // The function is copied out before the call, so an announcement that sets a new one while it
    // runs does not destroy itself.
    if (Announcement announce = onOrderCome()) announce(added);
    return true;
}

engine::Routine OrderSystemController::OrdersReloader() {
    for (;;) {
        User* user = DataBaseController::localUser();
        // The wait depends on the record as it is before waiting: 30 s with no order open,
        // otherwise 90 to 240 s. Changes during the wait do not shorten it.
        const bool none = !user || !user->orders || user->orders->orders.empty();
        const float wait =
            none ? firstOrderInterval : Random::Shared().Float(minOrderInterval, maxOrderInterval);
        co_await engine::WaitSeconds(wait);
        // Read again, since the record may have changed while the routine was suspended.
        user = DataBaseController::localUser();
        // When the list is full or arrivals are off, this turn is dropped and a new wait begins;
        // missed arrivals do not pile up.
        if (user && user->orders &&
            static_cast<int>(user->orders->orders.size()) < user->orders->concurrentOrdersLimit &&
            OrderComingEnabled())
            AddOrder();
    }
}

void OrderSystemController::Start() {
    Engine& e = Engine::Current();
    GameObject* mine = gameObject()->root();
    int live = 0;
    // The count includes this object, so more than 1 means that another service is live. Objects
    // about to be destroyed do not count, or a departing service would make its successor remove
    // itself.
    for (GameObject* o : e.FindAllWithTag(kTag))
        if (!o->pendingDestroy()) ++live;
    if (live > 1) {
        // Leaves before the routine starts, so a second service does not add a second stream of
        // orders.
        Destroy(mine);
        return;
    }
    e.KeepAcrossScenes(mine);
    started_ = true;
    StartRoutine(OrdersReloader());
    // Replaces an announcement set before Start, so a panel that wants its own has to set it
    // afterwards.
    SetDefaultEvent();
}

OrderSystemController* OrderSystemController::Find() {
    for (GameObject* o : Engine::Current().FindAllWithTag(kTag))
        if (auto* service = o->GetComponent<OrderSystemController>(); service && !o->pendingDestroy())
            return service;
    return nullptr;
}

OrderSystemController* OrderSystemController::Ensure() {
    if (OrderSystemController* service = Find()) return service;
    GameObject* o = GameObject::Create(kObjectName);
    // Find and Start search by this tag; without it Ensure would make another service on each
    // call.
    o->tag = kTag;
    return o->AddComponent<OrderSystemController>();
}

engine::GameObject* OrderSystemController::ShowToast(const Order& order) {
    Engine& e = Engine::Current();
    GameObject* toast =
        PrefabsController::InstantiatePrefab(PrefabsController::Get(kToastTemplate), e.Find("Canvas"), false);
    if (!toast) return nullptr;
    // Each child is tested by itself, so a template that lacks one still gives a toast with the
    // others filled.
    if (auto* avatar = toast->Find("Avatar"))
        if (auto* image = avatar->GetComponent<Image>())
            image->SetSprite("Sprites/Avatars/" + std::to_string(order.customerAvatarID));
    if (auto* name = toast->Find("UserName"))
        if (auto* text = name->GetComponent<Text>()) text->text = order.customerName;
    if (auto* kind = toast->Find("ShortDescription"))
        if (auto* text = kind->GetComponent<Text>())
            text->text = OrderTexts::Build().ShortDescription(order.orderType);
    if (auto* tap = toast->GetComponent<OrderToast>())
        tap->inMainRoom = e.activeScene().buildIndex() == MainController::kBuildIndex;
    return toast;
}

void OrderSystemController::RegisterTemplates(engine::Engine& engine) {
    AnimationSystem::Of(engine).clips().Register(ToastClip());
    PrefabsController::Register(engine, kToastTemplate, BuildToast);
}

} // namespace pcw
