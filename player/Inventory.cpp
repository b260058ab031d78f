#include "player/Inventory.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <unordered_map>

namespace pcw {

namespace {

template <class T> void Append(std::vector<T>& to, std::vector<T>& from) {
    to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
    from.clear();
}

// Hashes by how many times they are asked for; the views point into the bundle.
using Asked = std::unordered_map<std::string_view, std::size_t>;

Asked CountAsked(const std::vector<std::string>& hashes) {
    Asked asked;
    asked.reserve(hashes.size());
    for (const std::string& h : hashes)
        ++asked[h];
    return asked;
}

template <class T> bool Covers(const std::vector<T>& list, const std::vector<std::string>& hashes) {
    if (hashes.empty()) return true;
    // Each hash may be asked for as many times as entries bear it: one pass over the list pays them off.
    Asked asked = CountAsked(hashes);
    std::size_t owed = hashes.size();
    for (const T& entry : list) {
        auto it = asked.find(entry.hwHash);
        if (it == asked.end() || it->second == 0) continue;
        --it->second;
        if (--owed == 0) return true;
    }
    return false;
}

// For each hash in turn, the first entry bearing it that no earlier hash took: the n-th time a hash is
// asked for takes the n-th entry bearing it. One pass marks them, one moves them out in the bundle's
// order, one closes the gaps, keeping the rest in order.
template <class T>
void Take(std::vector<T>& from, const std::vector<std::string>& hashes, std::vector<T>& to) {
    if (hashes.empty()) return;
    Asked asked = CountAsked(hashes);
    // Per hash, the places of the entries to take, in list order.
    std::unordered_map<std::string_view, std::vector<std::size_t>> places;
    std::vector<bool> taken(from.size(), false);
    for (std::size_t i = 0; i < from.size(); ++i) {
        auto it = asked.find(from[i].hwHash);
        if (it == asked.end() || it->second == 0) continue;
        --it->second;
        places[it->first].push_back(i);
        taken[i] = true;
    }
    std::unordered_map<std::string_view, std::size_t> next;
    to.reserve(to.size() + hashes.size());
    for (const std::string& h : hashes) {
        auto it = places.find(h);
        if (it == places.end()) continue;
        std::size_t& n = next[it->first];
        if (n < it->second.size()) to.push_back(std::move(from[it->second[n++]]));
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < from.size(); ++i)
        if (!taken[i]) {
            if (kept != i) from[kept] = std::move(from[i]);
            ++kept;
        }
    from.erase(from.begin() + static_cast<std::ptrdiff_t>(kept), from.end());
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
        return Covers(ListOf<T>(), ItemKind<T>::ListIn(h));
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
