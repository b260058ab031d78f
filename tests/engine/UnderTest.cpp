// The engine tests register nothing of the game.
#include "tests/support/Harness.h"

namespace testing_support {
void SeedUnderTest(uint64_t) {}
void RegisterUnderTest(engine::Engine&) {}
} // namespace testing_support
