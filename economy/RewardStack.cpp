/*
 * Keeps the way to offer a reward as one system per engine, made on first use, so asking for it
 * works before a screen has registered an opener.
 */
#include "economy/RewardStack.h"

#include "engine/Log.h"

namespace pcw {

BonusOffers& BonusOffers::Of(engine::Engine& engine) {
    if (auto* offers = engine.GetSystem<BonusOffers>()) return *offers;
    return *engine.AddSystem(std::make_unique<BonusOffers>());
}

bool BonusOffers::Offer(const RewardStack& reward) {
    BonusOffers& offers = Of(engine::Engine::Current());
    if (!offers.opener_) {
        engine::Log::Write("[BONUS] no bonus panel to offer the reward");
        return false;
    }
    offers.opener_(reward);
    return true;
}

} // namespace pcw
