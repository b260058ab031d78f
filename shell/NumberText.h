#pragma once
// Number texts of the screens: fixed decimals ("0", "0.00", "0.00000") rounded half away from zero,
// and the general form (the shortest text that reads back, never in exponent form). Large amounts
// are easier to read with their thousands marked: Grouped puts a comma between each three digits of
// the whole part ("12345.67" → "12,345.67").
#include <string>

namespace pcw {

// value with exactly `decimals` decimals; a whole number for 0. Non-finite values show as "0".
std::string FixedText(double value, int decimals);
// 500 → "500", 12.5 → "12.5".
std::string GeneralText(double value);
std::string GeneralText(float value);
// A number text of the two forms above with its thousands marked; other text is left as it is.
std::string Grouped(const std::string& number);

} // namespace pcw
