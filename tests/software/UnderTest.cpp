// The simulated PC opens from the main room, so its tests register the start-up, the room and the
// software.
#include "core/Random.h"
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
    pcw::RegisterSoftware(engine);
}
} // namespace testing_support
