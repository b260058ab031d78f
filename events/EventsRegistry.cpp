/*
 * Registers the bonus panel's template, then sets the opener that creates a panel and fills it
 * with the given reward.
 */
#include "events/EventsRegistry.h"

#include "economy/RewardStack.h"
#include "events/BonusController.h"

namespace pcw {

void RegisterEvents(engine::Engine& engine) {
    BonusController::RegisterTemplates(engine);
    BonusOffers::Of(engine).SetOpener([](const RewardStack& reward) {
        if (BonusController* panel = BonusController::Create()) panel->Generate(reward);
    });
}

} // namespace pcw
