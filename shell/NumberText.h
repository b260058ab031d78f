#pragma once
// Number texts of the screens: fixed decimals ("0", "0.00", "0.00000") rounded half away from zero,
// and the general form (the shortest text that reads back, never in exponent form).
#include <string>

namespace pcw {

// value with exactly `decimals` decimals; a whole number for 0. Non-finite values show as "0".
std::string FixedText(double value, int decimals);
// 500 → "500", 12.5 → "12.5".
std::string GeneralText(double value);
std::string GeneralText(float value);

} // namespace pcw
