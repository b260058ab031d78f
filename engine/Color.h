/*
 * Holds a colour as four floats; RGBA8 divides 8-bit channels by 255, so RGBA8(255, 0, 51) gives
 * 1, 0, 0.2, 1.
 */
#pragma once
#include <cstdint>

namespace engine {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    static constexpr Color RGBA8(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
    }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    bool operator==(const Color&) const = default;
};

} // namespace engine
