// Start-up ends in the main room, so the start-up and room test programs both register the two.
#include "core/Random.h"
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
}
} // namespace testing_support
