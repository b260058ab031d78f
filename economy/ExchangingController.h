#pragma once
// The exchange panel (registry template "ExchangingPanel"), opened from the main menu: one line turns
// dollars into bitcoin, the other bitcoin into dollars, each at its fixed rate. The output shows what
// the typed amount (clamped to the balance) buys; the exchange runs ExchangeCommand (economy/Exchange.h).
#include "economy/Exchange.h"
#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"

namespace engine {
class Engine;
}

namespace pcw {

class ExchangingController : public engine::Behaviour {
public:
    static constexpr const char* kTemplate = "ExchangingPanel";
    static constexpr const char* kHideClip = "ExchangingPanelHide";
    static constexpr const char* kEntry = "ExchangeButton";

    ExchangeRates rates;

    engine::Ref<engine::InputField> USDToBTC_USD;
    engine::Ref<engine::InputField> USDToBTC_BTC;
    engine::Ref<engine::InputField> BTCToUSD_BTC;
    engine::Ref<engine::InputField> BTCToUSD_USD;
    engine::Ref<engine::Text> USDToBTC_BTC_PlaceHolder;
    engine::Ref<engine::Text> BTCToUSD_USD_PlaceHolder;
    engine::Ref<engine::Button> USDToBTC_ExchangeButton;
    engine::Ref<engine::Button> BTCToUSD_ExchangeButton;
    engine::Ref<engine::Text> USDBalance;
    engine::Ref<engine::Text> BTCBalance;
    engine::Ref<engine::Text> ExchangeRate_USDToBTC;
    engine::Ref<engine::Text> ExchangeRate_BTCToUSD;

    void Start() override;
    void OnValueChanged();
    void OnEndEdit();
    void ExchangeUSDToBTC() { Exchange(ExchangeDirection::USDToBTC); }
    void ExchangeBTCToUSD() { Exchange(ExchangeDirection::BTCToUSD); }
    void Close();

    static void RegisterTemplates(engine::Engine& engine);

private:
    void Exchange(ExchangeDirection direction);
    void ShowBalances();
    bool closing_ = false;
};

} // namespace pcw
