/*
 * Turns numbers into display text without exponents, and adds thousands commas to such text.
 */
#include "shell/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace pcw {

std::string FixedText(double value, int decimals) {
    if (!std::isfinite(value)) value = 0;
    if (decimals < 0) decimals = 0;
    if (decimals > 9) decimals = 9;
    const double scale = std::pow(10.0, decimals);
    // Rounding first makes ties go away from zero: 0.125 with 2 decimals becomes 12.5, then 13,
    // then "0.13", where printf alone would usually give "0.12".
    double rounded = std::round(value * scale) / scale;
    if (rounded == 0) rounded = 0; // no "-0.00"
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, rounded);
    return buf;
}

namespace {

template <class T> std::string Shortest(T value) {
    if (!std::isfinite(value)) return "0";
    if (value == 0) value = 0;
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    return res.ec == std::errc{} ? std::string(buf, res.ptr) : std::string("0");
}

} // namespace

std::string GeneralText(double value) {
    return Shortest(value);
}

// Kept apart from the double version: 0.1f gives "0.1" here, but widened to double it would show
// as "0.10000000149011612".
std::string GeneralText(float value) {
    return Shortest(value);
}

std::string Grouped(const std::string& number) {
    const size_t sign = !number.empty() && number[0] == '-' ? 1 : 0;
    size_t end = sign;
    while (end < number.size() && number[end] >= '0' && number[end] <= '9')
        ++end;
    if (end == sign || (end < number.size() && number[end] != '.')) return number;
    std::string out = number.substr(0, sign);
    for (size_t i = sign; i < end; ++i) {
        // A comma goes in where the digits left are a multiple of three: in 12345 that is before
        // the 3. The first test prevents "-,123".
        if (i > sign && (end - i) % 3 == 0) out += ',';
        out += number[i];
    }
    return out + number.substr(end);
}

} // namespace pcw
