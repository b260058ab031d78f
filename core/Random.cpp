#include "core/Random.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <limits>
#include <sys/random.h>

#include "engine/Log.h"

namespace pcw {

Random& Random::Shared() {
    static Random shared;
    return shared;
}

Random::Random() {
    SeedFromOS();
}

Random::Random(uint64_t seed) : engine_(seed) {}

void Random::Seed(uint64_t seed) {
    engine_.seed(seed);
}

void Random::SeedFromOS() {
    uint64_t seed = 0;
    if (!SecureRandomBytes(&seed, sizeof seed)) {
        // Still a playable game: fall back to the clock.
        engine::Log::Write("[RANDOM] no secure random source; seeding from the clock");
        seed = static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    }
    engine_.seed(seed);
}

uint64_t Random::Below(uint64_t bound) {
    // Rejection keeps every value equally likely (a plain modulo would favour the low ones).
    const uint64_t max = std::numeric_limits<uint64_t>::max();
    const uint64_t limit = max - (max % bound + 1) % bound;
    uint64_t r;
    do {
        r = engine_();
    } while (r > limit);
    return r % bound;
}

int Random::Int(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const auto span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<int64_t>(Below(span)));
}

size_t Random::Index(size_t count) {
    if (count == 0) return 0;
    return static_cast<size_t>(Below(count));
}

float Random::UnitFromStep(uint32_t step) {
    // Dividing by the last step (not by the count) lets both 0 and 1 come out; 24 bits fit a float.
    constexpr uint32_t last = kUnitSteps - 1;
    return static_cast<float>(std::min(step, last)) / static_cast<float>(last);
}

float Random::Lerp(float a, float b, float u) {
    // The ends exactly: a + (b - a) may round to a neighbour of b.
    if (u <= 0.0f) return a;
    if (u >= 1.0f) return b;
    const float v = a + (b - a) * u;
    // Rounding may step just past an end; keep the result inside.
    return std::clamp(v, std::min(a, b), std::max(a, b));
}

float Random::Value() {
    return UnitFromStep(static_cast<uint32_t>(Below(kUnitSteps)));
}

float Random::Float(float a, float b) {
    return Lerp(a, b, Value());
}

bool SecureRandomBytes(void* out, size_t size) {
    auto* p = static_cast<unsigned char*>(out);
    size_t done = 0;
    while (done < size) {
        ssize_t n = getrandom(p + done, size - done, 0);
        if (n > 0) {
            done += static_cast<size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            break;
        }
    }
    if (done == size) return true;
    try {
        std::random_device device; // reads /dev/urandom on Linux
        while (done < size) {
            auto word = device();
            size_t take = std::min(size - done, sizeof word);
            std::memcpy(p + done, &word, take);
            done += take;
        }
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace pcw
