#include "core/HWPatternReader.h"

#include <cstring>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/JSON.h"

namespace pcw {
namespace {

using json_detail::JsonNode;
using json_detail::ReadContext;

constexpr std::size_t kNone = std::string_view::npos;

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::size_t SkipBlanks(std::string_view t, std::size_t i) {
    while (i < t.size() && IsBlank(t[i]))
        ++i;
    return i;
}

// Past the string that opens at i; kNone when the text ends inside it.
std::size_t SkipString(std::string_view t, std::size_t i) {
    for (++i; i < t.size();) {
        const void* quote = std::memchr(t.data() + i, '"', t.size() - i);
        if (!quote) return kNone;
        const std::size_t q = static_cast<std::size_t>(static_cast<const char*>(quote) - t.data());
        std::size_t backslashes = 0;
        while (q - backslashes > i && t[q - backslashes - 1] == '\\')
            ++backslashes;
        if (backslashes % 2 == 0) return q + 1;
        i = q + 1;
    }
    return kNone;
}

// Past the value that starts at i, found by its brackets and quotes alone (the reader checks the rest);
// kNone when the text ends first or the value nests deeper than `depthLeft` levels.
std::size_t SkipValue(std::string_view t, std::size_t i, int depthLeft) {
    if (i >= t.size()) return kNone;
    const char first = t[i];
    if (first == '"') return SkipString(t, i);
    if (first != '{' && first != '[') {
        const std::size_t start = i;
        while (i < t.size() && !IsBlank(t[i]) && t[i] != ',' && t[i] != ']' && t[i] != '}')
            ++i;
        return i == start ? kNone : i;
    }
    int depth = 0;
    while (i < t.size()) {
        const char c = t[i];
        if (c == '"') {
            i = SkipString(t, i);
            if (i == kNone) return kNone;
            continue;
        }
        if (c == '{' || c == '[') {
            if (++depth > depthLeft) return kNone;
        } else if (c == '}' || c == ']') {
            if (--depth == 0) return i + 1;
        }
        ++i;
    }
    return kNone;
}

bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

struct Member {
    std::string_view name;                                    // as written, without quotes
    std::size_t start = 0;                                    // its opening quote
    std::size_t end = 0;                                      // past its value
    std::size_t value = 0;                                    // where its value starts
    std::vector<std::pair<std::size_t, std::size_t>> entries; // a list's entries, when it is an array
};

// The document's members, or none when its top level is not a plain object.
std::optional<std::vector<Member>> TopLevel(std::string_view t) {
    std::vector<Member> members;
    std::size_t i = SkipBlanks(t, 0);
    if (i >= t.size() || t[i] != '{') return std::nullopt;
    i = SkipBlanks(t, i + 1);
    if (i < t.size() && t[i] == '}') {
        i = SkipBlanks(t, i + 1);
        return i == t.size() ? std::optional(members) : std::nullopt;
    }
    for (;;) {
        if (i >= t.size() || t[i] != '"') return std::nullopt;
        Member m;
        m.start = i;
        const std::size_t close = SkipString(t, i);
        if (close == kNone) return std::nullopt;
        m.name = t.substr(i + 1, close - i - 2);
        for (char c : m.name)
            if (c == '\\' || static_cast<unsigned char>(c) < 0x20) return std::nullopt;
        i = SkipBlanks(t, close);
        if (i >= t.size() || t[i] != ':') return std::nullopt;
        m.value = i = SkipBlanks(t, i + 1);
        // Entries sit two levels down (document, list); a slice holds them one level down, so the
        // nesting the whole read would refuse is left to it.
        if (i < t.size() && t[i] == '[') {
            i = SkipBlanks(t, i + 1);
            if (i < t.size() && t[i] == ']') {
                ++i;
            } else {
                for (;;) {
                    const std::size_t end = SkipValue(t, i, JSON::kMaxDepth - 3);
                    if (end == kNone) return std::nullopt;
                    m.entries.emplace_back(i, end);
                    i = SkipBlanks(t, end);
                    if (i < t.size() && t[i] == ',') {
                        i = SkipBlanks(t, i + 1);
                        continue;
                    }
                    if (i < t.size() && t[i] == ']') break;
                    return std::nullopt;
                }
                ++i;
            }
        } else {
            i = SkipValue(t, i, JSON::kMaxDepth - 2);
            if (i == kNone) return std::nullopt;
        }
        m.end = i;
        members.push_back(std::move(m));
        i = SkipBlanks(t, i);
        if (i < t.size() && t[i] == ',') {
            i = SkipBlanks(t, i + 1);
            continue;
        }
        if (i < t.size() && t[i] == '}') break;
        return std::nullopt;
    }
    i = SkipBlanks(t, i + 1);
    if (i != t.size()) return std::nullopt;
    return members;
}

// ---- a slice of a list's entries, read as that list ---------------------------------------------------

template <class P> struct Slice {
    std::string_view list; // the member's name, for error lines
    std::size_t first = 0; // the place of the slice's first entry in the whole list
    std::vector<P>* out = nullptr;
};

bool KeepWhatIsThere(ReadContext&, void*, std::size_t) {
    return true;
}

template <class P> bool ReadSliceEntry(ReadContext& c, JsonNode n, void* target, std::size_t i) {
    auto& slice = *static_cast<Slice<P>*>(target);
    // Error lines give the entry's place in the whole list, not in the slice; the entry is read as the
    // reader reads any element of the list.
    c.Pop();
    c.Push({}, slice.first + i);
    const bool ok = json_detail::ReadVectorElement<std::vector<P>>(c, n, slice.out, slice.first + i);
    c.Pop();
    c.Push({}, i);
    return ok;
}

template <class P> bool ReadSliceRoot(ReadContext& c, JsonNode n, void* target) {
    auto& slice = *static_cast<Slice<P>*>(target);
    c.Push(slice.list, 0);
    const bool ok = json_detail::ReadArray(c, n, target, &KeepWhatIsThere, &ReadSliceEntry<P>);
    c.Pop();
    return ok;
}

// Reads the list's entries into `out`, some slices of `sliceBytes` at a time; false when one is not JSON.
template <class P>
bool ReadList(std::string_view t, const Member& m, std::vector<P>& out, std::size_t sliceBytes,
              std::string& buffer) {
    out.reserve(out.size() + m.entries.size());
    for (std::size_t first = 0; first < m.entries.size();) {
        std::size_t last = first;
        while (last + 1 < m.entries.size() &&
               m.entries[last + 1].second - m.entries[first].first <= sliceBytes)
            ++last;
        const std::size_t from = m.entries[first].first, to = m.entries[last].second;
        buffer.assign(1, '[');
        buffer.append(t.substr(from, to - from));
        buffer.push_back(']');
        Slice<P> slice{m.name, first, &out};
        if (!json_detail::ReadText(buffer, JSON::kDefaultMaxBytes, json_detail::Form::General, &slice,
                                   &ReadSliceRoot<P>))
            return false;
        first = last + 1;
    }
    return true;
}

} // namespace

PartsRead ReadHWPatternInParts(std::string_view json, HWPattern& out, std::size_t sliceBytes) {
    if (json.size() > JSON::kDefaultMaxBytes) return PartsRead::ReadWhole;
    std::optional<std::vector<Member>> members = TopLevel(json);
    if (!members) return PartsRead::ReadWhole;

    // Which members are lists read in parts, by their field; the rest make the head document.
    constexpr auto& fields = kFieldsOf<HWPattern>;
    constexpr std::size_t kFields = kFieldCount<HWPattern>;
    std::vector<int> listField(members->size(), -1);
    std::vector<bool> named(kFields, false);
    bool plain = true;
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        auto check = [&](const auto& field, int index) {
            using M = typename std::remove_cvref_t<decltype(field)>::Member;
            if constexpr (json_detail::IsVectorT<M>::value) {
                for (std::size_t k = 0; k < members->size(); ++k) {
                    const Member& m = (*members)[k];
                    if (m.name == field.name) {
                        if (named[static_cast<std::size_t>(index)]) plain = false; // named twice
                        named[static_cast<std::size_t>(index)] = true;
                        if (json[m.value] == '[') listField[k] = index;
                    } else if (SameLetters(m.name, field.name)) {
                        plain = false; // the whole read would take it for the list
                    }
                }
            }
        };
        (check(std::get<I>(fields), static_cast<int>(I)), ...);
    }
    (std::make_index_sequence<kFields>{});
    if (!plain) return PartsRead::ReadWhole;

    std::string head = "{";
    for (std::size_t k = 0; k < members->size(); ++k) {
        if (listField[k] >= 0) continue;
        const Member& m = (*members)[k];
        if (head.size() > 1) head += ',';
        head.append(json.substr(m.start, m.end - m.start));
    }
    head += '}';
    std::optional<HWPattern> read = JSON::From<HWPattern>(head);
    if (!read) return PartsRead::NotJson;
    out = std::move(*read);

    std::string buffer;
    buffer.reserve(sliceBytes + 2);
    bool ok = true;
    for (std::size_t k = 0; k < members->size() && ok; ++k) {
        if (listField[k] < 0) continue;
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            auto readInto = [&](const auto& field, int index) {
                using M = typename std::remove_cvref_t<decltype(field)>::Member;
                if constexpr (json_detail::IsVectorT<M>::value)
                    if (index == listField[k])
                        ok = ReadList(json, (*members)[k], out.*field.member, sliceBytes, buffer);
            };
            (readInto(std::get<I>(fields), static_cast<int>(I)), ...);
        }
        (std::make_index_sequence<kFields>{});
    }
    return ok ? PartsRead::Read : PartsRead::NotJson;
}

} // namespace pcw
