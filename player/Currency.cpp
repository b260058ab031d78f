#include "player/Currency.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace pcw {

namespace {

// How far (in steps) a value may lie from a whole step and still count as that step: the rounding of
// a float amount (about 2^-24 of its size, a few ulps after one addition) or of a decimal cent in double,
// and never more than a twentieth of a step, so a real fraction of a cent still rounds down.
double SnapTolerance(double steps) {
    return std::clamp(std::fabs(steps) * 0x1p-21, 1e-4, 0.05);
}

// value in steps, snapped onto a whole step when it lies within the tolerance of one.
double ToSteps(double value, double stepsPerUnit) {
    const double steps = value * stepsPerUnit;
    const double nearest = std::round(steps);
    return std::fabs(steps - nearest) <= SnapTolerance(steps) ? nearest : steps;
}

bool Assignable(double value, const char* what) {
    if (std::isfinite(value)) return true;
    engine::Log::Write(std::string("[CURRENCY] Refused a balance of ") + what + " that is not a number");
    return false;
}

bool Withdraw(double& balance, double summ, double stepsPerUnit) {
    if (!std::isfinite(summ) || summ < 0) return false;
    const double have = ToSteps(balance, stepsPerUnit);
    const double pay = ToSteps(summ, stepsPerUnit);
    if (pay > have) return false;
    balance = std::floor(have - pay) / stepsPerUnit;
    return true;
}

} // namespace

double Currency::FloorToStep(double value, double steps) {
    if (!std::isfinite(value)) return value;
    return std::floor(ToSteps(value, steps)) / steps;
}

Currency::Currency() {
    USD(500);
    BTC(0);
}

void Currency::USD(double value) {
    if (Assignable(value, "dollars")) usd = FloorToStep(value, kUSDSteps);
}

void Currency::BTC(double value) {
    if (Assignable(value, "bitcoin")) btc = FloorToStep(value, kBTCSteps);
}

bool Currency::WithdrawUSD(double summ) {
    return Withdraw(usd, summ, kUSDSteps);
}

bool Currency::WithdrawBTC(double summ) {
    return Withdraw(btc, summ, kBTCSteps);
}

bool Currency::CanWithdrawUSD(double summ) const {
    double balance = usd;
    return Withdraw(balance, summ, kUSDSteps);
}

bool Currency::CanWithdrawBTC(double summ) const {
    double balance = btc;
    return Withdraw(balance, summ, kBTCSteps);
}

} // namespace pcw
