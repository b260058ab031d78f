#pragma once
// The sell panel (registry template "HWSellPanel"): the item's button, its price on the sell button,
// and cancel. Made over the item card on each sell action; the sale itself is the opener's action,
// which finds the item by its hash when the player confirms.
#include <functional>
#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Selectable.h"

namespace engine {
class Engine;
}

namespace pcw {

struct Prefab;

class HWSellController : public engine::Behaviour {
public:
    static constexpr const char* kTemplate = "HWSellPanel";
    static constexpr const char* kHideClip = "HWSellPanelHide";

    std::function<void()> onSell;
    float price = 0;
    engine::Ref<engine::GameObject> HWPanel;
    engine::Ref<engine::Button> SellButton;
    engine::Ref<engine::Button> CancelButton;

    // Places a copy of the filled item button, shows "$" and the price, keeps the sale.
    void Generate(const Prefab* HWButton, float price, std::function<void()> action);
    // Runs the sale once, then closes; nothing without a sale or once closing.
    void Sell();
    void Close();
    void OnSell(std::function<void()> action) { onSell = std::move(action); }

    // "$" and the amount with two decimals: 67.5 reads $67.50.
    static std::string PriceText(float price);
    // A new panel as the last child of "Canvas"; null (logged) when this scene has none.
    static HWSellController* Open();
    static void RegisterTemplates(engine::Engine& engine);

private:
    bool closing_ = false;
};

} // namespace pcw
