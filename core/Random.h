#pragma once
// The game's one random source. Every draw of the game (ids, picks, shuffles, names, rolls) goes
// through Random::Shared(), so a fixed seed (--seed, tests) repeats a whole run. It starts seeded
// from the operating system. The game logic runs on one thread, so it takes no lock.
#include <cstddef>
#include <cstdint>
#include <random>

namespace pcw {

class Random {
public:
    // The process-wide source.
    static Random& Shared();

    Random(); // seeded from the operating system
    explicit Random(uint64_t seed);

    void Seed(uint64_t seed);
    void SeedFromOS();

    // Uniform in [minInclusive, maxExclusive); an empty range gives minInclusive.
    int Int(int minInclusive, int maxExclusive);
    // Uniform position in [0, count); a count of 0 gives 0.
    size_t Index(size_t count);
    // Uniform in [a, b] with both ends possible (a > b is allowed: the result lies between them).
    float Float(float a, float b);
    // Uniform in [0, 1], both ends possible.
    float Value();

    // Float draws are 2^24 evenly spaced steps over [0, 1]: step 0 is 0, the last step is 1.
    static constexpr uint32_t kUnitSteps = 1u << 24;
    static float UnitFromStep(uint32_t step);
    // The value at fraction u of the way from a to b, never outside [min(a, b), max(a, b)].
    static float Lerp(float a, float b, float u);

private:
    uint64_t Below(uint64_t bound); // uniform in [0, bound), bound > 0

    // mt19937_64 is fully specified by the standard; the draws on top are our own, so a seed gives
    // the same numbers with every standard library.
    std::mt19937_64 engine_;
};

// Fills out with bytes from the operating system's secure source (getrandom, then
// std::random_device). False when no secure source answered.
bool SecureRandomBytes(void* out, size_t size);

} // namespace pcw
