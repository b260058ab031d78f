/*
 * Implements the compatibility test for memory types, the text forms of small value records and
 * the arithmetic of a clock slider. Every change of a slider's value made here goes through
 * SetValue, which does the clamping.
 */
#include "core/HWValueTypes.h"

#include <cmath>

#include "core/MemorySize.h"
#include "engine/Log.h"

namespace pcw {
namespace {

template <class E> std::string MemberNameOrNumber(E v) {
    if (const auto name = EnumMemberName(v)) return std::string(*name);
    return std::to_string(static_cast<std::underlying_type_t<E>>(v));
}

} // namespace

bool SupportedRAMType::IsCompatibleWith(const SupportedRAMType& other) const {
    const RAMType b = other.value;
    // The rows mirror each other to keep the test symmetric: DDR3 lists DDR3_4 and DDR3_4 lists
    // DDR3. A new pair has to be entered in both rows.
    switch (value) {
    case RAMType::DDR2:
        return b == RAMType::DDR2 || b == RAMType::DDR2_3;
    case RAMType::DDR3:
        return b == RAMType::DDR3 || b == RAMType::DDR2_3 || b == RAMType::DDR3_4;
    case RAMType::DDR4:
        return b == RAMType::DDR4 || b == RAMType::DDR3_4;
    case RAMType::DDR2_3:
        return b == RAMType::DDR2_3 || b == RAMType::DDR2 || b == RAMType::DDR3;
    case RAMType::DDR3_4:
        return b == RAMType::DDR3_4 || b == RAMType::DDR3 || b == RAMType::DDR4;
    }
    // Reached only by a value without a case above.
    return value == b;
}

std::string SupportedRAMType::ToString() const {
    return MemberNameOrNumber(value);
}

std::string SupportedGMType::ToString() const {
    return MemberNameOrNumber(value);
}

std::string Timings::ToString() const {
    std::string text = std::to_string(t1) + "-" + std::to_string(t2) + "-" + std::to_string(t3);
    if (t4 != 0) text += "-" + std::to_string(t4);
    return text;
}

ClockRange::ClockRange(float minValue, float maxValue) : minValue(minValue), maxValue(maxValue) {
    // For 800 to 1200 this starts at 400 * 0.5 + 800 = 1000.
    SetValue((maxValue - minValue) * 0.5f + minValue);
}

void ClockRange::SetValue(float v) {
    // A NaN would stick to the slider and to every clock made from it.
    if (std::isnan(v)) v = minValue;
    if (v < minValue)
        value = minValue;
    else if (v > maxValue)
        value = maxValue;
    else
        value = v;
}

void ClockRange::SetValueByMultiplier(float m) {
    // The multiplier itself isn't limited: 1.5 on 800 to 1200 gives a target of 1400, which
    // SetValue stores as 1200, and the log shows both.
    const float target = minValue + (maxValue - minValue) * m;
    SetValue(target);
    engine::Log::Write("[CLOCK RANGE] Setted " + GeneralFloatText(m) + "; " + GeneralFloatText(value) + "; " +
                       GeneralFloatText(target));
}

float ClockRange::GetMultiplierValue() const {
    const float span = maxValue - minValue;
    // A range without width, such as a default-constructed one, would otherwise divide zero by
    // zero and return NaN.
    if (span == 0.0f) return 0.0f;
    return (value - minValue) / span;
}

} // namespace pcw
