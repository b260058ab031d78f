#include "Text.h"

#include <charconv>
#include <cstdint>
#include <cstring>

#include <nlohmann/json.hpp>

namespace server {

void AppendJsonString(std::string& out, std::string_view s) {
    static const char* digits = "0123456789abcdef";
    out += '"';
    size_t plain = 0; // the start of the run not yet copied
    for (size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        out.append(s.data() + plain, i - plain);
        plain = i + 1;
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        default:
            out += "\\u00";
            out += digits[c >> 4];
            out += digits[c & 15];
        }
    }
    out.append(s.data() + plain, s.size() - plain);
    out += '"';
}

namespace {

bool NumberChar(char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// A whole number that a 64-bit integer holds, signed or not.
bool FitsInteger(std::string_view n) {
    for (char c : n)
        if (c == '.' || c == 'e' || c == 'E') return true; // not whole: read as a double anyway
    const char* end = n.data() + n.size();
    if (n.front() == '-') {
        long long v = 0;
        return std::from_chars(n.data(), end, v).ec == std::errc();
    }
    unsigned long long v = 0;
    return std::from_chars(n.data(), end, v).ec == std::errc();
}

} // namespace

void AppendCompactJson(std::string& out, std::string_view text) {
    out.reserve(out.size() + text.size());
    const char* p = text.data();
    const char* const end = p + text.size();
    const char* run = p; // the start of the text not yet copied
    auto space = [](char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; };
    while (p < end) {
        const char c = *p;
        if (c == '"') {
            // To the closing quote: the first not escaped by an odd run of backslashes.
            for (++p;;) {
                const auto* q = static_cast<const char*>(std::memchr(p, '"', static_cast<size_t>(end - p)));
                if (!q) {
                    p = end;
                    break;
                }
                const char* b = q;
                while (b > p && b[-1] == '\\')
                    --b;
                p = q + 1;
                if ((q - b) % 2 == 0) break;
            }
        } else if (space(c)) {
            out.append(run, p);
            while (p < end && space(*p))
                ++p;
            run = p;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            const char* q = p;
            while (q < end && NumberChar(*q))
                ++q;
            // Only a long one can overflow.
            const std::string_view number(p, static_cast<size_t>(q - p));
            if (number.size() >= 19 && !FitsInteger(number)) {
                out.append(run, p);
                out += nlohmann::json::parse(number).dump(); // as the tree's own reader takes it: a double
                run = q;
            }
            p = q;
        } else {
            ++p;
        }
    }
    out.append(run, end);
}

} // namespace server
