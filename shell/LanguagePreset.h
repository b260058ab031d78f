#pragma once
// The texts of one language file, by key.
#include <optional>
#include <string>
#include <string_view>

#include "core/Dictionary.h"

namespace pcw {

class LanguagePreset {
public:
    Dictionary<std::string, std::string> languagePresetDictionary;

    // A language file: one JSON object whose members are all texts. None (and a log line naming
    // the source) for anything else, so a broken file never half-replaces a language.
    static std::optional<LanguagePreset> Parse(std::string_view json, std::string_view source);

    // The text of the key; a missing key is logged and yields the key itself.
    std::string GetValue(const std::string& key) const;
    bool ContainsValue(const std::string& key) const;
};

} // namespace pcw
