#pragma once
// A reward just paid, offered once more for a watched ad: whole experience and reputation, dollars
// and bitcoin. A verified order and the table mining's withdrawal make one; the ad bonus panel
// (a later screen) shows it, and registers itself here as the way to offer it.
#include <cstdint>
#include <functional>

#include "core/Fields.h"
#include "engine/Engine.h"

namespace pcw {

struct RewardStack {
    int32_t EXP = 0;
    int32_t REP = 0;
    float USD = 0;
    float BTC = 0;

    RewardStack() = default;
    RewardStack(int32_t exp, int32_t rep, float usd, float btc) : EXP(exp), REP(rep), USD(usd), BTC(btc) {}

    PCW_FIELDS(RewardStack, EXP, REP, USD, BTC)
};

// The engine's way to offer a reward again; nothing is offered until a screen registers one.
class BonusOffers final : public engine::EngineSystem {
public:
    using Opener = std::function<void(const RewardStack&)>;
    static BonusOffers& Of(engine::Engine& engine);

    void SetOpener(Opener opener) { opener_ = std::move(opener); }
    // Offers the reward on the current engine; false (logged) when no screen is registered.
    static bool Offer(const RewardStack& reward);

private:
    Opener opener_;
};

} // namespace pcw
