#pragma once
// Walking a PC's parts. Every walk names its order, because single-precision sums over the parts
// (prices, averages) depend on it and each caller keeps the order its numbers were made with:
//
//     ForEachPart(pc, PartOrder::Stored, [&](const auto& part) { total += part.factoryPrice; });
//
// A walk visits the parts present: each filled slot (a slot holding a zero record, as the plain form
// writes a missing part, counts as empty) and every entry of the lists.
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "core/ItemKinds.h"
#include "core/PC.h"

namespace pcw {

enum class PartOrder {
    // The record's own order: case, board, processor, cards, memory, hard disks, SSDs, supply, cooler.
    Stored,
    // Memory before cards, as the bundles hold them: case, board, processor, memory, cards, hard
    // disks, SSDs, supply, cooler.
    MemoryFirst,
    // Memory first and the cooler before the supply: case, board, processor, memory, cards, hard
    // disks, SSDs, cooler, supply.
    MemoryFirstCoolerBeforeSupply,
};

namespace part_detail {

using StoredParts = KindList<PCCase, MotherBoard, CPU, VideoCard, RAM, HDD, SSD, PowerSupply, Cooler>;
using MemoryFirstParts = KindList<PCCase, MotherBoard, CPU, RAM, VideoCard, HDD, SSD, PowerSupply, Cooler>;
using MemoryFirstCoolerBeforeSupplyParts =
    KindList<PCCase, MotherBoard, CPU, RAM, VideoCard, HDD, SSD, Cooler, PowerSupply>;

template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};

} // namespace part_detail

// Whether a slot holds a part: filled, and not with a zero record (no id and no model).
template <class T> bool SlotHoldsPart(const std::optional<T>& slot) {
    return slot && !(slot->hwHash.empty() && slot->model.empty());
}

// Calls fn(KindTag<T>{}) for each kind of part, in the order.
template <class Fn> void ForEachPartKind(PartOrder order, Fn&& fn) {
    switch (order) {
    case PartOrder::Stored:
        return ForEachKind<part_detail::StoredParts>(fn);
    case PartOrder::MemoryFirst:
        return ForEachKind<part_detail::MemoryFirstParts>(fn);
    case PartOrder::MemoryFirstCoolerBeforeSupply:
        return ForEachKind<part_detail::MemoryFirstCoolerBeforeSupplyParts>(fn);
    }
}

// Calls fn(part) for each part of kind T in the PC (const or not), in the list's order.
template <class T, class P, class Fn> void ForEachPartOfKind(P& pc, Fn&& fn) {
    static_assert(std::is_same_v<std::remove_const_t<P>, PC>);
    auto& slot = ItemKind<T>::SlotIn(pc);
    if constexpr (part_detail::IsOptional<std::remove_cvref_t<decltype(slot)>>::value) {
        if (SlotHoldsPart(slot)) fn(*slot);
    } else {
        for (auto& part : slot)
            fn(part);
    }
}

// The PC's part of kind T with this hash; null when the PC does not hold it.
template <class T> const T* FindPart(const PC& pc, const std::string& hash) {
    const T* found = nullptr;
    ForEachPartOfKind<T>(pc, [&](const T& part) {
        if (!found && part.hwHash == hash) found = &part;
    });
    return found;
}

// Calls fn(part) for each part of the PC, kind by kind in the order. fn takes every kind of part
// (a generic lambda); with a PC that is not const it may change or move the parts.
template <class P, class Fn> void ForEachPart(P& pc, PartOrder order, Fn&& fn) {
    ForEachPartKind(order, [&](auto kind) { ForEachPartOfKind<KindType<decltype(kind)>>(pc, fn); });
}

// Puts the part into its slot of the PC: the slot for a single part, the end of the list for others.
template <class T> void PutPart(PC& pc, T part) {
    auto& slot = ItemKind<T>::SlotIn(pc);
    if constexpr (part_detail::IsOptional<std::remove_cvref_t<decltype(slot)>>::value)
        slot = std::move(part);
    else
        slot.push_back(std::move(part));
}

} // namespace pcw
