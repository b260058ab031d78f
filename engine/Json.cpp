#include "engine/Json.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <memory>
#include <simdjson.h>
#include <string>

#include "engine/Log.h"

namespace engine {
namespace {

using simdjson::dom::element;
using simdjson::dom::element_type;

// Nodes read the tape in place (engine/Json.h): its layout must be the one the library describes.
namespace tape = simdjson::internal;
static_assert(char(tape::tape_type::START_ARRAY) == '[' && char(tape::tape_type::START_OBJECT) == '{' &&
              char(tape::tape_type::INT64) == 'l' && char(tape::tape_type::UINT64) == 'u' &&
              char(tape::tape_type::DOUBLE) == 'd' && char(tape::tape_type::STRING) == '"' &&
              char(tape::tape_type::TRUE_VALUE) == 't' && char(tape::tape_type::FALSE_VALUE) == 'f' &&
              char(tape::tape_type::NULL_VALUE) == 'n');
static_assert(tape::JSON_VALUE_MASK == 0x00FFFFFFFFFFFFFF && tape::JSON_COUNT_MASK == 0xFFFFFF);

// An element is a document and a tape position.
struct Cursor {
    const void* doc;
    std::size_t index;
};
static_assert(sizeof(element) == sizeof(Cursor) && std::is_trivially_copyable_v<element>);

// ---- parsers -------------------------------------------------------------------------------------------

// A huge text should not pin its buffers for the rest of the run.
constexpr std::size_t kKeepParserBytes = std::size_t{4} << 20;

struct ParserSlot {
    simdjson::dom::parser parser;
    bool busy = false;
};

ParserSlot& ReadSlot() {
    thread_local ParserSlot slot;
    return slot;
}
// The writer checks untyped texts with its own, so a check inside a read keeps the read's document.
ParserSlot& CheckSlot() {
    thread_local ParserSlot slot;
    return slot;
}

simdjson::dom::parser* Lease(ParserSlot& slot, void*& leased) {
    if (slot.busy) {
        leased = nullptr;
        return new simdjson::dom::parser();
    }
    slot.busy = true;
    leased = &slot;
    return &slot.parser;
}

void Return(void* leased, simdjson::dom::parser* parser) {
    if (!leased) {
        delete parser;
        return;
    }
    auto* slot = static_cast<ParserSlot*>(leased);
    slot->busy = false;
    if (slot->parser.capacity() > kKeepParserBytes) slot->parser = simdjson::dom::parser();
}

// Sized for len bytes with our nesting limit. The parser counts a scalar inside the innermost
// container as one more level, hence the + 1.
simdjson::error_code Prepare(simdjson::dom::parser& parser, std::size_t len) {
    constexpr std::size_t kParserDepth = kJsonMaxDepth + 1;
    if (parser.capacity() >= len && parser.max_depth() == kParserDepth) return simdjson::SUCCESS;
    const std::size_t cap = std::max<std::size_t>({len, parser.capacity(), 4096});
    return parser.allocate(cap, kParserDepth);
}

// ---- texts ---------------------------------------------------------------------------------------------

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
    // A whole number below the first gap wider than 1 is its own shortest text (fewer digits would name
    // another whole number, a float or more away), so it is written as the integer: most of a record's
    // numbers, at a fraction of the cost. Doubles switch to the exponent form first; -0 takes the
    // general way.
    constexpr F kWholeBelow = sizeof(F) == sizeof(float) ? F(16777216.0) : F(1e15);
    if ((a >= 1 && a < kWholeBelow && v == std::trunc(v)) || (v == 0 && !std::signbit(v))) {
        char* q = std::to_chars(p, end, static_cast<std::int64_t>(v)).ptr;
        *q++ = '.';
        *q++ = '0';
        return q;
    }
    std::to_chars_result r;
    if (a >= std::ldexp(F(1), std::numeric_limits<F>::digits) && a < F(1e15)) {
        // Every value here is whole, and the fixed form would spell out its exact binary digits:
        // take the shortest digits and pad them with zeros instead.
        r = std::to_chars(p, end, v, std::chars_format::scientific);
        char* e = std::find(p, r.ptr, 'e');
        int exponent = 0;
        const char* x = e + 1;
        if (x < r.ptr && *x == '+') ++x;
        std::from_chars(x, r.ptr, exponent);
        char* q = p;
        if (*q == '-') ++q;
        std::string digits(q, e);
        digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
        if (static_cast<int>(digits.size()) <= exponent + 1) {
            digits.append(static_cast<std::size_t>(exponent + 1) - digits.size(), '0');
            r.ptr = std::copy(digits.begin(), digits.end(), q);
        } else {
            r = std::to_chars(p, end, v, std::chars_format::fixed);
        }
    } else if (a == 0 || (a >= F(1e-5) && a < F(1e15))) {
        r = std::to_chars(p, end, v, std::chars_format::fixed);
    } else {
        r = std::to_chars(p, end, v);
    }
    bool plainInteger = true;
    for (char* q = p; q < r.ptr; ++q)
        if (*q == '.' || *q == 'e' || *q == 'E') plainInteger = false;
    if (plainInteger) {
        *r.ptr++ = '.';
        *r.ptr++ = '0';
    }
    return r.ptr;
}

} // namespace

// ---- nodes ---------------------------------------------------------------------------------------------

const char* JsonKindName(JsonKind kind) {
    switch (kind) {
    case JsonKind::Array:
        return "an array";
    case JsonKind::Object:
        return "an object";
    case JsonKind::Int64:
    case JsonKind::UInt64:
        return "an integer";
    case JsonKind::Double:
        return "a number";
    case JsonKind::String:
        return "a string";
    case JsonKind::Bool:
        return "a boolean";
    case JsonKind::Null:
        return "null";
    }
    return "a value";
}

std::size_t JsonNode::Size() const {
    const std::size_t count = (*word_ >> 32) & 0xFFFFFF;
    if (count < 0xFFFFFF) return count;
    // The tape saturates its count.
    std::size_t exact = 0;
    for ([[maybe_unused]] JsonNode x : Elements())
        ++exact;
    return exact;
}

// ---- documents -----------------------------------------------------------------------------------------

JsonDocument::JsonDocument() {
    parser_ = Lease(ReadSlot(), slot_);
}

JsonDocument::~JsonDocument() {
    Return(slot_, static_cast<simdjson::dom::parser*>(parser_));
}

bool JsonDocument::Parse(std::string_view text, std::size_t maxBytes) {
    error_.clear();
    root_ = JsonNode();
    if (text.size() > maxBytes) {
        error_ = "text of " + std::to_string(text.size()) + " bytes is over the limit of " +
                 std::to_string(maxBytes);
        return false;
    }
    auto& parser = *static_cast<simdjson::dom::parser*>(parser_);
    simdjson::error_code err = Prepare(parser, text.size());
    element doc;
    if (!err) err = parser.parse(text.data(), text.size(), true).get(doc);
    if (err) {
        if (err == simdjson::DEPTH_ERROR)
            error_ = "not readable: nested deeper than " + std::to_string(kJsonMaxDepth) + " levels";
        else
            error_ = std::string("not JSON: ") + simdjson::error_message(err);
        return false;
    }
    const Cursor at = std::bit_cast<Cursor>(doc);
    const auto* d = static_cast<const simdjson::dom::document*>(at.doc);
    tape_ = {d->tape.get(), d->string_buf.get()};
    root_ = JsonNode(tape_.words + at.index, &tape_);
    return true;
}

bool IsJson(std::string_view text, std::string* why) {
    void* leased = nullptr;
    simdjson::dom::parser* parser = Lease(CheckSlot(), leased);
    simdjson::error_code err = Prepare(*parser, text.size());
    if (!err) err = parser->parse(text.data(), text.size(), true).error();
    Return(leased, parser);
    if (err && why) *why = simdjson::error_message(err);
    return !err;
}

std::string JsonExcerpt(std::string_view input, std::initializer_list<std::string_view> secretMembers,
                        std::size_t max) {
    std::string text = Excerpt(input, max);
    for (std::string_view name : secretMembers) {
        const std::string key = "\"" + std::string(name) + "\"";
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

std::string JsonNumberText(double v) {
    char buf[48];
    return std::string(buf, FormatNumber(buf, buf + 46, v));
}

bool IsUtf8(std::string_view text) {
    const auto* d = reinterpret_cast<const unsigned char*>(text.data());
    for (std::size_t i = 0; i < text.size();) {
        if (d[i] < 0x80) {
            ++i;
            continue;
        }
        const std::size_t len = Utf8Length(d + i, text.size() - i);
        if (!len) return false;
        i += len;
    }
    return true;
}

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

JsonWriter::JsonWriter() {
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

JsonWriter::JsonWriter(std::string buffer) : buf_(&own_), own_(std::move(buffer)) {
    own_.resize(std::max<std::size_t>(own_.capacity(), 4096));
    cur_ = own_.data();
    end_ = cur_ + own_.size();
}

JsonWriter::~JsonWriter() {
    if (!scratchBusy_) return;
    if (buf_->size() > kKeepScratchBytes) std::string().swap(*buf_);
    *scratchBusy_ = false;
}

void JsonWriter::Grow(std::size_t n) {
    const std::size_t used = static_cast<std::size_t>(cur_ - buf_->data());
    // Cut to what is written first, so the move to a larger block copies only that.
    buf_->resize(used);
    buf_->resize(std::max(buf_->capacity() * 2, used + n));
    cur_ = buf_->data() + used;
    end_ = buf_->data() + buf_->size();
}

std::string JsonWriter::Finish() {
    const std::size_t used = static_cast<std::size_t>(cur_ - buf_->data());
    if (buf_ == &own_) {
        // The buffer is ours alone: it becomes the text.
        own_.resize(used);
        std::string out = std::move(own_);
        own_.clear();
        cur_ = end_ = own_.data();
        return out;
    }
    std::string out(buf_->data(), used);
    cur_ = end_ = buf_->data();
    end_ += buf_->size();
    return out;
}

void JsonWriter::Fail(std::string_view reason) {
    std::string line = "[JSON SERIALIZING ERROR] ";
    if (!member.empty()) {
        line += "member '";
        line += member;
        line += "': ";
    }
    line += reason;
    Log::Write(line);
}

bool JsonWriter::TooDeep() {
    Fail("nested deeper than " + std::to_string(kJsonMaxDepth) + " levels; written as null");
    Null();
    return false;
}

void JsonWriter::Float(float v) {
    if (!std::isfinite(v)) {
        Fail("NaN or infinity cannot be written; written as 0");
        Raw("0.0", 3);
        return;
    }
    Ensure(48);
    cur_ = FormatNumber(cur_, cur_ + 46, v);
}

void JsonWriter::Double(double v) {
    if (!std::isfinite(v)) {
        Fail("NaN or infinity cannot be written; written as 0");
        Raw("0.0", 3);
        return;
    }
    Ensure(48);
    cur_ = FormatNumber(cur_, cur_ + 46, v);
}

void JsonWriter::String(std::string_view s) {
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

void JsonWriter::Value(JsonNode n) {
    switch (n.Kind()) {
    case JsonKind::Object: {
        Char('{');
        bool first = true;
        for (auto [key, value] : n.Members()) {
            if (!first) Char(',');
            first = false;
            String(key);
            Char(':');
            Value(value);
        }
        Char('}');
        break;
    }
    case JsonKind::Array: {
        Char('[');
        bool first = true;
        for (JsonNode x : n.Elements()) {
            if (!first) Char(',');
            first = false;
            Value(x);
        }
        Char(']');
        break;
    }
    case JsonKind::Int64:
        Int(n.GetInt64());
        break;
    case JsonKind::UInt64:
        UInt(n.GetUInt64());
        break;
    case JsonKind::Double:
        Double(n.GetDouble());
        break;
    case JsonKind::String:
        String(n.GetString());
        break;
    case JsonKind::Bool:
        Bool(n.GetBool());
        break;
    case JsonKind::Null:
        Null();
        break;
    }
}

} // namespace engine
