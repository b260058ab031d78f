/*
 * Converts, adds, prints and reads memory amounts, with kilobytes as the common ground. ToMb, ToGb
 * and ToTb go through ToKb and then scale down, and sums add the ToKb values, so ToKb is where a
 * unit that is no member turns into 0. ToString writes the amount in the unit held, and Parse
 * takes such text apart from the end, unit first.
 */
#include "core/MemorySize.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <system_error>

#include "engine/Log.h"

namespace pcw {
namespace {

constexpr float kStep = 1024.0f;
constexpr float kInvStep = 1.0f / 1024.0f;

std::optional<MemoryUnit> UnitFromName(std::string_view name) {
    return EnumFromMemberNameIgnoreCase<MemoryUnit>(name);
}

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

std::optional<MemorySize> ParseFailed(std::string_view text) {
    engine::Log::Write("[MEMORY SIZE] Cannot read a memory size from \"" + engine::Excerpt(text, 40) + "\"");
    return std::nullopt;
}

} // namespace

std::string GeneralFloatText(float value) {
    char buf[48];
    // Seven is the number of significant digits, so long amounts are rounded: 1048576 stays whole,
    // while 16777216 becomes 1.677722e+07, whose e is made a capital below.
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 7);
    if (res.ec != std::errc()) return "0";
    std::string text(buf, res.ptr);
    for (char& c : text)
        if (c == 'e') c = 'E';
    return text;
}

MemorySize MemorySize::ToKb() const {
    switch (unit) {
    case MemoryUnit::Kb:
        return *this;
    case MemoryUnit::Mb:
        return {size * kStep, MemoryUnit::Kb};
    case MemoryUnit::Gb:
        return {size * kStep * kStep, MemoryUnit::Kb};
    case MemoryUnit::Tb:
        return {size * kStep * kStep * kStep, MemoryUnit::Kb};
    }
    return {0.0f, MemoryUnit::Kb};
}

MemorySize MemorySize::ToMb() const {
    return {ToKb().size * kInvStep, MemoryUnit::Mb};
}
MemorySize MemorySize::ToGb() const {
    return {ToKb().size * kInvStep * kInvStep, MemoryUnit::Gb};
}
MemorySize MemorySize::ToTb() const {
    return {ToKb().size * kInvStep * kInvStep * kInvStep, MemoryUnit::Tb};
}

MemorySize MemorySize::ConvertToOptimalUnit() const {
    // Tried from the largest unit down, so the first hit wins: 1536 Mb is about 0.0015 Tb, then
    // 1.5 Gb, which is returned. Zero and negative amounts pass no test and end in Kb.
    if (const MemorySize tb = ToTb(); tb.size > 1.0f) return tb;
    if (const MemorySize gb = ToGb(); gb.size > 1.0f) return gb;
    if (const MemorySize mb = ToMb(); mb.size > 1.0f) return mb;
    return ToKb();
}

MemorySize operator+(const MemorySize& a, const MemorySize& b) {
    // The unit of the sum comes from its amount, not from the operands: 512 Mb + 1 Gb is 524288 +
    // 1048576 = 1572864 Kb, given as 1.5 Gb.
    return MemorySize(a.ToKb().size + b.ToKb().size, MemoryUnit::Kb).ConvertToOptimalUnit();
}

std::string MemorySize::ToString() const {
    // A unit that is no member counts as 0 Kb everywhere else; show it that way too.
    const auto name = EnumMemberName(unit);
    if (!name) return "0KB";
    std::string text = GeneralFloatText(size);
    for (char c : *name)
        text += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::optional<MemorySize> MemorySize::Parse(std::string_view text) {
    // One character of number and two of unit at the least; this also keeps size() - 2 from
    // wrapping below zero.
    if (text.size() < 3) return ParseFailed(text);
    const auto unit = UnitFromName(text.substr(text.size() - 2));
    if (!unit) return ParseFailed(text);

    const std::string_view number = TrimBlanks(text.substr(0, text.size() - 2));
    float size = 0.0f;
    const char* first = number.data();
    const char* last = number.data() + number.size();
    const auto res = std::from_chars(first, last, size, std::chars_format::general);
    // The number must use up all its text, so "1,5GB" fails at the comma. The finite check is
    // needed because from_chars also accepts "inf" and "nan".
    if (res.ec != std::errc() || res.ptr != last || !std::isfinite(size)) return ParseFailed(text);
    return MemorySize(size, *unit);
}

} // namespace pcw
