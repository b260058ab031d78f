/*
 * Converts between dollars and bitcoin and applies the result to a user's currency. Typed text is
 * parsed, clamped to the balance and floored to give the amount paid, and the amount received is
 * computed from that. The panel's preview texts and ExchangeCommand share these functions, so what
 * is shown and what is booked follow the same arithmetic.
 */
#include "economy/Exchange.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "player/User.h"
#include "shell/NumberText.h"

namespace pcw {
namespace exchange {
namespace {

double GivenSteps(ExchangeDirection d) {
    return d == ExchangeDirection::USDToBTC ? Currency::kUSDSteps : Currency::kBTCSteps;
}

} // namespace

std::optional<double> ParseAmount(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // strtod stops at the first character it cannot use, so "12abc" is refused by the end test. It
    // also accepts "inf" and "nan", which the finite test removes.
    if (end == text.c_str() || *end != '\0' || !std::isfinite(v)) return std::nullopt;
    return v;
}

double Given(ExchangeDirection direction, double typed, double balance) {
    if (!std::isfinite(typed) || !std::isfinite(balance)) return 0;
    // Raising a negative balance to 0 keeps the upper bound from falling below the lower one,
    // which std::clamp does not allow. With a balance of 12, typing 20 gives 12 and typing -3
    // gives 0.
    return Currency::FloorToStep(std::clamp(typed, 0.0, std::max(balance, 0.0)), GivenSteps(direction));
}

double Received(ExchangeDirection direction, double given, const ExchangeRates& rates) {
    if (direction == ExchangeDirection::USDToBTC)
        return Currency::FloorToStep(given * rates.USDToBTC, Currency::kBTCSteps);
    return Currency::FloorToStep(given * rates.BTCToUSD, Currency::kUSDSteps);
}

std::string AmountText(bool bitcoin, double value) {
    return FixedText(value, bitcoin ? 5 : 2);
}

std::string OutputText(ExchangeDirection direction, const std::string& input, double balance,
                       const ExchangeRates& rates) {
    if (input.empty()) return "";
    const double given = Given(direction, ParseAmount(input).value_or(0), balance);
    return AmountText(direction == ExchangeDirection::USDToBTC, Received(direction, given, rates));
}

std::string ClampedInputText(ExchangeDirection direction, const std::string& input, double balance) {
    if (input.empty()) return "";
    return AmountText(direction == ExchangeDirection::BTCToUSD,
                      Given(direction, ParseAmount(input).value_or(0), balance));
}

} // namespace exchange

bool ExchangeCommand::Amounts(const User& user, double& given, double& received) const {
    if (!user.currency || !std::isfinite(typed_) || typed_ <= 0) return false;
    const bool usd = direction_ == ExchangeDirection::USDToBTC;
    given = exchange::Given(direction_, typed_, usd ? user.currency->USD() : user.currency->BTC());
    received = exchange::Received(direction_, given, rates_);
    // Five cents at 0.0001 would buy 0.000005 bitcoin, which floors to 0, so nothing is taken for
    // nothing.
    return given > 0 && received > 0;
}

CommandCheck ExchangeCommand::Check(const User& user) const {
    double given = 0, received = 0;
    if (!Amounts(user, given, received)) return CommandCheck::Refuse(kRefusal);
    return CommandCheck::Ok();
}

// Works the amounts out again from the user's present balance instead of keeping those from Check,
// and changes nothing if they no longer hold.
void ExchangeCommand::Execute(User& user) {
    double given = 0, received = 0;
    if (!Amounts(user, given, received)) return;
    Currency& c = *user.currency;
    if (direction_ == ExchangeDirection::USDToBTC) {
        c.USD(c.USD() - given);
        c.BTC(c.BTC() + received);
    } else {
        c.BTC(c.BTC() - given);
        c.USD(c.USD() + received);
    }
}

} // namespace pcw
