/*
 * Does the part of JSON reading and writing that needs no knowledge of the C++ type; the header's
 * templates supply that through field tables, enum tables and function pointers. ReadText parses a
 * text and hands its root to a callback, which comes back here through ReadRecord, ReadArray and
 * ReadEntries for nested values and through the scalar readers for leaves. One ReadContext travels
 * along, carrying the form, the path for error lines and the fault count. Scalar readers set their
 * output only on success and log their own failure, so the container loops can ignore a false
 * result and go on.
 */
#include "core/JSON.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/Log.h"

namespace pcw::json_detail {
namespace {

using engine::JsonKind;

// Returns false so that a reader can log the wrong kind and leave in one statement.
bool Expected(const ReadContext& c, const char* what, JsonKind found) {
    c.Fail(std::string("expected ") + what + ", found " + engine::JsonKindName(found));
    return false;
}

// Field names are short: a plain loop beats a call to memcmp.
inline bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

// Folds only A to Z, by adding 32, so other bytes, such as those of UTF-8 letters, must match
// exactly and no locale plays a part.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
        if (x != y) return false;
    }
    return true;
}

// The whole text must be the number: "-5" passes, "+5" and " 5" do not. On "12x" out already holds
// 12 when false comes back, so callers pass a local variable.
bool ParseDecimal(std::string_view s, std::int64_t& out) {
    if (s.empty()) return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

} // namespace

bool IsEnumMemberValue(const EnumTable& t, std::int64_t v) {
    if (!t.reflected) return v >= t.lo && v <= t.hi;
    // Most enumerations count up from zero: the member is then at its own index.
    if (v >= 0 && static_cast<std::uint64_t>(v) < t.count && t.values[v] == v) return true;
    // Needed for enumerations with gaps or another start: with values 0, 1, 5 the number 5 is
    // beyond index 2 and is found only by this scan.
    for (std::size_t i = 0; i < t.count; ++i)
        if (t.values[i] == v) return true;
    return false;
}

// ---- writer --------------------------------------------------------------------------------------------

void Writer::Date(const DateTime& t) {
    String(t.ToIso8601());
}

void Writer::Untyped(const JsonValue& v) {
    std::string_view text = v.text;
    const auto ws = [](char ch) { return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r'; };
    while (!text.empty() && ws(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && ws(text.back()))
        text.remove_suffix(1);
    // Blank text stands for an absent value.
    if (text.empty()) {
        Null();
        return;
    }
    std::string why;
    // Checked before it is copied in raw, because one broken fragment would make the whole
    // surrounding text unreadable.
    if (!engine::IsJson(text, &why)) {
        Fail("untyped value is not JSON (" + why + "); written as null");
        Null();
        return;
    }
    Raw(text);
}

// ---- reader --------------------------------------------------------------------------------------------

void ReadContext::Fail(std::string_view reason) const {
    ++faults;
    std::string line = "[JSON DESERIALIZING ERROR] ";
    if (depth_ > 0) {
        line += "member '";
        bool first = true;
        // Push goes on counting depth after the array is full, so the loop must stop at the
        // capacity.
        for (std::size_t i = 0; i < std::min(depth_, kPathCapacity); ++i) {
            const Segment& seg = path_[i];
            if (seg.name.empty()) {
                line += '[';
                line += std::to_string(seg.index);
                line += ']';
            } else {
                // A dot goes only before a name that follows something: segments ram, index 2,
                // name print as ram[2].name.
                if (!first) line += '.';
                line += seg.name;
            }
            first = false;
        }
        line += "': ";
    }
    line += reason;
    line += "; JSON: ";
    // The player hash keys the player's cloud node: an error line quotes the input, never the hash.
    line += engine::JsonExcerpt(input, {"userHash", "tempUserHash"});
    engine::Log::Write(line);
}

bool ReadBool(ReadContext& c, JsonNode n, bool& out) {
    const JsonKind kind = n.Kind();
    if (kind != JsonKind::Bool) return Expected(c, "a boolean", kind);
    out = n.GetBool();
    return true;
}

bool ReadInt(ReadContext& c, JsonNode n, std::int64_t& out, std::int64_t lo, std::int64_t hi) {
    std::int64_t v = 0;
    switch (const JsonKind kind = n.Kind()) {
    case JsonKind::Int64:
        v = n.GetInt64();
        break;
    case JsonKind::UInt64:
        // The sign of hi is tested first, since a negative hi cast to unsigned would become a huge
        // limit and let the value through.
        if (hi >= 0 && n.GetUInt64() <= static_cast<std::uint64_t>(hi)) {
            v = static_cast<std::int64_t>(n.GetUInt64());
            break;
        }
        c.Fail("integer out of range");
        return false;
    case JsonKind::Double: {
        // A whole number written with a point (3.0) is still that integer.
        const double d = n.GetDouble();
        // Written as a negation so that NaN fails too. The upper bound is 2^63 itself and is
        // excluded, because it does not fit an int64 and the cast would be undefined; -2^63 does
        // fit.
        if (!(d >= -9.2233720368547758e18 && d < 9.2233720368547758e18) || d != std::trunc(d)) {
            c.Fail("expected an integer, found a fractional or huge number");
            return false;
        }
        v = static_cast<std::int64_t>(d);
        break;
    }
    default:
        return Expected(c, "an integer", kind);
    }
    // Narrows to the caller's type: for an 8-bit signed target, 200 is refused and out keeps its
    // value.
    if (v < lo || v > hi) {
        c.Fail("integer out of range");
        return false;
    }
    out = v;
    return true;
}

bool ReadUInt(ReadContext& c, JsonNode n, std::uint64_t& out, std::uint64_t hi) {
    std::uint64_t v = 0;
    switch (const JsonKind kind = n.Kind()) {
    case JsonKind::Int64: {
        const std::int64_t s = n.GetInt64();
        // Must come before the cast, which would turn -1 into the largest 64-bit value.
        if (s < 0) {
            c.Fail("integer out of range");
            return false;
        }
        v = static_cast<std::uint64_t>(s);
        break;
    }
    case JsonKind::UInt64:
        v = n.GetUInt64();
        break;
    case JsonKind::Double: {
        const double d = n.GetDouble();
        // The bound is 2^64, excluded for the same reason as 2^63 in ReadInt.
        if (!(d >= 0 && d < 1.8446744073709552e19) || d != std::trunc(d)) {
            c.Fail("expected an integer, found a fractional, negative or huge number");
            return false;
        }
        v = static_cast<std::uint64_t>(d);
        break;
    }
    default:
        return Expected(c, "an integer", kind);
    }
    if (v > hi) {
        c.Fail("integer out of range");
        return false;
    }
    out = v;
    return true;
}

namespace {
// Accepts each number kind; integers beyond 2^53 may be rounded to the nearest double.
bool ReadNumber(ReadContext& c, JsonNode n, double& out) {
    switch (const JsonKind kind = n.Kind()) {
    case JsonKind::Double:
        out = n.GetDouble();
        return true;
    case JsonKind::Int64:
        out = static_cast<double>(n.GetInt64());
        return true;
    case JsonKind::UInt64:
        out = static_cast<double>(n.GetUInt64());
        return true;
    default:
        return Expected(c, "a number", kind);
    }
}
} // namespace

bool ReadFloat(ReadContext& c, JsonNode n, float& out) {
    double d = 0;
    if (!ReadNumber(c, n, d)) return false;
    // Past the midpoint between the largest float and 2^128 the value would round to infinity.
    static const double kFloatLimit =
        static_cast<double>(std::numeric_limits<float>::max()) + std::ldexp(1.0, 103);
    // The largest float is 2^128 - 2^104 and its neighbours are 2^104 apart, so half a step,
    // 2^103, is added. Values below that limit round down to the largest float; NaN fails the
    // negated test.
    if (!(std::fabs(d) < kFloatLimit)) {
        c.Fail("number out of range for a float");
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

bool ReadDouble(ReadContext& c, JsonNode n, double& out) {
    double d = 0;
    if (!ReadNumber(c, n, d)) return false;
    out = d;
    return true;
}

bool ReadString(ReadContext& c, JsonNode n, std::string& out) {
    switch (const JsonKind kind = n.Kind()) {
    case JsonKind::String:
        out.assign(n.GetString());
        return true;
    case JsonKind::Null: // an absent text
        // Null succeeds here and empties out without a fault, whereas the boolean and number
        // readers refuse it.
        out.clear();
        return true;
    default:
        return Expected(c, "a string", kind);
    }
}

bool ReadDate(ReadContext& c, JsonNode n, DateTime& out) {
    const JsonKind kind = n.Kind();
    if (kind != JsonKind::String) return Expected(c, "an ISO 8601 date-time string", kind);
    auto t = DateTime::ParseIso8601(n.GetString());
    if (!t) {
        c.Fail("not an ISO 8601 date-time");
        return false;
    }
    out = *t;
    return true;
}

bool ReadUntyped(ReadContext& c, JsonNode n, JsonValue& out) {
    (void)c;
    // Empty text is how an absent value is kept; Writer::Untyped turns it back into null.
    if (n.IsNull()) {
        out.text.clear();
        return true;
    }
    // The node is valid only during the read, so its value is written out again as text that out
    // can own.
    engine::JsonWriter w;
    w.Value(n);
    out.text = w.Finish();
    return true;
}

// Tries exact names, then names without regard to case, then digits. Exact comes first so that
// members differing only in case stay distinct. Digits are needed because WriteKey writes a value
// that has no name as a quoted number.
bool ParseEnumKey(std::string_view key, const EnumTable& t, std::int64_t& out) {
    for (std::size_t i = 0; i < t.count; ++i)
        if (t.names[i] == key) {
            out = t.values[i];
            return true;
        }
    for (std::size_t i = 0; i < t.count; ++i)
        if (EqualsIgnoreCase(t.names[i], key)) {
            out = t.values[i];
            return true;
        }
    std::int64_t v = 0;
    if (ParseDecimal(key, v) && IsEnumMemberValue(t, v)) {
        out = v;
        return true;
    }
    return false;
}

// Takes numbers and names, and through ParseEnumKey also quoted digits. Unlike ReadInt it has no
// case for doubles, so 3.0 is refused.
bool ReadEnum(ReadContext& c, JsonNode n, const EnumTable& t, std::int64_t& out) {
    switch (const JsonKind kind = n.Kind()) {
    case JsonKind::Int64:
    case JsonKind::UInt64: {
        const bool isInt64 = kind == JsonKind::Int64;
        // The -1 is only a filler: the next test refuses unsigned-kind numbers before v is looked
        // up.
        const std::int64_t v = isInt64 ? n.GetInt64() : -1;
        if (!isInt64 || !IsEnumMemberValue(t, v)) {
            c.Fail("number is not a member of the enumeration");
            return false;
        }
        out = v;
        return true;
    }
    case JsonKind::String:
        if (ParseEnumKey(n.GetString(), t, out)) return true;
        c.Fail("name is not a member of the enumeration");
        return false;
    default:
        return Expected(c, "an enumeration member", kind);
    }
}

// Logs nothing; ParseKey reports the failure, with the path already pointing at the key.
bool ParseIntKey(std::string_view key, std::int64_t& out, std::int64_t lo, std::int64_t hi) {
    std::int64_t v = 0;
    if (!ParseDecimal(key, v) || v < lo || v > hi) return false;
    out = v;
    return true;
}

bool ParseUIntKey(std::string_view key, std::uint64_t& out, std::uint64_t hi) {
    std::uint64_t v = 0;
    if (key.empty()) return false;
    // For an unsigned target from_chars accepts no minus sign, so "-1" fails here without a check
    // of its own.
    auto r = std::from_chars(key.data(), key.data() + key.size(), v);
    if (r.ec != std::errc() || r.ptr != key.data() + key.size() || v > hi) return false;
    out = v;
    return true;
}

bool ReadArray(ReadContext& c, JsonNode n, void* target, PrepareFn prepare, ElementFn read) {
    const JsonKind kind = n.Kind();
    if (kind != JsonKind::Array) return Expected(c, "an array", kind);
    // Runs before any element is read: a vector is emptied here, while a fixed array of the wrong
    // length is refused with its contents untouched.
    if (!prepare(c, target, n.Size())) return false;
    std::size_t i = 0;
    for (JsonNode x : n.Elements()) {
        c.Push({}, i);
        read(c, x, target, i); // a bad element is logged and skipped alone
        c.Pop();
        // Counts bad elements too, so error paths show the position in the text and a fixed
        // array's later elements keep their slots. A vector closes the gap: five elements with one
        // bad give four.
        ++i;
    }
    return true;
}

// Succeeds even if entries fail. For a repeated key the later good entry wins, as
// ReadDictionaryEntry assigns over the earlier one.
bool ReadEntries(ReadContext& c, JsonNode n, void* target, EntryFn entry) {
    const JsonKind kind = n.Kind();
    if (kind != JsonKind::Object) return Expected(c, "an object", kind);
    for (auto [key, value] : n.Members()) {
        c.Push(key, 0);
        entry(c, key, value, target);
        c.Pop();
    }
    return true;
}

bool ReadRecord(ReadContext& c, JsonNode n, void* record, const FieldDesc* fields, std::size_t count) {
    const JsonKind kind = n.Kind();
    if (kind == JsonKind::Null) return true;
    if (kind != JsonKind::Object) return Expected(c, "an object", kind);
    const bool general = c.form == Form::General;
    // Index of the field expected next, which spares the search when the order matches. With
    // fields a, b, c and text a, c, b, only c and b are searched for.
    std::size_t next = 0; // our own texts list members in field order
    for (auto [key, value] : n.Members()) {
        std::size_t idx = count;
        if (next < count && SameName(fields[next].name, key)) {
            idx = next;
        } else {
            for (std::size_t i = 0; i < count; ++i)
                if (SameName(fields[i].name, key)) {
                    idx = i;
                    break;
                }
            // Runs only after the exact search over all fields has failed, so an exact name beats
            // one differing in case.
            if (idx == count && general)
                for (std::size_t i = 0; i < count; ++i)
                    if (EqualsIgnoreCase(fields[i].name, key)) {
                        idx = i;
                        break;
                    }
            // Leaves next as it was, so an unknown member in between does not spoil the guess for
            // the following one.
            if (idx == count) continue; // a member the record lacks
        }
        next = idx + 1;
        const FieldDesc& f = fields[idx];
        // The plain form passes over such a member without a fault; next has already moved on, so
        // the order still holds.
        if (!general && !f.plain) continue;
        c.Push(f.name, 0);
        // The result is dropped on purpose: a member that fails keeps its value and the record
        // still counts as read. A member that appears twice is read twice into the same field.
        f.read(c, value, record);
        c.Pop();
    }
    return true;
}

bool ReadText(std::string_view json, std::size_t maxBytes, Form form, void* out, RootFn root) {
    // Empty text gives no value and logs nothing, unlike text that fails to parse.
    if (json.empty()) return false;
    ReadContext c(form, json);
    engine::JsonDocument doc;
    if (!doc.Parse(json, maxBytes)) {
        c.Fail(doc.Error());
        return false;
    }
    // A null root must be caught here, since ReadRecord accepts null and would yield a record of
    // constructed values.
    if (doc.Root().IsNull()) return false;
    // The nodes belong to doc, so root has to finish with them before this function returns.
    return root(c, doc.Root(), out);
}

} // namespace pcw::json_detail
