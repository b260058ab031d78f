#include "Text.h"

#include <charconv>
#include <cstdint>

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
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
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
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == ' ' || c == '\n' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        if (c == '"') {
            // A string to its closing quote, escapes and all.
            size_t j = i + 1;
            while (j < text.size() && text[j] != '"')
                j += text[j] == '\\' ? 2 : 1;
            out.append(text.substr(i, j + 1 - i));
            i = j + 1;
            continue;
        }
        if (c == '-' || (c >= '0' && c <= '9')) {
            size_t j = i;
            while (j < text.size() && NumberChar(text[j]))
                ++j;
            const std::string_view number = text.substr(i, j - i);
            if (FitsInteger(number))
                out.append(number);
            else
                out += nlohmann::json::parse(number).dump(); // as the tree's own reader takes it: a double
            i = j;
            continue;
        }
        out += c;
        ++i;
    }
}

} // namespace server
