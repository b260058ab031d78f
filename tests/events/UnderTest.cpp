// The ad bonus panel is offered in the main room: the events' tests register start-up, the room and
// the economy below the events.
#include "core/Random.h"
#include "economy/EconomyRegistry.h"
#include "events/EventsRegistry.h"
#include "room/RoomRegistry.h"
#include "shell/ShellRegistry.h"
#include "startup/LoadingScene.h"
#include "tests/support/Harness.h"

namespace testing_support {
void SeedUnderTest(uint64_t seed) {
    pcw::Random::Shared().Seed(seed);
}
void RegisterUnderTest(engine::Engine& engine) {
    pcw::RegisterShell(engine);
    pcw::RegisterLoadingScene(engine);
    pcw::RegisterRoom(engine);
    pcw::RegisterEconomy(engine);
    pcw::RegisterEvents(engine);
}
} // namespace testing_support
