/*
 * Gives the item kinds their ids, icon paths, sell prices and filter matching. An HWFilterPicks
 * keeps the elements of a filter that select something; an item's test then asks a pick for its
 * typed value. The pick reads its text through the helpers here at the first request and remembers
 * the outcome, failures included.
 */
#include "core/ItemCommon.h"

#include <cctype>
#include <charconv>
#include <system_error>

#include "core/EditorHelper.h"
#include "engine/Log.h"

namespace pcw::item_detail {
namespace {

// An always-true predicate would otherwise draw for ever; 62^5 ids make this many misses impossible
// for any real container.
constexpr int kMaxHashDraws = 1000;

} // namespace

std::string NewItemHash(const HashTaken& taken) {
    std::string hash = EditorHelper::createUserHash(EditorHelper::kItemHashLength);
    // Without a predicate there is nothing to compare with, so the first draw stands.
    if (!taken) return hash;
    for (int draw = 1; taken(hash); ++draw) {
        // `draw` counts the ids tested so far. If all 1000 are taken, the last one is kept, so the
        // caller always gets an id but not always a unique one.
        if (draw >= kMaxHashDraws) {
            engine::Log::Write("[ITEM] No free item id found; keeping a taken one");
            break;
        }
        hash = EditorHelper::createUserHash(EditorHelper::kItemHashLength);
    }
    return hash;
}

std::string IconPath(std::string_view folder, int32_t iconIndex, std::string_view namePart) {
    std::string path;
    // The 16 spare characters cover both separators and the longest 32-bit number, 11 characters
    // with its sign.
    path.reserve(kIconRoot.size() + folder.size() + namePart.size() + 16);
    path += kIconRoot;
    path += folder;
    path += '/';
    path += std::to_string(iconIndex);
    path += '_';
    path += namePart;
    return path;
}

float HardwareSellPrice(float factoryPrice, float wear) {
    const float a = factoryPrice * 0.9f;
    // Maps wear 0 to 100 onto 0.5 to 1. A price of 100 at wear 50 gives 90 * 0.75 = 67.5.
    const float b = ClampedWear(wear) * 0.5f * 0.01f + 0.5f;
    return a * b;
}

float SoftwareSellPrice(float factoryPrice) {
    return factoryPrice * 0.9f;
}

void LogNotFound(std::string_view first, std::string_view last) {
    engine::Log::Write("The object wasnt found! [ " + engine::Excerpt(first, 80) + " " +
                       engine::Excerpt(last, 80) + " ]");
}

std::optional<RAMType> RAMTypeFromName(std::string_view name) {
    return EnumFromMemberNameIgnoreCase<RAMType>(name);
}

std::optional<int32_t> FilterInt(std::string_view key, std::string_view value) {
    int32_t v = 0;
    const char* first = value.data();
    const char* last = value.data() + value.size();
    const auto res = std::from_chars(first, last, v);
    // from_chars stops at the first character it cannot use, so "12x" parses but leaves `ptr`
    // short of the end and is refused. Empty text, a leading space or plus sign, and values beyond
    // 32 bits set `ec`.
    if (res.ec != std::errc() || res.ptr != last) {
        engine::Log::Write("[HW FILTER] The value \"" + engine::Excerpt(value, 40) + "\" of " +
                           engine::Excerpt(key, 40) + " is not a whole number");
        return std::nullopt;
    }
    return v;
}

std::optional<MemorySize> FilterMemorySize(std::string_view value) {
    return MemorySize::Parse(value);
}

bool ApplyDriveFilter(const HWFilterPicks& picks, std::string_view manufacturer, const MemorySize& size) {
    return ApplyFilterWith(picks,
                           [&](std::string_view key, const HWFilterPicks::Pick& pick) -> std::optional<bool> {
                               if (key == HWFilter::MANUFACTURER) return pick.text == manufacturer;
                               if (key == HWFilter::MEMORYSIZE) {
                                   // A size that does not read makes the test false, so the drive
                                   // is rejected; an unknown key gives none and is ignored.
                                   const auto s = pick.Memory();
                                   return s && *s == size;
                               }
                               return std::nullopt;
                           });
}

} // namespace pcw::item_detail

namespace pcw {
namespace {
// Only the addresses of these serve as marks of what a pick was last read as; the equal values do
// not matter.
constexpr char kAsRAMType = 0, kAsInt = 0, kAsMemory = 0;
} // namespace

HWFilterPicks::HWFilterPicks(const HWFilter& filter) {
    picks_.reserve(filter.filters.size());
    for (const HWFilterElement& element : filter.filters)
        if (!element.IsAllOption() && !element.key.empty()) picks_.emplace_back(element.key, element.value);
}

std::optional<RAMType> HWFilterPicks::Pick::RAMTypeByName() const {
    if (readAs_ != &kAsRAMType) {
        // Marked before the result is known, so a text that fails is not read again for each item.
        readAs_ = &kAsRAMType;
        const std::optional<RAMType> t = item_detail::RAMTypeFromName(text);
        number_ = t ? std::optional<std::int64_t>(static_cast<std::int64_t>(*t)) : std::nullopt;
    }
    return number_ ? std::optional<RAMType>(static_cast<RAMType>(*number_)) : std::nullopt;
}

// Shares `number_` with the enum readings, so asking for another type replaces the kept value and
// a return to this one reads the text anew.
std::optional<int32_t> HWFilterPicks::Pick::Int() const {
    if (readAs_ != &kAsInt) {
        readAs_ = &kAsInt;
        const std::optional<int32_t> v = item_detail::FilterInt(key, text);
        number_ = v ? std::optional<std::int64_t>(*v) : std::nullopt;
    }
    return number_ ? std::optional<int32_t>(static_cast<int32_t>(*number_)) : std::nullopt;
}

std::optional<MemorySize> HWFilterPicks::Pick::Memory() const {
    if (readAs_ != &kAsMemory) {
        readAs_ = &kAsMemory;
        memory_ = item_detail::FilterMemorySize(text);
    }
    return memory_;
}

} // namespace pcw
