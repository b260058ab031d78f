// The item screens sit on the room: the test program registers the shell, start-up, the room and
// the item screens.
#include "core/Random.h"
#include "items_ui/ItemsUiRegistry.h"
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
    pcw::RegisterItemsUi(engine);
}
} // namespace testing_support
