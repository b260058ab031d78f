#pragma once
// The JSON text layer: simdjson's DOM to read (validating, depth-limited, size-capped) and a streaming
// writer of our own on std::to_chars. The game's record forms (core/JSON.h) and the cloud tree use it.
//
// Writing is compact. Numbers get the shortest text that reads back to the same float or double, in
// positional notation for ordinary magnitudes, and a whole number keeps a ".0" (500.0), which the
// library writers do not give. NaN and infinity are never written (0.0 and a log line). Texts are
// escaped, and bytes that are not UTF-8 become U+FFFD (logged), so what the writer writes always reads;
// nesting past kJsonMaxDepth is written as null (logged) for the same reason.
//
//   JsonWriter w;
//   w.Char('{'); w.Key("usd"); w.Double(10.5); w.Char('}');
//   std::string text = w.Finish();            // {"usd":10.5}
//
// A writer given a buffer writes into it and Finish hands that buffer back holding the text, so a
// caller that reserves about the text's size gets it with no copy and no regrowth (the record's save).
//
// Reading: a JsonDocument parses one text and hands out JsonNode views of its values, valid while the
// document lives. A text over the size cap, not JSON, or nested deeper than kJsonMaxDepth is refused.
//
//   JsonDocument doc;
//   if (!doc.Parse(text)) Log::Write(doc.Error());
//   for (auto [key, value] : doc.Root().Members()) ...
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// Nesting of objects and arrays that the reader accepts and the writer produces.
inline constexpr int kJsonMaxDepth = 128;
// The reader's default cap on a text's size.
inline constexpr std::size_t kJsonMaxBytes = std::size_t{64} << 20;

// ---- reading -------------------------------------------------------------------------------------------

// The kinds carry the tape's own type marks, so telling the kind costs one load.
enum class JsonKind : char {
    Null = 'n',
    Bool = 't',
    Int64 = 'l',
    UInt64 = 'u',
    Double = 'd',
    String = '"',
    Array = '[',
    Object = '{',
};

// "an array", "an integer", "null"... for error lines.
const char* JsonKindName(JsonKind kind);

class JsonElementIterator;
class JsonMemberIterator;
template <class It> struct JsonRange;

// Where a parsed text's values live: the parser's tape and its string buffer.
struct JsonTape {
    const std::uint64_t* words = nullptr;
    const std::uint8_t* strings = nullptr;
};

// A value inside a parsed text. The getters are for the matching kind only. Nodes read the parser's
// tape in place (its layout is checked against the library's own constants in Json.cpp), so walking
// a document costs no calls.
class JsonNode {
public:
    JsonNode() = default;

    JsonKind Kind() const {
        const char t = Type();
        return t == 'f' ? JsonKind::Bool : static_cast<JsonKind>(t);
    }
    bool IsNull() const { return Type() == 'n'; }
    bool GetBool() const { return Type() == 't'; }
    std::int64_t GetInt64() const { return static_cast<std::int64_t>(word_[1]); }
    std::uint64_t GetUInt64() const { return word_[1]; }
    double GetDouble() const {
        double d;
        std::memcpy(&d, &word_[1], sizeof d);
        return d;
    }
    std::string_view GetString() const {
        const std::uint8_t* at = tape_->strings + (*word_ & kPayload);
        std::uint32_t len;
        std::memcpy(&len, at, sizeof len);
        return {reinterpret_cast<const char*>(at + sizeof len), len};
    }
    // The number of elements of an array (exact, also past the tape's saturated count).
    std::size_t Size() const;

    // The elements of an array, in order (the node must be an array).
    JsonRange<JsonElementIterator> Elements() const;
    // The members of an object, in text order (the node must be an object).
    JsonRange<JsonMemberIterator> Members() const;

private:
    friend class JsonDocument;
    friend class JsonElementIterator;
    friend class JsonMemberIterator;
    static constexpr std::uint64_t kPayload = 0x00FFFFFFFFFFFFFF;

    JsonNode(const std::uint64_t* word, const JsonTape* tape) : word_(word), tape_(tape) {}
    char Type() const { return static_cast<char>(*word_ >> 56); }
    // The word just past this value.
    const std::uint64_t* After() const {
        switch (Type()) {
        case '[':
        case '{':
            return tape_->words + static_cast<std::uint32_t>(*word_);
        case 'l':
        case 'u':
        case 'd':
            return word_ + 2;
        default:
            return word_ + 1;
        }
    }
    // The closing word of this array or object: the end of its elements.
    const std::uint64_t* Close() const { return tape_->words + static_cast<std::uint32_t>(*word_) - 1; }
    JsonNode At(const std::uint64_t* word) const { return JsonNode(word, tape_); }

    // Two words, so a node passes in registers; a scalar reads with no detour through the tape.
    const std::uint64_t* word_ = nullptr;
    const JsonTape* tape_ = nullptr;
};

class JsonElementIterator {
public:
    JsonNode operator*() const { return at_; }
    JsonElementIterator& operator++() {
        at_.word_ = at_.After();
        return *this;
    }
    bool operator!=(const JsonElementIterator& o) const { return at_.word_ != o.at_.word_; }

private:
    friend class JsonNode;
    explicit JsonElementIterator(JsonNode at) : at_(at) {}
    JsonNode at_;
};

struct JsonMember {
    std::string_view key;
    JsonNode value;
};

class JsonMemberIterator {
public:
    // A member is its key's word followed by its value.
    JsonMember operator*() const { return {key_.GetString(), key_.At(key_.word_ + 1)}; }
    JsonMemberIterator& operator++() {
        key_.word_ = key_.At(key_.word_ + 1).After();
        return *this;
    }
    bool operator!=(const JsonMemberIterator& o) const { return key_.word_ != o.key_.word_; }

private:
    friend class JsonNode;
    explicit JsonMemberIterator(JsonNode key) : key_(key) {}
    JsonNode key_;
};

template <class It> struct JsonRange {
    It first, last;
    It begin() const { return first; }
    It end() const { return last; }
};

inline JsonRange<JsonElementIterator> JsonNode::Elements() const {
    return {JsonElementIterator(At(word_ + 1)), JsonElementIterator(At(Close()))};
}

inline JsonRange<JsonMemberIterator> JsonNode::Members() const {
    return {JsonMemberIterator(At(word_ + 1)), JsonMemberIterator(At(Close()))};
}

// One parsed text. Parsers keep their buffers between reads on a thread; a document opened while
// another is alive on the same thread (a constructor that reads JSON) gets a parser of its own.
class JsonDocument {
public:
    JsonDocument();
    ~JsonDocument();
    JsonDocument(const JsonDocument&) = delete;
    JsonDocument& operator=(const JsonDocument&) = delete;

    // False when the text is over maxBytes, not JSON or nested too deeply; Error() then says why.
    bool Parse(std::string_view text, std::size_t maxBytes = kJsonMaxBytes);
    JsonNode Root() const { return root_; }
    const std::string& Error() const { return error_; }

private:
    void* slot_ = nullptr;   // the thread's parser slot while it is ours
    void* parser_ = nullptr; // the parser in use
    JsonTape tape_;
    JsonNode root_;
    std::string error_;
};

// True when text is exactly one JSON value within the nesting limit; otherwise why holds the reason.
bool IsJson(std::string_view text, std::string* why = nullptr);

// The start of a text for an error line, with the string values of the named members masked ("***"),
// so a secret never reaches the log.
std::string JsonExcerpt(std::string_view text, std::initializer_list<std::string_view> secretMembers = {},
                        std::size_t max = 200);

// The text JsonWriter::Double writes for v (finite).
std::string JsonNumberText(double v);

// True when text is well-formed UTF-8 (no surrogates, no overlong forms).
bool IsUtf8(std::string_view text);

// ---- writing -------------------------------------------------------------------------------------------

class JsonWriter {
public:
    JsonWriter();
    // Writes into buffer (its capacity is used; what it holds is replaced).
    explicit JsonWriter(std::string buffer);
    ~JsonWriter();
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;

    void Char(char c) {
        Ensure(1);
        *cur_++ = c;
    }
    void Raw(const char* s, std::size_t n) {
        Ensure(n);
        std::memcpy(cur_, s, n);
        cur_ += n;
    }
    void Raw(std::string_view s) { Raw(s.data(), s.size()); }
    // "name": for a name with nothing to escape (an identifier).
    void Key(std::string_view name) {
        Ensure(name.size() + 3);
        *cur_++ = '"';
        std::memcpy(cur_, name.data(), name.size());
        cur_ += name.size();
        *cur_++ = '"';
        *cur_++ = ':';
    }
    void Null() { Raw("null", 4); }
    void Bool(bool b) { b ? Raw("true", 4) : Raw("false", 5); }
    void Int(std::int64_t v) {
        Ensure(24);
        cur_ = std::to_chars(cur_, cur_ + 24, v).ptr;
    }
    void UInt(std::uint64_t v) {
        Ensure(24);
        cur_ = std::to_chars(cur_, cur_ + 24, v).ptr;
    }
    void Float(float v);
    void Double(double v);
    void String(std::string_view s);
    // A parsed value, compact (numbers in the writer's own form).
    void Value(JsonNode n);

    // Opens an object or array level; false (null written, logged) past the nesting limit.
    bool Enter() {
        if (depth_ >= kJsonMaxDepth) return TooDeep();
        ++depth_;
        return true;
    }
    void Leave() { --depth_; }

    // Logs one "[JSON SERIALIZING ERROR]" line about the member being written.
    void Fail(std::string_view reason);

    // The text written; a writer is finished once.
    std::string Finish();

    std::string_view member; // the member being written, for error lines

private:
    bool TooDeep();
    void Ensure(std::size_t n) {
        if (static_cast<std::size_t>(end_ - cur_) < n) Grow(n);
    }
    void Grow(std::size_t n);

    int depth_ = 0;
    bool* scratchBusy_ = nullptr; // set while the thread's scratch buffer is ours
    std::string* buf_;
    std::string own_;
    char* cur_ = nullptr;
    char* end_ = nullptr;
};

} // namespace engine
