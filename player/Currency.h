#pragma once
// The player's dollars and bitcoin. Every change goes through the accessors USD and BTC, which round
// the balance down to whole cents (dollars) or 0.00001 (bitcoin). Balances are doubles: a single-
// precision floor loses cents ($1.06 would become $1.05), so the floor works in double precision and
// first snaps a value that lies within rounding noise of a step (an exact cent, or a float amount that
// means one) onto that step.
#include "core/Fields.h"

namespace pcw {

struct Currency {
    double usd = 0;
    double btc = 0;

    static constexpr double kUSDSteps = 100;    // per dollar
    static constexpr double kBTCSteps = 100000; // per bitcoin

    // 500 dollars and no bitcoin.
    Currency();

    double USD() const { return usd; }
    double BTC() const { return btc; }
    // Stores the value rounded down to its step; a NaN or infinite value is refused (logged, unchanged).
    void USD(double value);
    void BTC(double value);

    // Pays `summ` when the balance covers it; false (and nothing changes) when it does not, or when the
    // amount is negative or not a number.
    bool WithdrawUSD(double summ);
    bool WithdrawBTC(double summ);
    // The withdrawal would succeed; changes nothing (a command's check).
    bool CanWithdrawUSD(double summ) const;
    bool CanWithdrawBTC(double summ) const;

    // value rounded down to 1 / steps, as described above; non-finite values pass through.
    static double FloorToStep(double value, double steps);

    PCW_FIELDS(Currency, usd, btc)
};

} // namespace pcw
