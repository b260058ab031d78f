/*
 * Gives the tests hooks to seed the shared random source and register the shell.
 */
#include "core/Random.h"
#include "shell/ShellRegistry.h"
#include "tests/support/Harness.h"

namespace testing_support {
void SeedUnderTest(uint64_t seed) {
    pcw::Random::Shared().Seed(seed);
}
void RegisterUnderTest(engine::Engine& engine) {
    pcw::RegisterShell(engine);
}
} // namespace testing_support
