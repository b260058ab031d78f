#include "player/Inventory.h"

#include <algorithm>
#include <iterator>
#include <unordered_map>

namespace pcw {

namespace {

template <class T> void Append(std::vector<T>& to, std::vector<T>& from) {
    to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
    from.clear();
}

template <class T> bool Covers(const Inventory& inventory, const std::vector<std::string>& hashes) {
    if (hashes.empty()) return true;
    // Each hash may be asked for as many times as entries bear it.
    std::unordered_map<std::string, std::size_t> asked;
    for (const std::string& h : hashes)
        if (++asked[h] > inventory.CountItemsByHash<T>(h)) return false;
    return true;
}

template <class T>
void Take(std::vector<T>& from, const std::vector<std::string>& hashes, std::vector<T>& to) {
    for (const std::string& h : hashes) {
        auto it = std::find_if(from.begin(), from.end(), [&](const T& e) { return e.hwHash == h; });
        if (it == from.end()) continue;
        to.push_back(std::move(*it));
        from.erase(it);
    }
}

} // namespace

void Inventory::AddItems(ItemStack s) {
    ForEachKind<OwnedKinds>([&](auto kind) {
        using T = KindType<decltype(kind)>;
        Append(ListOf<T>(), ItemKind<T>::ListIn(s));
    });
}

bool Inventory::CanWithdraw(const ItemHashesStack& h) const {
    return AllKinds<OwnedKinds>([&](auto kind) {
        using T = KindType<decltype(kind)>;
        return Covers<T>(*this, ItemKind<T>::ListIn(h));
    });
}

ItemStack Inventory::WithdrawItems(const ItemHashesStack& h) {
    ItemStack result;
    ForEachKind<OwnedKinds>([&](auto kind) {
        using T = KindType<decltype(kind)>;
        Take(ListOf<T>(), ItemKind<T>::ListIn(h), ItemKind<T>::ListIn(result));
    });
    return result;
}

std::size_t Inventory::ItemsCount() const {
    return OwnedItemsCount(*this);
}

} // namespace pcw
