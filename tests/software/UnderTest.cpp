// The simulated PC opens from the main room and shows owned systems on the item card, so its tests
// register the start-up, the room, the item card and the software.
#include "core/Random.h"
#include "items_ui/ItemsUiRegistry.h"
#include "room/RoomRegistry.h"
#include "shell/ShellRegistry.h"
#include "software/SoftwareRegistry.h"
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
    pcw::RegisterSoftware(engine);
}
} // namespace testing_support
