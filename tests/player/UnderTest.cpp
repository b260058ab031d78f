// The records and rules have no scenes or templates to register.
#include "core/Random.h"
#include "tests/support/Harness.h"

namespace testing_support {
void SeedUnderTest(uint64_t seed) {
    pcw::Random::Shared().Seed(seed);
}
void RegisterUnderTest(engine::Engine&) {}
} // namespace testing_support
