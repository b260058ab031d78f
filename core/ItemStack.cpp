#include "core/ItemStack.h"

#include "core/ItemKinds.h"
#include "core/Random.h"

namespace pcw {

namespace {

template <class T> void AppendOneOf(const std::vector<T>& from, std::vector<T>& to) {
    // Taken out first: from and to may be the same list.
    T item = from[Random::Shared().Index(from.size())];
    to.push_back(std::move(item));
}

} // namespace

std::size_t ItemStack::ItemsCount() const {
    return OwnedItemsCount(*this);
}

bool ItemStack::AddRandomItemFromItemStack(const ItemStack& source) {
    // The hardware kinds source holds, in the bundles' order (cases, boards, processors, memory, video
    // cards, hard disks, SSDs, power supplies, coolers, thermal pastes): the order of the draw.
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
            const std::vector<T>& from = ItemKind<T>::ListIn(source);
            if (added || from.empty()) return;
            if (pick-- > 0) return;
            AppendOneOf(from, ItemKind<T>::ListIn(*this));
            added = true;
        }
    });
    return added;
}

} // namespace pcw
