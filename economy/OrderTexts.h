#pragma once
// The display texts of orders: the short and long description of each order type and the line of
// each requirement kind in the language in use, and the display text of a requirement value.
#include <string>

#include "core/Dictionary.h"
#include "core/Enums.h"
#include "core/JsonValue.h"
#include "player/OrdersSystem.h"

namespace pcw {

class ObjectTranslator {
public:
    // The value's text read as the kind's type, shown as the orders show it ("16GB", "82", "DDR4");
    // a value that does not read as that type shows "?".
    static std::string ObjectToString(PCRequirementType kind, const JsonValue& value);
};

// The tables in the language in use; built afresh on each call, so a language change shows at once.
struct OrderTexts {
    Dictionary<OrderType, std::string> shortDescriptions;
    Dictionary<OrderType, std::string> descriptions;
    Dictionary<PCRequirementType, std::string> requirements;

    static OrderTexts Build();

    static constexpr const char* kUnknownType = "Unknown Type";
    static constexpr const char* kUnknownRequirement = "Unknown requirement";

    std::string ShortDescription(OrderType type) const;
    std::string Description(OrderType type) const;
    // The kind's line with the value's display text in place of "{0}" (taken literally).
    std::string RequirementLine(PCRequirementType kind, const JsonValue& value) const;
};

} // namespace pcw
