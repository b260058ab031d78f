#pragma once
// An amount of memory with its unit. Amounts are kept as made (16 Gb and 16384 Mb are different
// records that compare equal); one unit step is 1024.
#include <optional>
#include <string>
#include <string_view>

#include "core/Enums.h"
#include "core/Fields.h"

namespace pcw {

struct MemorySize {
    float size = 0.0f;
    MemoryUnit unit = MemoryUnit::Kb;

    MemorySize() = default;
    MemorySize(float size, MemoryUnit unit) : size(size), unit(unit) {}

    // A unit that is no member (stored data) reads as 0 Kb, so it converts and compares as nothing.
    MemorySize ToKb() const;
    MemorySize ToMb() const;
    MemorySize ToGb() const;
    MemorySize ToTb() const;
    // The largest unit in which the amount is strictly greater than 1 (1 Gb becomes 1024 Mb).
    MemorySize ConvertToOptimalUnit() const;

    // The amount in the unit held, then the unit in capitals: "16GB", "0.5GB". Always with a "."
    // whatever the culture, so the text reads back everywhere.
    std::string ToString() const;
    // Reads the text form: the last two characters name the unit (any case), the rest is the number.
    // Logs and gives nothing for a text that does not read.
    static std::optional<MemorySize> Parse(std::string_view text);

    friend MemorySize operator+(const MemorySize& a, const MemorySize& b);
    // Compared as amounts in kilobytes.
    friend bool operator==(const MemorySize& a, const MemorySize& b) {
        return a.ToKb().size == b.ToKb().size;
    }
    friend bool operator<(const MemorySize& a, const MemorySize& b) { return a.ToKb().size < b.ToKb().size; }
    friend bool operator>(const MemorySize& a, const MemorySize& b) { return a.ToKb().size > b.ToKb().size; }
    friend bool operator<=(const MemorySize& a, const MemorySize& b) {
        return a.ToKb().size <= b.ToKb().size;
    }
    friend bool operator>=(const MemorySize& a, const MemorySize& b) {
        return a.ToKb().size >= b.ToKb().size;
    }

    PCW_FIELDS(MemorySize, size, unit)
};

// A float in the general form of the game's texts: at most seven significant digits, no trailing
// zeros, no group separators, "." as the decimal point (16 -> "16", 0.5 -> "0.5").
std::string GeneralFloatText(float value);

} // namespace pcw
