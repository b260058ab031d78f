#pragma once
// What the twelve item kinds share. The kinds have no common base (a base would be one more element of
// the aggregate); each declares the same family of operations (shortName, iconSprite, rarityColor,
// GetPrice, Copy, Find, Restore, CreateHWHash, ...) and hands the parts that read alike to these helpers.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/EnumController.h"
#include "core/EnumMeta.h"
#include "core/HWFilter.h"
#include "core/MemorySize.h"

namespace pcw {

// Whether an id is already held by the container a new item goes into; CreateHWHash draws again
// while it answers true.
using HashTaken = std::function<bool(const std::string&)>;

// A new owned item made from a catalogue record: a copy, restored, with an id of its own.
template <class T> T MakeOwnedItem(const T& catalogueRecord, const HashTaken& taken = {}) {
    T item = catalogueRecord.Copy().Restore();
    item.CreateHWHash(taken);
    return item;
}

namespace item_detail {

inline constexpr std::string_view kIconRoot = "Sprites/Inventory/HWIcons/";

// A fresh 5-character id, drawn again while `taken` says it is in use.
std::string NewItemHash(const HashTaken& taken);

// "Sprites/Inventory/HWIcons/" folder "/" iconIndex "_" name.
std::string IconPath(std::string_view folder, int32_t iconIndex, std::string_view namePart);

// 90 % of the factory price when new, 45 % when worn out, linear in between (single precision).
float HardwareSellPrice(float factoryPrice, float wear);
float SoftwareSellPrice(float factoryPrice);

// "The object wasnt found! [ first last ]"
void LogNotFound(std::string_view first, std::string_view last);

// The first record that `matches`, copied; logs and gives none when there is none.
template <class T, class Match>
std::optional<T> FindFirst(const std::vector<T>& list, Match matches, std::string_view first,
                           std::string_view last) {
    for (const auto& record : list)
        if (matches(record)) return record;
    LogNotFound(first, last);
    return std::nullopt;
}

// The hardware look-up: the first record of that maker and model, logged under both when there is none.
template <class T>
std::optional<T> FindByMakerAndModel(const std::vector<T>& list, std::string_view manufacturer,
                                     std::string_view model) {
    return FindFirst(
        list, [&](const T& r) { return r.manufacturer == manufacturer && r.model == model; }, manufacturer,
        model);
}

// ---- integer terms of the benchmark values ---------------------------------------------------------
// Formed in 32 bits and wrapping like the stored game's arithmetic, never undefined for odd data.
inline int32_t Wrap32(int64_t v) {
    return static_cast<int32_t>(static_cast<uint32_t>(v));
}
inline int32_t Mul32(int32_t a, int32_t b) {
    return Wrap32(int64_t{a} * int64_t{b});
}
inline int32_t Sub32(int32_t a, int32_t b) {
    return Wrap32(int64_t{a} - int64_t{b});
}
inline int32_t Add32(int32_t a, int32_t b) {
    return Wrap32(int64_t{a} + int64_t{b});
}
// Truncating toward zero; a zero divisor gives 0.
inline int32_t Div32(int32_t a, int32_t b) {
    return b == 0 ? 0 : Wrap32(int64_t{a} / int64_t{b});
}
inline float F(int32_t v) {
    return static_cast<float>(v);
}
template <class E> int32_t EnumNumber(E e) {
    return static_cast<int32_t>(e);
}

// ---- filter matching -------------------------------------------------------------------------------

// The member whose display text is exactly `text`; none when no member has it (a text that names no
// member matches nothing, rather than the member numbered 0).
template <ReflectedEnum E> std::optional<E> EnumFromDisplayText(std::string_view text) {
    for (const auto& m : EnumTraits<E>::members) {
        const std::string shown = EnumController::EnumToString(m.value);
        if (shown != EnumController::kUnknown && shown == text) return m.value;
    }
    return std::nullopt;
}

// The RAMType member of that name, letter case ignored.
std::optional<RAMType> RAMTypeFromName(std::string_view name);

// A decimal integer; logs and gives none for a text that does not read.
std::optional<int32_t> FilterInt(std::string_view key, std::string_view value);
// A memory size in its text form; logs and gives none for a text that does not read.
std::optional<MemorySize> FilterMemorySize(std::string_view value);

// Walks every element in order: ALL elements and keys the kind does not know are skipped, the rest
// are ANDed. `test(key, value)` gives none for a key it does not know.
template <class Test> bool ApplyFilterWith(const HWFilter& filter, Test test) {
    bool result = true;
    for (const auto& element : filter.filters) {
        if (element.IsAllOption() || element.key.empty()) continue;
        const std::optional<bool> outcome =
            test(std::string_view(element.key), std::string_view(element.value));
        if (!outcome) continue;
        result = result && *outcome;
    }
    return result;
}

// The drives' filter (HDD, SSD): maker and memory size.
bool ApplyDriveFilter(const HWFilter& filter, std::string_view manufacturer, const MemorySize& size);

} // namespace item_detail

// ---- bodies of the kinds' own members ----------------------------------------------------------------

// What Restore gives: the catalogue's record `found` carrying the item's own id (hardware comes back
// new, wear 100); the item itself when the catalogue has no such record.
template <class T> T RestoreFromCatalogue(const T& item, std::optional<T> found) {
    if (!found) return item;
    found->hwHash = item.hwHash;
    if constexpr (requires { item.wear; }) found->wear = 100.0f;
    return std::move(*found);
}

// Gives `item` a fresh id, drawn again while `taken` says it is in use.
template <class T> T& CreateHWHashFor(T& item, const HashTaken& taken) {
    item.hwHash = item_detail::NewItemHash(taken);
    return item;
}

} // namespace pcw
