// The workshop opens from the main room and returns to it, so its tests register the room too, and
// the item card its lists open.
#include "assembly/AssemblyRegistry.h"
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
    pcw::RegisterItemsUi(engine); // the item card the step lists open
    pcw::RegisterAssembly(engine);
}
} // namespace testing_support
