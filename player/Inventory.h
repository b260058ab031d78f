#pragma once
// Everything the player owns: the assembled PCs and the loose items, one list per kind (video cards
// before memory, unlike the bundles). Entries are found, tested and withdrawn by hwHash; bundles come
// in whole. Nothing here saves: the caller saves after it changed the record.
#include <cstddef>
#include <string>
#include <vector>

#include "core/CPU.h"
#include "core/Cooler.h"
#include "core/Fields.h"
#include "core/HDD.h"
#include "core/ItemHashesStack.h"
#include "core/ItemKinds.h"
#include "core/ItemStack.h"
#include "core/MotherBoard.h"
#include "core/OS.h"
#include "core/OSProgram.h"
#include "core/PC.h"
#include "core/PCCase.h"
#include "core/PowerSupply.h"
#include "core/RAM.h"
#include "core/SSD.h"
#include "core/ThermalGrease.h"
#include "core/VideoCard.h"

namespace pcw {

struct Inventory {
    std::vector<PC> pc;
    std::vector<PCCase> pcCase;
    std::vector<MotherBoard> mb;
    std::vector<CPU> cpu;
    std::vector<VideoCard> vc;
    std::vector<RAM> ram;
    std::vector<HDD> hdd;
    std::vector<SSD> ssd;
    std::vector<PowerSupply> ps;
    std::vector<Cooler> cool;
    std::vector<ThermalGrease> tg;
    std::vector<OS> os;
    std::vector<OSProgram> osP;

    PCW_FIELDS(Inventory, pc, pcCase, mb, cpu, vc, ram, hdd, ssd, ps, cool, tg, os, osP)

    // The list of a kind (one of the thirteen of OwnedKinds).
    template <class T> std::vector<T>& ListOf();
    template <class T> const std::vector<T>& ListOf() const {
        return const_cast<Inventory*>(this)->ListOf<T>();
    }

    // The first entry of that kind with exactly this hash, or null. For immediate use only: keep the
    // hash, not the pointer, across a frame.
    template <class T> T* GetItemByHash(const std::string& hwHash);
    template <class T> const T* GetItemByHash(const std::string& hwHash) const {
        return const_cast<Inventory*>(this)->GetItemByHash<T>(hwHash);
    }
    template <class T> bool HasItemByHash(const std::string& hwHash) const {
        return GetItemByHash<T>(hwHash) != nullptr;
    }
    // Entries of that kind bearing the hash.
    template <class T> std::size_t CountItemsByHash(const std::string& hwHash) const;

    // Appends every entry of the bundle to its kind's list, as it is: no copy, no new hash, no test.
    void AddItems(ItemStack itemStack);
    // Whether every hash of the bundle names an entry of its own kind here; a hash listed n times
    // needs n entries bearing it.
    bool CanWithdraw(const ItemHashesStack& hashesStack) const;
    // Takes out, for each hash of the bundle, the first entry of its kind bearing it (only that one),
    // and returns them. A hash that names nothing takes nothing. Callers test CanWithdraw first.
    ItemStack WithdrawItems(const ItemHashesStack& hashesStack);

    // Entries over all thirteen lists.
    std::size_t ItemsCount() const;
};

template <class T> std::vector<T>& Inventory::ListOf() {
    return ItemKind<T>::ListIn(*this);
}

template <class T> T* Inventory::GetItemByHash(const std::string& hwHash) {
    for (T& entry : ListOf<T>())
        if (entry.hwHash == hwHash) return &entry;
    return nullptr;
}

template <class T> std::size_t Inventory::CountItemsByHash(const std::string& hwHash) const {
    std::size_t n = 0;
    for (const T& entry : ListOf<T>())
        if (entry.hwHash == hwHash) ++n;
    return n;
}

} // namespace pcw
