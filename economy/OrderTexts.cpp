/*
 * Turns an order's type and requirements into display text. Build fetches the sentences through
 * LanguageTranslator into tables that do not follow a later change of language, so they have to be
 * built again after one. RequirementLine joins the two halves: the sentence of the kind from the
 * tables, and the text that ObjectToString reads from the stored JSON value. Unknown types,
 * unknown kinds and unreadable values give placeholder text instead of an error.
 */
#include "economy/OrderTexts.h"

#include <cmath>

#include "core/EnumController.h"
#include "core/EnumMeta.h"
#include "core/MemorySize.h"
#include "core/PCRequirement.h"
#include "shell/LanguageTranslator.h"
#include "shell/NumberText.h"

namespace pcw {
namespace {

// The "?" has two causes: the value does not read as E, or it reads as an E that has no member
// name.
template <class E> std::string MemberName(const JsonValue& value) {
    auto v = ReadRequirementValue<E>(value);
    if (!v) return "?";
    auto name = EnumMemberName(*v);
    return name ? std::string(*name) : "?";
}

std::string Score(const JsonValue& value) {
    auto v = ReadRequirementValue<float>(value);
    // Shown without decimals, so 2500.2 becomes "2500"; NaN and infinity become "?".
    return v && std::isfinite(*v) ? FixedText(*v, 0) : "?";
}

std::string Size(const JsonValue& value) {
    auto v = ReadRequirementValue<MemorySize>(value);
    return v ? v->ToString() : "?";
}

// Uses find because the table is const and a missing key must not add an entry.
template <class K> std::string Lookup(const Dictionary<K, std::string>& table, K key, const char* missing) {
    auto it = table.find(key);
    return it == table.end() ? missing : it->second;
}

} // namespace

std::string ObjectTranslator::ObjectToString(PCRequirementType kind, const JsonValue& value) {
    using T = PCRequirementType;
    switch (kind) {
    case T::Purpose:
        return MemberName<Purpose>(value);
    case T::Chipset:
        return MemberName<Chipset>(value);
    case T::RAMType:
        return MemberName<RAMType>(value);
    // Sockets take their text from EnumController, not from the member name as the enums above do.
    case T::Socket: {
        auto v = ReadRequirementValue<Socket>(value);
        return v ? EnumController::EnumToString(*v) : "?";
    }
    case T::CPUBenchmark:
    case T::VideocardsBenchmark:
        return Score(value);
    case T::RAMSize:
    case T::TotalDriveMemorySize:
        return Size(value);
    case T::CPUManufacturer:
    case T::InstallOS:
    case T::Games:
        return RequirementValueText(value);
    case T::PSPower: {
        auto v = ReadRequirementValue<int32_t>(value);
        return v ? std::to_string(*v) : "?";
    }
    // These kinds are plain demands with no amount or name to show, so the sentence alone carries
    // the meaning.
    case T::SSD:
    case T::M2SSD:
    case T::WaterCooler:
    case T::Viruses:
    case T::Drivers:
    case T::TrashFiles:
        return "";
    }
    // Reached by a kind that no case lists. As there is no default label, a compiler with enum
    // warnings can point out a member left out.
    return "?";
}

OrderTexts OrderTexts::Build() {
    using T = PCRequirementType;
    const auto tr = [](const char* key) { return LanguageTranslator::TranslateByKey(key); };
    OrderTexts t;
    t.shortDescriptions = {{OrderType::Create, tr(LanguageKey("orderShortDescriptionCreate"))},
                           {OrderType::Upgrade, tr(LanguageKey("orderShortDescriptionUpgrade"))},
                           {OrderType::OptimizeOS, tr(LanguageKey("orderShortDescriptionOptimizeOS"))},
                           {OrderType::Repair, tr(LanguageKey("orderShortDescriptionRepair"))}};
    t.descriptions = {{OrderType::Create, tr(LanguageKey("orderDescriptionCreate"))},
                      {OrderType::Upgrade, tr(LanguageKey("orderDescriptionUpgrade"))},
                      {OrderType::OptimizeOS, tr(LanguageKey("orderDescriptionOptimizeOS"))},
                      {OrderType::Repair, tr(LanguageKey("orderDescriptionRepair"))}};
    // Each kind that ObjectToString handles has a sentence here. A new kind needs an entry in both
    // places, otherwise its line is kUnknownRequirement or its value "?".
    t.requirements = {
        {T::Purpose, tr(LanguageKey("orderRequirementPurpose"))},
        {T::Socket, tr(LanguageKey("orderRequirementSocket"))},
        {T::Chipset, tr(LanguageKey("orderRequirementChipset"))},
        {T::CPUManufacturer, tr(LanguageKey("orderRequirementCPUManufacturer"))},
        {T::CPUBenchmark, tr(LanguageKey("orderRequirementCPUBenchmark"))},
        {T::RAMType, tr(LanguageKey("orderRequirementRAMType"))},
        {T::RAMSize, tr(LanguageKey("orderRequirementRAMSize"))},
        {T::VideocardsBenchmark, tr(LanguageKey("orderRequirementVideocardBenchmark"))},
        {T::TotalDriveMemorySize, tr(LanguageKey("orderRequirementTotalDriveMemorySize"))},
        {T::SSD, tr(LanguageKey("orderRequirementSSD"))},
        {T::M2SSD, tr(LanguageKey("orderRequirementM2SSD"))},
        {T::PSPower, tr(LanguageKey("orderRequirementPSPower"))},
        {T::WaterCooler, tr(LanguageKey("orderRequirementWaterCooler"))},
        {T::InstallOS, tr(LanguageKey("orderRequirementInstallOS"))},
        {T::Viruses, tr(LanguageKey("orderRequirementViruses"))},
        {T::Drivers, tr(LanguageKey("orderRequirementDrivers"))},
        {T::TrashFiles, tr(LanguageKey("orderRequirementTrashFiles"))},
        {T::Games, tr(LanguageKey("orderRequirementGames"))},
    };
    return t;
}

std::string OrderTexts::ShortDescription(OrderType type) const {
    return Lookup(shortDescriptions, type, kUnknownType);
}

std::string OrderTexts::Description(OrderType type) const {
    return Lookup(descriptions, type, kUnknownType);
}

std::string OrderTexts::RequirementLine(PCRequirementType kind, const JsonValue& value) const {
    auto it = requirements.find(kind);
    if (it == requirements.end()) return kUnknownRequirement;
    std::string line = it->second;
    const std::string text = ObjectTranslator::ObjectToString(kind, value);
    // The search goes on behind the inserted text, so a value that itself contains "{0}" is not
    // expanded again and the loop ends. For "{0} or {0}" with "16GB", the first marker is at 0,
    // the search resumes at 4 and finds the second at 8.
    for (size_t at = line.find("{0}"); at != std::string::npos; at = line.find("{0}", at + text.size()))
        line.replace(at, 3, text);
    return line;
}

} // namespace pcw
