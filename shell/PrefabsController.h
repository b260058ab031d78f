#pragma once
// The registry of panel and toast templates, on the scene object "Prefabs Controller". A field
// names an engine template; it is filled when the scene is built if that template is
// registered, so a panel that is not built yet yields none. Openers copy a template under a
// parent (as a rule "Canvas") and hand the copy's controller its data.
#include <functional>
#include <string>

#include "engine/GameObject.h"

namespace pcw {

// One template of the registry: the engine template it copies, and what a builder has written
// into it (GenerateHWButtonPrefab and the like), applied to every copy made from now on.
struct Prefab {
    std::string name; // empty: no template
    std::function<void(engine::GameObject&)> fill;
    bool empty() const { return name.empty(); }
};

// field, property: every template of the registry, in field order.
#define PCW_PREFABS(X)                                                                                       \
    X(HWItem, hwItem)                                                                                        \
    X(HWButton, hwButton)                                                                                    \
    X(HWContextMenuPrefab, hwContextMenuPrefab)                                                              \
    X(PrivacyPolicyPrefab, privacyPolicyPrefab)                                                              \
    X(InDevelopmentPanelPrefab, inDevelopmentPanelPrefab)                                                    \
    X(UpdateDescriptionPanelPrefab, updateDescriptionPanelPrefab)                                            \
    X(BuildingExceptionPanel, buildingExceptionPanel)                                                        \
    X(OnlineShopPanel, onlineShopPanel)                                                                      \
    X(OSPanel, osPanel)                                                                                      \
    X(MiningHandlerPanel, miningHandlerPanel)                                                                \
    X(OverviewPanel, overviewPanel)                                                                          \
    X(DisassemblePanel, disassemblePanel)                                                                    \
    X(ExchangingPanel, exchangingPanel)                                                                      \
    X(LevelUpPanel, levelUpPanel)                                                                            \
    X(OrdersPanel, ordersPanel)                                                                              \
    X(SellPCPanel, sellPCPanel)                                                                              \
    X(FortuneWheelPanel, fortuneWheelPanel)                                                                  \
    X(HWSellPanel, hwSellPanel)                                                                              \
    X(BonusPanel, bonusPanel)                                                                                \
    X(SuccessPurchaseNotification, successPurchaseNotification)                                              \
    X(NoMoneyNotification, noMoneyNotification)                                                              \
    X(OwnShopPurchaseNotification, ownShopPurchaseNotification)                                              \
    X(ShopRestoredNotification, shopRestoredNotification)                                                    \
    X(SkillsPanel, skillsPanel)                                                                              \
    X(UpgradeMonitorPanel, upgradeMonitorPanel)                                                              \
    X(SantaGamePanel, santaGamePanel)                                                                        \
    X(UpdateBonusPanel, updateBonusPanel)                                                                    \
    X(InnovationBoxPanel, innovationBoxPanel)                                                                \
    X(RatePanel, ratePanel)                                                                                  \
    X(DarkNetPanel, darkNetPanel)                                                                            \
    X(CoronaGamePanel, coronaGamePanel)

class PrefabsController : public engine::Behaviour {
public:
    static constexpr const char* kObjectName = "Prefabs Controller";

#define PCW_PREFAB_FIELD(field, property) Prefab field;
    PCW_PREFABS(PCW_PREFAB_FIELD)
#undef PCW_PREFAB_FIELD

    // The template of the registry of the active scene, looked up at each call (never a copy);
    // null when the scene has no registry or the template is not built.
#define PCW_PREFAB_PROPERTY(field, property)                                                                 \
    static Prefab* property() {                                                                              \
        return Field(&PrefabsController::field);                                                             \
    }
    PCW_PREFABS(PCW_PREFAB_PROPERTY)
#undef PCW_PREFAB_PROPERTY

    // Switches taps on 3D objects off when asked (held by the copy until it closes or goes),
    // then copies the template under the parent. Returns the copy; null, logged, for none.
    static engine::GameObject* InstantiatePrefab(const Prefab* prefab, engine::GameObject* parent,
                                                 bool disableRaycasts);
    // The in-development panel and the update notes under "Canvas", taps left as they are.
    static void InstantiateInDevelopmentPrefab();
    static void InstantiateUpdateDescriptionPanelPrefab();

    // The registry of the active scene (null when there is none).
    static PrefabsController* Find();
    // Sets each field to the template of its own name when that template is registered.
    void FillFromTemplates();

private:
    static Prefab* Field(Prefab PrefabsController::*field);
};

// The object "Prefabs Controller" with every registered template, under the parent or as a
// root of the current scene.
PrefabsController* CreatePrefabsController(engine::GameObject* parent = nullptr);

} // namespace pcw
