/*
 * Fills the numbered placeholders of a composite format in one pass from left to right, copying
 * other text through. Inserted values go straight to the output and are not scanned again, so
 * braces inside a value stay as they are. Faults only set a flag, so a format is logged once
 * however many it has.
 */
#include "core/TextUtility.h"

#include <charconv>
#include <cstdlib>

#include "engine/Log.h"

namespace pcw {
namespace {
constexpr int kMaxWidth = 1000;

bool ParseInt(std::string_view text, int& out) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    if (text.empty()) return false;
    auto res = std::from_chars(text.data(), text.data() + text.size(), out);
    // The pointer check refuses trailing text: "1 " was trimmed and passes, "1x" does not.
    return res.ec == std::errc{} && res.ptr == text.data() + text.size();
}
} // namespace

std::string TextUtility::Format(std::string_view format, const std::vector<std::string>& values) {
    std::string out;
    out.reserve(format.size());
    bool faulty = false;
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '}') {
            // Skips the second brace of a pair; a lone one is also kept as a brace and is not
            // counted as a fault.
            if (i + 1 < format.size() && format[i + 1] == '}') ++i;
            out += '}';
            continue;
        }
        if (c != '{') {
            out += c;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        const size_t close = format.find('}', i);
        if (close == std::string_view::npos) {
            faulty = true;
            out.append(format.substr(i));
            break;
        }
        std::string_view inside = format.substr(i + 1, close - i - 1);
        // The format part goes first, so a comma inside it is not taken for a width: "0:#,0"
        // leaves "0".
        if (auto colon = inside.find(':'); colon != std::string_view::npos) inside = inside.substr(0, colon);
        std::string_view indexText = inside;
        int width = 0;
        bool ok = true;
        if (auto comma = inside.find(','); comma != std::string_view::npos) {
            indexText = inside.substr(0, comma);
            // A width beyond any text field is a broken format, not a request for megabytes of blanks.
            ok = ParseInt(inside.substr(comma + 1), width) && width >= -kMaxWidth && width <= kMaxWidth;
        }
        int index = -1;
        ok = ok && ParseInt(indexText, index) && index >= 0 && static_cast<size_t>(index) < values.size();
        if (!ok) {
            faulty = true;
            out.append(format.substr(i, close - i + 1));
        } else {
            // A positive width pads on the left, a negative one on the right.
            const std::string& value = values[static_cast<size_t>(index)];
            // Comparing before subtracting keeps the unsigned difference from wrapping. Width 5
            // with "abc" pads 2; a value longer than the width is not cut.
            const size_t pad = static_cast<size_t>(std::abs(width)) > value.size()
                                   ? static_cast<size_t>(std::abs(width)) - value.size()
                                   : 0;
            if (width > 0) out.append(pad, ' ');
            out += value;
            if (width < 0) out.append(pad, ' ');
        }
        // Lands on the closing brace, and the loop's own step then moves past it.
        i = close;
    }
    if (faulty) engine::Log::Write("[TEXT UTILITY] faulty format: " + engine::Excerpt(format, 80));
    return out;
}

} // namespace pcw
