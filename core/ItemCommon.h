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

// A wear value as the rules read it: 0 to 100 (a stored or edited record may hold anything; NaN is 0).
inline float ClampedWear(float wear) {
    if (!(wear >= 0.0f)) return 0.0f;
    return wear > 100.0f ? 100.0f : wear;
}

class HWFilterPicks;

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

// Walks every pick in order (ALL elements and keys the kind does not know are skipped), the rest
// ANDed. `test(key, pick)` gives none for a key it does not know.
template <class Test> bool ApplyFilterWith(const HWFilterPicks& picks, Test test);

// The drives' filter (HDD, SSD): maker and memory size.
bool ApplyDriveFilter(const HWFilterPicks& picks, std::string_view manufacturer, const MemorySize& size);

} // namespace item_detail

// A filter's picks, each read once: what the text of an element names (a member by its display text, a
// memory type by its name, a whole number, a memory size) is worked out the first time an item asks
// and kept, so matching a whole list reads each text once instead of once per item (building every
// member's display text for each). It refers to the filter it was made from, which must outlive it,
// and is used on one thread. An item's ApplyFilter(const HWFilter&) makes one for itself alone.
class HWFilterPicks {
public:
    class Pick {
    public:
        Pick(std::string_view key, std::string_view text) : key(key), text(text) {}
        std::string_view key;
        std::string_view text;

        // The member with exactly this display text; none when no member has it.
        template <ReflectedEnum E> std::optional<E> Member() const {
            static constexpr char kAs = 0;
            if (readAs_ != &kAs) {
                readAs_ = &kAs;
                const std::optional<E> m = item_detail::EnumFromDisplayText<E>(text);
                number_ = m ? std::optional<std::int64_t>(static_cast<std::int64_t>(*m)) : std::nullopt;
            }
            return number_ ? std::optional<E>(static_cast<E>(*number_)) : std::nullopt;
        }
        // The memory type of this member name, letter case ignored.
        std::optional<RAMType> RAMTypeByName() const;
        // A decimal integer; an unreadable text is logged, once.
        std::optional<int32_t> Int() const;
        // A memory size in its text form; an unreadable text is logged, once.
        std::optional<MemorySize> Memory() const;

    private:
        // The last reading: what the text was read as, and what it gave.
        mutable const void* readAs_ = nullptr;
        mutable std::optional<std::int64_t> number_;
        mutable std::optional<MemorySize> memory_;
    };

    explicit HWFilterPicks(const HWFilter& filter);
    // The elements that pick something, in order (ALL elements and elements without a key left out).
    const std::vector<Pick>& picks() const { return picks_; }

private:
    std::vector<Pick> picks_;
};

template <class Test> bool item_detail::ApplyFilterWith(const HWFilterPicks& picks, Test test) {
    bool result = true;
    for (const HWFilterPicks::Pick& pick : picks.picks()) {
        const std::optional<bool> outcome = test(pick.key, pick);
        if (!outcome) continue;
        result = result && *outcome;
    }
    return result;
}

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
