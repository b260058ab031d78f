#pragma once
// The quantity box of the purchase card ("Quantity"): minus, a one-line number field and plus, 1 to
// 99 pieces, and the Buy label showing the total. The newest box shown is the run's current one
// (GetInstance); while a card's button runs its action, GetInstance gives that card's own box, so a
// buyer charges what the pressed card shows even when a later card has opened on top.
#include <functional>
#include <optional>
#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"

namespace pcw {

class MenuQuantityController : public engine::Behaviour {
public:
    static constexpr int kMin = 1;
    static constexpr int kMax = 99;

    // Instance is the run's; see GetInstance.
    int Quantity = 1;
    float StartPrice = 0.0f;
    engine::Ref<engine::Text> PriceText;
    std::function<void(int)> onQuantityChange = [](int) {};
    engine::Ref<engine::InputField> Field; // the number field

    // The box buyers read: the pressed card's while its action runs, else the newest shown.
    static MenuQuantityController* GetInstance();
    static void SetInstance(MenuQuantityController* box);

    void DisplayValue();
    void OnInputFieldValueChange(const std::string& value);
    void Increment();
    void Decrement();
    void OnQuantityChange(std::function<void(int)> handler);

    // The unit price from the offer itself (the card sets it when it writes the Buy label); without
    // one the box reads it back from the label, as the label is all it has.
    void SetOfferPrice(float price) { offerPrice_ = price; }

    // The box whose card's button is running its action; restored when the action returns.
    class Pressed {
    public:
        explicit Pressed(MenuQuantityController* box);
        ~Pressed();
        Pressed(const Pressed&) = delete;
        Pressed& operator=(const Pressed&) = delete;

    private:
        engine::Ref<MenuQuantityController> previous_;
    };

    // The text as a quantity: a whole number clamped to 1..99; anything else gives 1.
    static int ParseQuantity(const std::string& text);

    void OnEnable() override;
    void Start() override;

private:
    std::optional<float> offerPrice_;
    bool shown_ = false;
};

} // namespace pcw
