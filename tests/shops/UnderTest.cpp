// The shops stand on the room (the world map and the main room) and open the item card, so their
// tests register those too.
#include "core/Random.h"
#include "items_ui/ItemsUiRegistry.h"
#include "room/RoomRegistry.h"
#include "shell/ShellRegistry.h"
#include "shops/OnlineShopRegistry.h"
#include "shops/ShopsRegistry.h"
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
    pcw::RegisterItemsUi(engine);
    pcw::RegisterItemsUi(engine);
    pcw::RegisterShops(engine);
    pcw::RegisterOnlineShop(engine);
}
} // namespace testing_support
