// PC: order requirement checks, part changes and the stolen-parts test.
#include "core/PCRequirement.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "core/MemorySize.h"
#include "core/PC.h"
#include "core/PCParts.h"

namespace pcw {

// Trims first, so that the quote test sees the first real character. A text of 16 with blanks
// around it comes back as 16, and a quoted word comes back without its quotes.
std::string RequirementValueText(const JsonValue& value) {
    std::string_view text = value.text;
    // The cast is needed because isspace has undefined behaviour for negative char values, which
    // bytes outside ASCII can be.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    // A quoted text that does not parse as a string falls through and is returned trimmed, with
    // its quotes still on.
    if (!text.empty() && text.front() == '"') {
        if (auto s = JSON::From<std::string>(text)) return *s;
    }
    return std::string(text);
}

namespace {

// A value that cannot be read as T matches nothing, so a malformed order fails the check instead
// of passing it.
template <class T> bool ValueIs(const JsonValue& arg, const T& actual) {
    auto v = ReadRequirementValue<T>(arg);
    return v && *v == actual;
}

// Converts each size to gigabytes before adding, so parts stored in different units can be summed
// and compared.
float SumGb(float total, const MemorySize& size) {
    return total + size.ToGb().size;
}

} // namespace

// Answers one requirement at a time. A value that does not read as its type gives false, and so
// does a missing board, supply or cooler that the case needs. The pointers fetched up front may be
// null, so each case tests them before use.
bool PC::CheckRequirement(PCRequirementType type, const JsonValue& arg) const {
    const MotherBoard* board = InstalledBoard();
    const CPU* processor = InstalledCPU();
    const bool osInstalled = softWare.IsOSInstalled();
    switch (type) {
    case PCRequirementType::Purpose: {
        auto purpose = ReadRequirementValue<Purpose>(arg);
        if (!purpose || !board || !processor) return false;
        if (board->purpose != *purpose || processor->purpose != *purpose) return false;
        // With no cards all_of is true, so a PC on integrated graphics passes on its board and
        // processor alone.
        return std::all_of(videoCards.begin(), videoCards.end(),
                           [&](const VideoCard& c) { return c.purpose == *purpose; });
    }
    case PCRequirementType::Socket:
        return board && ValueIs(arg, board->socket);
    case PCRequirementType::Chipset:
        return board && ValueIs(arg, board->chipset);
    case PCRequirementType::CPUManufacturer:
        return processor && processor->manufacturer == RequirementValueText(arg);
    case PCRequirementType::CPUBenchmark: {
        auto score = ReadRequirementValue<float>(arg);
        // This score already includes the overclocking multiplier, so BIOS settings can decide
        // whether the order is met. Without a processor it is 0.
        return score && GetBenchmarkEvaluation().cpu >= *score;
    }
    case PCRequirementType::RAMType: {
        // The member itself, not memory compatibility: a DDR3_4 board does not meet DDR4.
        auto ramType = ReadRequirementValue<RAMType>(arg);
        return board && ramType && board->ramType.value == *ramType;
    }
    case PCRequirementType::RAMSize: {
        auto size = ReadRequirementValue<MemorySize>(arg);
        if (!size) return false;
        float total = 0.0f;
        for (const RAM& stick : RAMs)
            total = SumGb(total, stick.sizeOfRAM);
        return total >= size->ToGb().size;
    }
    case PCRequirementType::VideocardsBenchmark: {
        auto score = ReadRequirementValue<float>(arg);
        // With no card fitted, vc holds the integrated graphics score of the processor, so such a
        // PC can still meet a low demand.
        return score && GetBenchmarkEvaluation().vc >= *score;
    }
    case PCRequirementType::TotalDriveMemorySize: {
        auto size = ReadRequirementValue<MemorySize>(arg);
        if (!size) return false;
        float total = 0.0f;
        for (const HDD& disk : HDDs)
            total = SumGb(total, disk.size);
        for (const SSD& disk : SSDs)
            total = SumGb(total, disk.size);
        // Hard disks and SSDs of both form factors count together; the bound is inclusive.
        return total >= size->ToGb().size;
    }
    case PCRequirementType::SSD:
        // Counts 2.5 inch drives only; an M.2 drive is asked for by the next case and does not
        // satisfy this one.
        return std::any_of(SSDs.begin(), SSDs.end(),
                           [](const SSD& s) { return s.formFactor == FormFactor::FF_2_5; });
    case PCRequirementType::M2SSD:
        return std::any_of(SSDs.begin(), SSDs.end(),
                           [](const SSD& s) { return s.formFactor == FormFactor::FF_M2; });
    case PCRequirementType::PSPower: {
        const PowerSupply* supply = InstalledPowerSupply();
        auto power = ReadRequirementValue<int32_t>(arg);
        return supply && power && supply->power >= *power;
    }
    case PCRequirementType::WaterCooler: {
        const Cooler* fan = InstalledCooler();
        return fan && fan->coolerType == CoolerType::WaterCooler;
    }
    case PCRequirementType::InstallOS:
        // The software cases from here on all require an installed system first, so the default
        // state of an empty PC cannot satisfy them. Names are compared exactly, including letter
        // case.
        return osInstalled && softWare.os.osName == RequirementValueText(arg);
    case PCRequirementType::Viruses:
        return osInstalled && softWare.viruses == 0;
    case PCRequirementType::Drivers:
        return osInstalled && softWare.driversRelevance == OSDriversRelevance::Fresh;
    case PCRequirementType::TrashFiles:
        return osInstalled && softWare.trashSize == 0;
    case PCRequirementType::Games: {
        if (!osInstalled) return false;
        const std::string name = RequirementValueText(arg);
        return std::any_of(softWare.programs.begin(), softWare.programs.end(),
                           [&](const OSProgram& p) { return p.programName == name; });
    }
    }
    // Reached only when type holds a number outside the listed cases, since each case returns.
    return false;
}

namespace {

// Whether the PC holds a part of kind T with this id.
template <class T> bool HoldsPart(const PC& pc, const std::string& hash) {
    bool found = false;
    // The walk cannot be stopped early, so the flag is kept once set and later ids are not
    // compared.
    ForEachPartOfKind<T>(pc, [&](const T& part) { found = found || part.hwHash == hash; });
    return found;
}

// Some part of kind T in one PC has an id that no part of that kind in the other has: the order in a
// list does not count, and an empty slot differs from a filled one.
template <class T> bool PartsDiffer(const PC& a, const PC& b) {
    bool differs = false;
    // Both directions are needed. If a holds X and b holds X and Y, the first walk finds nothing
    // and only the second one notices Y.
    ForEachPartOfKind<T>(a, [&](const T& part) { differs = differs || !HoldsPart<T>(b, part.hwHash); });
    ForEachPartOfKind<T>(b, [&](const T& part) { differs = differs || !HoldsPart<T>(a, part.hwHash); });
    return differs;
}

} // namespace

// Lists each changed category once, in the order of the walk, however many parts of that kind
// differ. Swapping the two PCs gives the same list.
std::vector<HWCategory> PC::GetHWChanges(const PC& targetPC) const {
    std::vector<HWCategory> changes;
    ForEachPartKind(PartOrder::MemoryFirstCoolerBeforeSupply, [&](auto kind) {
        using T = KindType<decltype(kind)>;
        if (PartsDiffer<T>(*this, targetPC)) changes.push_back(*ItemKind<T>::category);
    });
    return changes;
}

// Compares this PC with its original state and reports the first changed category that the order
// did not allow. If memory and cooler changed and only memory is allowed, the cooler makes it
// true; with no changes it is false.
bool PC::IsStolenParts(const PC& originalPC, const std::vector<HWCategory>& allowedChanges) const {
    for (const HWCategory& changed : GetHWChanges(originalPC)) {
        // Categories are matched by name, so the allowed list may hold separate copies of the
        // records.
        const bool allowed = std::any_of(allowedChanges.begin(), allowedChanges.end(),
                                         [&](const HWCategory& c) { return c.name == changed.name; });
        if (!allowed) return true;
    }
    return false;
}

} // namespace pcw
