/*
 * Supplies the game-specific hooks: seeding the shared random generator and registering the game
 * with an engine.
 */
#include "app/GameRegistry.h"
#include "core/Random.h"
#include "tests/support/Harness.h"

namespace testing_support {
void SeedUnderTest(uint64_t seed) {
    pcw::Random::Shared().Seed(seed);
}
void RegisterUnderTest(engine::Engine& engine) {
    pcw::RegisterGame(engine);
}
} // namespace testing_support
