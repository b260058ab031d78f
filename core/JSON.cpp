#include "core/JSON.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <simdjson.h>

#include "engine/Log.h"

namespace pcw::json_detail {
namespace {

using simdjson::dom::element;
using simdjson::dom::element_type;

static_assert(sizeof(element) == sizeof(JsonNode) && std::is_trivially_copyable_v<element>);
element E(JsonNode n) {
    return std::bit_cast<element>(n);
}
JsonNode N(element e) {
    return std::bit_cast<JsonNode>(e);
}

const char* KindName(element_type t) {
    switch (t) {
    case element_type::ARRAY:
        return "an array";
    case element_type::OBJECT:
        return "an object";
    case element_type::INT64:
    case element_type::UINT64:
        return "an integer";
    case element_type::DOUBLE:
        return "a number";
    case element_type::STRING:
        return "a string";
    case element_type::BOOL:
        return "a boolean";
    case element_type::NULL_VALUE:
        return "null";
    }
    return "a value";
}

bool Expected(const ReadContext& c, const char* what, element_type found) {
    c.Fail(std::string("expected ") + what + ", found " + KindName(found));
    return false;
}

// Field names are short: a plain loop beats a call to memcmp.
inline bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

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

// ---- parser --------------------------------------------------------------------------------------------

// Parsers keep their buffers between reads on a thread; a read inside a read (a constructor that reads
// JSON) gets its own parser rather than clobbering the document being walked.
constexpr std::size_t kKeepParserBytes = std::size_t{4} << 20;

struct ParserSlot {
    simdjson::dom::parser parser;
    bool busy = false;
};

class ParserLease {
public:
    ParserLease(ParserSlot& slot) : slot_(slot) {
        if (slot.busy) {
            own_ = std::make_unique<simdjson::dom::parser>();
            parser_ = own_.get();
        } else {
            slot.busy = true;
            parser_ = &slot.parser;
        }
    }
    ~ParserLease() {
        if (own_) return;
        slot_.busy = false;
        // A huge text should not pin its buffers for the rest of the run.
        if (slot_.parser.capacity() > kKeepParserBytes) slot_.parser = simdjson::dom::parser();
    }
    ParserLease(const ParserLease&) = delete;
    ParserLease& operator=(const ParserLease&) = delete;

    // Sized for len bytes with our nesting limit. The parser counts a scalar inside the innermost
    // container as one more level, hence the + 1.
    simdjson::error_code Prepare(std::size_t len) {
        constexpr std::size_t kParserDepth = kMaxDepth + 1;
        if (parser_->capacity() >= len && parser_->max_depth() == kParserDepth) return simdjson::SUCCESS;
        const std::size_t cap = std::max<std::size_t>({len, parser_->capacity(), 4096});
        return parser_->allocate(cap, kParserDepth);
    }
    simdjson::dom::parser& parser() { return *parser_; }

private:
    ParserSlot& slot_;
    std::unique_ptr<simdjson::dom::parser> own_;
    simdjson::dom::parser* parser_ = nullptr;
};

ParserSlot& ReadSlot() {
    thread_local ParserSlot slot;
    return slot;
}
ParserSlot& CheckSlot() {
    thread_local ParserSlot slot;
    return slot;
}

// ---- strings -------------------------------------------------------------------------------------------

// 0: copied as is, 1: escaped, 2: start of a multi-byte sequence (checked).
constexpr std::array<std::uint8_t, 256> kCharClass = [] {
    std::array<std::uint8_t, 256> t{};
    for (int i = 0; i < 0x20; ++i)
        t[static_cast<std::size_t>(i)] = 1;
    t['"'] = 1;
    t['\\'] = 1;
    for (int i = 0x80; i < 0x100; ++i)
        t[static_cast<std::size_t>(i)] = 2;
    return t;
}();

// Length of the well-formed UTF-8 sequence at s, or 0.
std::size_t Utf8Length(const unsigned char* s, std::size_t n) {
    const unsigned char b = s[0];
    auto cont = [&](std::size_t i, unsigned char lo = 0x80, unsigned char hi = 0xBF) {
        return i < n && s[i] >= lo && s[i] <= hi;
    };
    if (b >= 0xC2 && b <= 0xDF) return cont(1) ? 2 : 0;
    if (b == 0xE0) return cont(1, 0xA0) && cont(2) ? 3 : 0;
    if ((b >= 0xE1 && b <= 0xEC) || b == 0xEE || b == 0xEF) return cont(1) && cont(2) ? 3 : 0;
    if (b == 0xED) return cont(1, 0x80, 0x9F) && cont(2) ? 3 : 0; // no surrogates
    if (b == 0xF0) return cont(1, 0x90) && cont(2) && cont(3) ? 4 : 0;
    if (b >= 0xF1 && b <= 0xF3) return cont(1) && cont(2) && cont(3) ? 4 : 0;
    if (b == 0xF4) return cont(1, 0x80, 0x8F) && cont(2) && cont(3) ? 4 : 0;
    return 0;
}

// Numbers: the shortest text that reads back to the same value. Ordinary magnitudes in positional
// notation (1000000.0 rather than 1e+06), the rest in whichever notation is shorter.
template <class F> char* FormatNumber(char* p, char* end, F v) {
    const F a = std::fabs(v);
    std::to_chars_result r;
    if (a == 0 || (a >= F(1e-5) && a < F(1e15)))
        r = std::to_chars(p, end, v, std::chars_format::fixed);
    else
        r = std::to_chars(p, end, v);
    bool plainInteger = true;
    for (char* q = p; q < r.ptr; ++q)
        if (*q == '.' || *q == 'e' || *q == 'E') plainInteger = false;
    if (plainInteger) {
        *r.ptr++ = '.';
        *r.ptr++ = '0';
    }
    return r.ptr;
}

void WriteElement(Writer& w, element e) {
    switch (e.type()) {
    case element_type::OBJECT: {
        w.Char('{');
        bool first = true;
        const simdjson::dom::object obj = e.get_object().value_unsafe();
        for (auto kv : obj) {
            if (!first) w.Char(',');
            first = false;
            w.String(kv.key);
            w.Char(':');
            WriteElement(w, kv.value);
        }
        w.Char('}');
        break;
    }
    case element_type::ARRAY: {
        w.Char('[');
        bool first = true;
        const simdjson::dom::array arr = e.get_array().value_unsafe();
        for (element x : arr) {
            if (!first) w.Char(',');
            first = false;
            WriteElement(w, x);
        }
        w.Char(']');
        break;
    }
    case element_type::INT64:
        w.Int(e.get_int64().value_unsafe());
        break;
    case element_type::UINT64:
        w.UInt(e.get_uint64().value_unsafe());
        break;
    case element_type::DOUBLE:
        w.Double(e.get_double().value_unsafe());
        break;
    case element_type::STRING:
        w.String(e.get_string().value_unsafe());
        break;
    case element_type::BOOL:
        w.Bool(e.get_bool().value_unsafe());
        break;
    case element_type::NULL_VALUE:
        w.Null();
        break;
    }
}

bool ParseDecimal(std::string_view s, std::int64_t& out) {
    if (s.empty()) return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool IsEnumMemberValue(const EnumTable& t, std::int64_t v) {
    if (!t.reflected) return v >= t.lo && v <= t.hi;
    for (std::size_t i = 0; i < t.count; ++i)
        if (t.values[i] == v) return true;
    return false;
}

} // namespace

// ---- writer --------------------------------------------------------------------------------------------

namespace {
// Texts are built in a buffer that stays warm between writes on a thread; only the result is a new string.
constexpr std::size_t kKeepScratchBytes = std::size_t{4} << 20;
struct Scratch {
    std::string buf;
    bool busy = false;
};
Scratch& WriterScratch() {
    thread_local Scratch s;
    return s;
}
} // namespace

Writer::Writer(Form form) : form_(form) {
    Scratch& s = WriterScratch();
    if (!s.busy) {
        s.busy = true;
        scratchBusy_ = &s.busy;
        buf_ = &s.buf;
    } else {
        buf_ = &own_;
    }
    if (buf_->size() < 4096) buf_->resize(4096);
    cur_ = buf_->data();
    end_ = cur_ + buf_->size();
}

Writer::~Writer() {
    if (!scratchBusy_) return;
    if (buf_->size() > kKeepScratchBytes) std::string().swap(*buf_);
    *scratchBusy_ = false;
}

void Writer::Grow(std::size_t n) {
    const std::size_t used = static_cast<std::size_t>(cur_ - buf_->data());
    buf_->resize(std::max(buf_->size() * 2, used + n));
    cur_ = buf_->data() + used;
    end_ = buf_->data() + buf_->size();
}

std::string Writer::Finish() {
    std::string out(buf_->data(), static_cast<std::size_t>(cur_ - buf_->data()));
    cur_ = end_ = buf_->data();
    return out;
}

void Writer::Fail(std::string_view reason) {
    std::string line = "[JSON SERIALIZING ERROR] ";
    if (!member.empty()) {
        line += "member '";
        line += member;
        line += "': ";
    }
    line += reason;
    engine::Log::Write(line);
}

bool Writer::TooDeep() {
    Fail("nested deeper than " + std::to_string(kMaxDepth) + " levels; written as null");
    Null();
    return false;
}

void Writer::Float(float v) {
    if (!std::isfinite(v)) {
        Fail("NaN or infinity cannot be written; written as 0");
        Raw("0.0", 3);
        return;
    }
    Ensure(48);
    cur_ = FormatNumber(cur_, cur_ + 46, v);
}

void Writer::Double(double v) {
    if (!std::isfinite(v)) {
        Fail("NaN or infinity cannot be written; written as 0");
        Raw("0.0", 3);
        return;
    }
    Ensure(48);
    cur_ = FormatNumber(cur_, cur_ + 46, v);
}

void Writer::String(std::string_view s) {
    static constexpr char kHex[] = "0123456789abcdef";
    const auto* d = reinterpret_cast<const unsigned char*>(s.data());
    const std::size_t n = s.size();
    bool repaired = false;
    Ensure(n + 2);
    *cur_++ = '"';
    std::size_t i = 0;
    while (i < n) {
        const std::size_t start = i;
        while (i < n && kCharClass[d[i]] == 0)
            ++i;
        if (i > start) Raw(s.data() + start, i - start);
        if (i == n) break;
        const unsigned char ch = d[i];
        if (kCharClass[ch] == 1) {
            Ensure(6);
            *cur_++ = '\\';
            switch (ch) {
            case '"':
                *cur_++ = '"';
                break;
            case '\\':
                *cur_++ = '\\';
                break;
            case '\b':
                *cur_++ = 'b';
                break;
            case '\f':
                *cur_++ = 'f';
                break;
            case '\n':
                *cur_++ = 'n';
                break;
            case '\r':
                *cur_++ = 'r';
                break;
            case '\t':
                *cur_++ = 't';
                break;
            default:
                *cur_++ = 'u';
                *cur_++ = '0';
                *cur_++ = '0';
                *cur_++ = kHex[ch >> 4];
                *cur_++ = kHex[ch & 15];
            }
            ++i;
        } else {
            const std::size_t len = Utf8Length(d + i, n - i);
            if (len) {
                Raw(s.data() + i, len);
                i += len;
            } else {
                // A text that is not UTF-8 would make the whole document unreadable.
                Raw("\xEF\xBF\xBD", 3);
                ++i;
                repaired = true;
            }
        }
    }
    Char('"');
    if (repaired) Fail("text is not valid UTF-8; bad bytes written as U+FFFD");
}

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
    if (text.empty()) {
        Null();
        return;
    }
    ParserLease lease(CheckSlot());
    auto err = lease.Prepare(text.size());
    if (!err) err = lease.parser().parse(text.data(), text.size(), true).error();
    if (err) {
        Fail(std::string("untyped value is not JSON (") + simdjson::error_message(err) +
             "); written as null");
        Null();
        return;
    }
    Raw(text);
}

// ---- reader --------------------------------------------------------------------------------------------

namespace {
// The player hash keys the player's cloud node: an error line quotes the input, never the hash.
std::string HideSecrets(std::string text) {
    for (std::string_view key : {"\"userHash\"", "\"tempUserHash\""}) {
        for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + key.size())) {
            size_t open = text.find('"', at + key.size());
            if (open == std::string::npos) break;
            // Only a string value right after the colon.
            std::string_view between(text.data() + at + key.size(), open - at - key.size());
            if (between.find_first_not_of(" :") != std::string_view::npos) continue;
            size_t close = text.find('"', open + 1);
            if (close == std::string::npos) close = text.size();
            text.replace(open + 1, close - open - 1, "***");
        }
    }
    return text;
}
} // namespace

void ReadContext::Fail(std::string_view reason) const {
    std::string line = "[JSON DESERIALIZING ERROR] ";
    if (depth_ > 0) {
        line += "member '";
        bool first = true;
        for (std::size_t i = 0; i < std::min(depth_, kPathCapacity); ++i) {
            const Segment& seg = path_[i];
            if (seg.name.empty()) {
                line += '[';
                line += std::to_string(seg.index);
                line += ']';
            } else {
                if (!first) line += '.';
                line += seg.name;
            }
            first = false;
        }
        line += "': ";
    }
    line += reason;
    line += "; JSON: ";
    line += HideSecrets(engine::Excerpt(input, 200));
    engine::Log::Write(line);
}

bool IsNull(JsonNode n) {
    return E(n).type() == element_type::NULL_VALUE;
}

bool ReadBool(ReadContext& c, JsonNode n, bool& out) {
    element e = E(n);
    if (e.type() != element_type::BOOL) return Expected(c, "a boolean", e.type());
    out = e.get_bool().value_unsafe();
    return true;
}

bool ReadInt(ReadContext& c, JsonNode n, std::int64_t& out, std::int64_t lo, std::int64_t hi) {
    element e = E(n);
    std::int64_t v = 0;
    switch (e.type()) {
    case element_type::INT64:
        v = e.get_int64().value_unsafe();
        break;
    case element_type::UINT64:
        if (hi >= 0 && e.get_uint64().value_unsafe() <= static_cast<std::uint64_t>(hi)) {
            v = static_cast<std::int64_t>(e.get_uint64().value_unsafe());
            break;
        }
        c.Fail("integer out of range");
        return false;
    case element_type::DOUBLE: {
        // A whole number written with a point (3.0) is still that integer.
        const double d = e.get_double().value_unsafe();
        if (!(d >= -9.2233720368547758e18 && d < 9.2233720368547758e18) || d != std::trunc(d)) {
            c.Fail("expected an integer, found a fractional or huge number");
            return false;
        }
        v = static_cast<std::int64_t>(d);
        break;
    }
    default:
        return Expected(c, "an integer", e.type());
    }
    if (v < lo || v > hi) {
        c.Fail("integer out of range");
        return false;
    }
    out = v;
    return true;
}

bool ReadUInt(ReadContext& c, JsonNode n, std::uint64_t& out, std::uint64_t hi) {
    element e = E(n);
    std::uint64_t v = 0;
    switch (e.type()) {
    case element_type::INT64: {
        const std::int64_t s = e.get_int64().value_unsafe();
        if (s < 0) {
            c.Fail("integer out of range");
            return false;
        }
        v = static_cast<std::uint64_t>(s);
        break;
    }
    case element_type::UINT64:
        v = e.get_uint64().value_unsafe();
        break;
    case element_type::DOUBLE: {
        const double d = e.get_double().value_unsafe();
        if (!(d >= 0 && d < 1.8446744073709552e19) || d != std::trunc(d)) {
            c.Fail("expected an integer, found a fractional, negative or huge number");
            return false;
        }
        v = static_cast<std::uint64_t>(d);
        break;
    }
    default:
        return Expected(c, "an integer", e.type());
    }
    if (v > hi) {
        c.Fail("integer out of range");
        return false;
    }
    out = v;
    return true;
}

namespace {
bool ReadNumber(ReadContext& c, element e, double& out) {
    switch (e.type()) {
    case element_type::DOUBLE:
        out = e.get_double().value_unsafe();
        return true;
    case element_type::INT64:
        out = static_cast<double>(e.get_int64().value_unsafe());
        return true;
    case element_type::UINT64:
        out = static_cast<double>(e.get_uint64().value_unsafe());
        return true;
    default:
        return Expected(c, "a number", e.type());
    }
}
} // namespace

bool ReadFloat(ReadContext& c, JsonNode n, float& out) {
    double d = 0;
    if (!ReadNumber(c, E(n), d)) return false;
    // Past the midpoint between the largest float and 2^128 the value would round to infinity.
    static const double kFloatLimit =
        static_cast<double>(std::numeric_limits<float>::max()) + std::ldexp(1.0, 103);
    if (!(std::fabs(d) < kFloatLimit)) {
        c.Fail("number out of range for a float");
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

bool ReadDouble(ReadContext& c, JsonNode n, double& out) {
    double d = 0;
    if (!ReadNumber(c, E(n), d)) return false;
    out = d;
    return true;
}

bool ReadString(ReadContext& c, JsonNode n, std::string& out) {
    element e = E(n);
    switch (e.type()) {
    case element_type::STRING:
        out.assign(e.get_string().value_unsafe());
        return true;
    case element_type::NULL_VALUE: // an absent text
        out.clear();
        return true;
    default:
        return Expected(c, "a string", e.type());
    }
}

bool ReadDate(ReadContext& c, JsonNode n, DateTime& out) {
    element e = E(n);
    if (e.type() != element_type::STRING) return Expected(c, "an ISO 8601 date-time string", e.type());
    auto t = DateTime::ParseIso8601(e.get_string().value_unsafe());
    if (!t) {
        c.Fail("not an ISO 8601 date-time");
        return false;
    }
    out = *t;
    return true;
}

bool ReadUntyped(ReadContext& c, JsonNode n, JsonValue& out) {
    (void)c;
    element e = E(n);
    if (e.type() == element_type::NULL_VALUE) {
        out.text.clear();
        return true;
    }
    Writer w(Form::General);
    WriteElement(w, e);
    out.text = w.Finish();
    return true;
}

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

bool ReadEnum(ReadContext& c, JsonNode n, const EnumTable& t, std::int64_t& out) {
    element e = E(n);
    switch (e.type()) {
    case element_type::INT64:
    case element_type::UINT64: {
        const bool isInt64 = e.type() == element_type::INT64;
        const std::int64_t v = isInt64 ? e.get_int64().value_unsafe() : -1;
        if (!isInt64 || !IsEnumMemberValue(t, v)) {
            c.Fail("number is not a member of the enumeration");
            return false;
        }
        out = v;
        return true;
    }
    case element_type::STRING:
        if (ParseEnumKey(e.get_string().value_unsafe(), t, out)) return true;
        c.Fail("name is not a member of the enumeration");
        return false;
    default:
        return Expected(c, "an enumeration member", e.type());
    }
}

bool ParseIntKey(std::string_view key, std::int64_t& out, std::int64_t lo, std::int64_t hi) {
    std::int64_t v = 0;
    if (!ParseDecimal(key, v) || v < lo || v > hi) return false;
    out = v;
    return true;
}

bool ParseUIntKey(std::string_view key, std::uint64_t& out, std::uint64_t hi) {
    std::uint64_t v = 0;
    if (key.empty()) return false;
    auto r = std::from_chars(key.data(), key.data() + key.size(), v);
    if (r.ec != std::errc() || r.ptr != key.data() + key.size() || v > hi) return false;
    out = v;
    return true;
}

std::size_t CountElements(JsonNode n) {
    std::size_t count = 0;
    const simdjson::dom::array arr = E(n).get_array().value_unsafe();
    for ([[maybe_unused]] element x : arr)
        ++count;
    return count;
}

bool ReadArray(ReadContext& c, JsonNode n, void* target, PrepareFn prepare, ElementFn read) {
    element e = E(n);
    if (e.type() != element_type::ARRAY) return Expected(c, "an array", e.type());
    const simdjson::dom::array arr = e.get_array().value_unsafe();
    std::size_t count = arr.size();
    if (count >= 0xFFFFFF) count = CountElements(n); // the tape saturates its count
    if (!prepare(c, target, count)) return false;
    std::size_t i = 0;
    for (element x : arr) {
        c.Push({}, i);
        read(c, N(x), target, i); // a bad element is logged and skipped alone
        c.Pop();
        ++i;
    }
    return true;
}

bool ReadEntries(ReadContext& c, JsonNode n, void* target, EntryFn entry) {
    element e = E(n);
    if (e.type() != element_type::OBJECT) return Expected(c, "an object", e.type());
    const simdjson::dom::object obj = e.get_object().value_unsafe();
    for (auto kv : obj) {
        c.Push(kv.key, 0);
        entry(c, kv.key, N(kv.value), target);
        c.Pop();
    }
    return true;
}

bool ReadRecord(ReadContext& c, JsonNode n, void* record, const FieldDesc* fields, std::size_t count) {
    element e = E(n);
    const element_type type = e.type();
    if (type == element_type::NULL_VALUE) return true;
    if (type != element_type::OBJECT) return Expected(c, "an object", type);
    const bool general = c.form == Form::General;
    std::size_t next = 0; // our own texts list members in field order
    const simdjson::dom::object obj = e.get_object().value_unsafe();
    for (auto kv : obj) {
        const std::string_view key = kv.key;
        std::size_t idx = count;
        if (next < count && SameName(fields[next].name, key)) {
            idx = next;
        } else {
            for (std::size_t i = 0; i < count; ++i)
                if (SameName(fields[i].name, key)) {
                    idx = i;
                    break;
                }
            if (idx == count && general)
                for (std::size_t i = 0; i < count; ++i)
                    if (EqualsIgnoreCase(fields[i].name, key)) {
                        idx = i;
                        break;
                    }
            if (idx == count) continue; // a member the record lacks
        }
        next = idx + 1;
        const FieldDesc& f = fields[idx];
        if (!general && !f.plain) continue;
        c.Push(f.name, 0);
        f.read(c, N(kv.value), record);
        c.Pop();
    }
    return true;
}

bool ReadText(std::string_view json, std::size_t maxBytes, Form form, void* out, RootFn root) {
    if (json.empty()) return false;
    ReadContext c(form, json);
    if (json.size() > maxBytes) {
        c.Fail("text of " + std::to_string(json.size()) + " bytes is over the limit of " +
               std::to_string(maxBytes));
        return false;
    }
    ParserLease lease(ReadSlot());
    simdjson::error_code err = lease.Prepare(json.size());
    element doc;
    if (!err) err = lease.parser().parse(json.data(), json.size(), true).get(doc);
    if (err) {
        if (err == simdjson::DEPTH_ERROR)
            c.Fail("not readable: nested deeper than " + std::to_string(kMaxDepth) + " levels");
        else
            c.Fail(std::string("not JSON: ") + simdjson::error_message(err));
        return false;
    }
    if (doc.type() == element_type::NULL_VALUE) return false;
    return root(c, N(doc), out);
}

} // namespace pcw::json_detail
