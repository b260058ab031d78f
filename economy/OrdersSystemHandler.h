#pragma once
// The orders panel (registry template "OrdersPanel"), opened from the main menu or an arrival toast:
// the open orders as customers, one order with its requirements, reward and decline penalty, and
// the actions Accept (a customer's PC comes into the room), Verify (deliver a PC and be paid) and
// Decline (at a reputation cost). One panel at a time. Every action finds its order by orderHash and
// runs a command (economy/OrderCommands.h); the panel keeps copies, never pointers into the record.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/PC.h"
#include "economy/OrderTexts.h"
#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "player/OrdersSystem.h"

namespace engine {
class Engine;
}

namespace pcw {

class OrdersSystemHandler : public engine::Behaviour {
public:
    static constexpr const char* kTemplate = "OrdersPanel";
    static constexpr const char* kHideClip = "OrdersPanelHide";
    static constexpr float kBonusLimitUSD = 500.0f;
    static constexpr float kRatingDelay = 6.0f;

    // ---- widgets, set by the template builder ----
    engine::Ref<engine::GameObject> CustomersList;
    engine::Ref<engine::GameObject> MainOrderPanel;
    engine::Ref<engine::GameObject> NoOrdersPanel;
    engine::Ref<engine::GameObject> CustomersContent;
    engine::Ref<engine::Image> Avatar;
    engine::Ref<engine::Text> UserName;
    engine::Ref<engine::Text> ShortDescription;
    engine::Ref<engine::Text> Description;
    engine::Ref<engine::Text> RewardUSDValue;
    engine::Ref<engine::Text> RewardEXPValue;
    engine::Ref<engine::Text> RewardREPValue;
    engine::Ref<engine::Text> PenaltyValue;
    engine::Ref<engine::Button> PCPreview;
    engine::Ref<engine::Image> PCPreviewIcon;
    engine::Ref<engine::Image> PCPreviewColorIndicator;
    engine::Ref<engine::GameObject> PCPreviewSelectButton;
    engine::Ref<engine::GameObject> PCSelectScrollView;
    engine::Ref<engine::GameObject> PCSelectContent;
    engine::Ref<engine::GameObject> RequirementsText;
    engine::Ref<engine::GameObject> RequirementsPanel;
    engine::Ref<engine::Button> DeclineButton;
    engine::Ref<engine::Button> AcceptButton;
    engine::Ref<engine::Button> VerifyButton;
    engine::Ref<engine::Button> SelectButton;

    // ---- working state: copies, found again by hash ----
    std::optional<Order> activeOrder;
    std::optional<PC> activePC;
    std::vector<engine::Ref<engine::Button>> Customers;
    std::vector<engine::Ref<engine::Button>> PCSelectionButtons;

    // Run at the end of every opening (the tutorial follows the panel); empty: none.
    static std::function<void()>& onOpen();
    static void OnOpen(std::function<void()> action) { onOpen() = std::move(action); }

    void Start() override;
    // The whole opening again: texts, the list, the first order selected.
    void Open();
    void GenerateCustomersList();
    void SelectCustomer(const std::string& orderHash);
    void OpenOrder(const Order& order);
    void GenerateMainOrderPanel();
    void OpenPCSelectionPanel();
    void SelectPC(const std::string& pcHash);
    void AcceptOrder();
    void VerifyOrder();
    void DeclineOrder();
    void Close();
    bool closing() const { return closing_; }

    // Opens the panel under "Canvas" unless one is open; the open one otherwise.
    static OrdersSystemHandler* Create();
    static OrdersSystemHandler* FindOpen();
    static void RegisterTemplates(engine::Engine& engine);

private:
    void SetActionsInteractable(bool on);
    void AfterVerified(const RewardOrder& reward);
    OrderTexts texts_;
    bool closing_ = false;
};

} // namespace pcw
