// The orders live in the main room, which start-up leads to: the economy's tests register the three
// with the economy itself, its sales and the own shop.
#include "core/Random.h"
#include "economy/EconomyRegistry.h"
#include "economy/OwnShopRegistry.h"
#include "economy/SalesRegistry.h"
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
    pcw::RegisterSales(engine);
    pcw::RegisterOwnShop(engine);
}
} // namespace testing_support
