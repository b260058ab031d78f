/*
 * Keeps a card's piece count within kMin to kMax and turns it into a label total. Typed text goes
 * through ParseQuantity and the two steppers move the count by one; each of them then calls
 * DisplayValue, which refreshes the field, the handler and the price. Two references shared
 * through the game session say which box GetInstance returns, and a Pressed guard overrides the
 * newest one for its lifetime.
 */
#include "items_ui/MenuQuantityController.h"

#include <charconv>

#include "core/GameSession.h"
#include "items_ui/HWContextMenuRows.h"

namespace pcw {
namespace {

struct QuantityBoxes {
    engine::Ref<MenuQuantityController> newest;
    engine::Ref<MenuQuantityController> pressed;
};

QuantityBoxes& Boxes() {
    return GameSession::Current().Part<QuantityBoxes>();
}

} // namespace

MenuQuantityController* MenuQuantityController::GetInstance() {
    QuantityBoxes& b = Boxes();
    if (MenuQuantityController* p = b.pressed.get()) return p;
    return b.newest.get();
}

void MenuQuantityController::SetInstance(MenuQuantityController* box) {
    Boxes().newest = box;
}

MenuQuantityController::Pressed::Pressed(MenuQuantityController* box) : previous_(Boxes().pressed) {
    Boxes().pressed = box;
}

MenuQuantityController::Pressed::~Pressed() {
    // The session may have ended during the action, and Boxes() needs a current one.
    if (GameSession::Find()) Boxes().pressed = previous_;
}

int MenuQuantityController::ParseQuantity(const std::string& text) {
    long long v = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    auto [end, ec] = std::from_chars(first, last, v);
    // Digits too many for a long long still clamp by sign: a long run of nines gives 99, the same
    // run after a minus gives 1.
    if (ec == std::errc::result_out_of_range) return first != last && *first == '-' ? kMin : kMax;
    // Trailing characters void the number, so 12x gives 1, not 12.
    if (ec != std::errc() || end != last) v = 0;
    return v < kMin ? kMin : (v > kMax ? kMax : static_cast<int>(v));
}

void MenuQuantityController::DisplayValue() {
    // The field's own listener is quiet while the box writes its text, so no change comes back.
    if (engine::InputField* f = Field.get()) f->SetTextWithoutNotify(std::to_string(Quantity));
    if (onQuantityChange) onQuantityChange(Quantity);
    if (engine::Text* t = PriceText.get())
        t->text = DollarText(static_cast<double>(StartPrice * static_cast<float>(Quantity)));
}

void MenuQuantityController::OnInputFieldValueChange(const std::string& value) {
    Quantity = ParseQuantity(value);
    DisplayValue();
}

void MenuQuantityController::Increment() {
    if (Quantity < kMax) ++Quantity;
    DisplayValue();
}

void MenuQuantityController::Decrement() {
    if (Quantity > kMin) --Quantity;
    DisplayValue();
}

void MenuQuantityController::OnQuantityChange(std::function<void(int)> handler) {
    onQuantityChange = std::move(handler);
}

void MenuQuantityController::OnEnable() {
    // Enabling a box again does not make it the newest.
    if (shown_) return;
    shown_ = true;
    SetInstance(this);
}

void MenuQuantityController::Start() {
    Quantity = kMin;
    if (offerPrice_) {
        StartPrice = *offerPrice_;
    } else if (engine::Text* t = PriceText.get(); t && t->text.size() > 1) {
        float v = 0;
        // Skips the leading character: $12.5 is read as 12.5.
        const char* first = t->text.data() + 1;
        auto [end, ec] = std::from_chars(first, t->text.data() + t->text.size(), v);
        StartPrice = ec == std::errc() ? v : 0.0f;
    }
    DisplayValue();
}

} // namespace pcw
