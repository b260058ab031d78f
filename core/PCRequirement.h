#pragma once
// Reading an order's requirement value. Orders keep their values as untyped JSON; a requirement
// reads the value's text (a string's bare characters, anything else its JSON) as the type its kind
// asks for (see PC::CheckRequirement).
#include <optional>
#include <string>

#include "core/JSON.h"
#include "core/JsonValue.h"

namespace pcw {

// The bare characters of a JSON string, else the JSON text itself.
std::string RequirementValueText(const JsonValue& value);

// The value's text read in the general form as T; none (logged by the reader) when it does not read.
template <class T> std::optional<T> ReadRequirementValue(const JsonValue& value) {
    return JSON::From<T>(RequirementValueText(value));
}

} // namespace pcw
