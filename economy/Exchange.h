#pragma once
// Dollars into bitcoin and back at two fixed rates. The amount received is always computed from the
// amount given, floored to the received currency's step; a shown text is never read back, so a few
// cents never buy a rounded-up 0.00001 bitcoin.
#include <optional>
#include <string>

#include "player/Command.h"

namespace pcw {

enum class ExchangeDirection { USDToBTC, BTCToUSD };

struct ExchangeRates {
    double USDToBTC = 0.0001; // bitcoin per dollar
    double BTCToUSD = 9000;   // dollars per bitcoin
};

namespace exchange {

// The number typed; nothing for empty, non-numeric or non-finite text.
std::optional<double> ParseAmount(const std::string& text);
// The amount given: clamped to 0 and the balance, floored to the given currency's step.
double Given(ExchangeDirection direction, double typed, double balance);
// What the given amount buys, floored to the received currency's step.
double Received(ExchangeDirection direction, double given, const ExchangeRates& rates);
// The output line while typing: empty for an empty input.
std::string OutputText(ExchangeDirection direction, const std::string& input, double balance,
                       const ExchangeRates& rates);
// The input once editing ends: clamped and in the given currency's format; empty stays empty.
std::string ClampedInputText(ExchangeDirection direction, const std::string& input, double balance);
// "0.00" for dollars, "0.00000" for bitcoin.
std::string AmountText(bool bitcoin, double value);

} // namespace exchange

// Gives the typed amount (clamped to the balance) and receives its floor at the rate. Refused with
// the "Insufficient funds" key when nothing would be given or received.
class ExchangeCommand final : public Command {
public:
    static constexpr const char* kRefusal = "exchangeInsufficientFunds";

    ExchangeCommand(ExchangeDirection direction, double typed, ExchangeRates rates)
        : direction_(direction), typed_(typed), rates_(rates) {}
    std::string Key() const override { return "Exchange"; }
    CommandCheck Check(const User& user) const override;
    void Execute(User& user) override;

private:
    bool Amounts(const User& user, double& given, double& received) const;
    ExchangeDirection direction_;
    double typed_;
    ExchangeRates rates_;
};

} // namespace pcw
