#pragma once
// A member of untyped value: the JSON text of whatever it holds, with no mark of its type.
// The general writer puts the text in as it is (after checking that it is JSON); the general reader
// stores the value's own JSON, compact. The user turns it back into a typed value with JSON::From.
// Build one with JSON::ToValue(x); an empty one is written as null.
#include <string>
#include <utility>

namespace pcw {

struct JsonValue {
    std::string text;

    JsonValue() = default;
    explicit JsonValue(std::string json) : text(std::move(json)) {}

    bool empty() const { return text.empty(); }
    friend bool operator==(const JsonValue&, const JsonValue&) = default;
};

} // namespace pcw
