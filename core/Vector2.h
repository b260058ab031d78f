#pragma once
// A 2D vector of the game (scroll positions and the like); stored as {"x":..,"y":..}.
#include "core/Fields.h"

namespace pcw {

struct Vector2 {
    float x = 0;
    float y = 0;

    PCW_FIELDS(Vector2, x, y)
    friend bool operator==(const Vector2&, const Vector2&) = default;
};

} // namespace pcw
