#pragma once
// The own shop's buyer: one object for the whole run, kept across scene loads, that now and then
// looks at one listing and buys it with the listing's chance (PCLot::GetLotAffordability). It sells
// only while the game runs. A second buyer (a scene built again) removes itself when it starts.
#include <functional>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "player/Command.h"

namespace engine {
class Engine;
}

namespace pcw {

struct PCLot;

class OwnShopProcessController : public engine::Behaviour {
public:
    static constexpr const char* kObjectName = "OwnShopProcess";
    static constexpr const char* kTag = "OwnShopProcess";
    static constexpr const char* kNotificationTemplate = "OwnShopPurchaseNotification";
    static constexpr double kFirstAttemptSeconds = 5;

    // Scene data: seconds between two attempts after the first.
    float RequestTimeDelay = 20;

    void Start() override;
    engine::Routine BuyerLoop();
    // One attempt: a listing drawn at random, sold when a draw falls below its chance. True on a sale.
    static bool TryToSell();

    // The action run after each sale, replacing any earlier one; null clears it. With an owner it is
    // dropped when the owner goes (the own shop screen's refresh must not outlive the screen).
    static void OnSuccessPurchase(std::function<void()> onPurchase);
    static void OnSuccessPurchase(engine::Ref<engine::Object> owner, std::function<void()> onPurchase);

    // Sells the listing of that PC: pays its price, removes it, saves, shows the notification under
    // "Canvas" when the scene has one, then runs the registered action.
    static CommandResult Purchase(const PCLot& lot);

    // The buyer's object, a root kept across scene loads; made in every build of a scene that hosts it.
    static engine::GameObject* Create();
    static void RegisterTemplates(engine::Engine& engine);
};

} // namespace pcw
