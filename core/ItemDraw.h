#pragma once
// One hardware item drawn at random from a bundle of kind lists: an ItemStack, or ItemRefs, a maker's
// catalogue hardware held as pointers, so that a shop's draw copies only the items it keeps. Both
// draw the same way from the shared random source.
#include <cstddef>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/ItemKinds.h"
#include "core/Random.h"

namespace pcw {

// Pointers into the catalogue's lists, one list per hardware kind, named as in ItemStack. Valid
// until the catalogue is loaded again.
struct ItemRefs {
    std::vector<const PCCase*> pcCase;
    std::vector<const MotherBoard*> mb;
    std::vector<const CPU*> cpu;
    std::vector<const RAM*> ram;
    std::vector<const VideoCard*> vc;
    std::vector<const HDD*> hdd;
    std::vector<const SSD*> ssd;
    std::vector<const PowerSupply*> ps;
    std::vector<const Cooler*> cool;
    std::vector<const ThermalGrease*> tg;

    std::size_t ItemsCount() const {
        std::size_t n = 0;
        ForEachKind<ItemKinds>([&](auto kind) {
            using T = KindType<decltype(kind)>;
            if constexpr (ItemKind<T>::hardware) n += ItemKind<T>::ListIn(*this).size();
        });
        return n;
    }
};

// The maker's hardware in catalogue order, without the Exclusive ones (a shop never stocks those).
ItemRefs MakersItems(std::string_view manufacturer);
// MakersItems of every maker at once, in one pass over the catalogue; keyed by views of the
// catalogue's own maker names.
std::unordered_map<std::string_view, ItemRefs> ItemsByMaker();

// Appends to into one hardware entry of source: first one of the hardware kinds source holds, each
// with the same chance whatever its size, then one entry of that kind. False, and nothing added,
// when source holds no hardware. Source and into may be the same bundle.
template <class Source, class Into> bool DrawRandomItem(const Source& source, Into& into) {
    std::size_t held = 0;
    ForEachKind<ItemKinds>([&](auto kind) {
        using T = KindType<decltype(kind)>;
        if constexpr (ItemKind<T>::hardware)
            if (!ItemKind<T>::ListIn(source).empty()) ++held;
    });
    if (held == 0) return false;

    std::size_t pick = Random::Shared().Index(held);
    bool added = false;
    ForEachKind<ItemKinds>([&](auto kind) {
        using T = KindType<decltype(kind)>;
        if constexpr (ItemKind<T>::hardware) {
            const auto& from = ItemKind<T>::ListIn(source);
            if (added || from.empty()) return;
            if (pick-- > 0) return;
            // Taken out first: from and into's list may be the same.
            auto item = from[Random::Shared().Index(from.size())];
            ItemKind<T>::ListIn(into).push_back(std::move(item));
            added = true;
        }
    });
    return added;
}

} // namespace pcw
