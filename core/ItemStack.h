#pragma once
// A bundle of items in thirteen kind lists: a maker's catalogue hardware, a
// shop's new stock, prizes, dark-net deliveries, the starter kit, a company's
// shared inventory. Unlike Inventory, memory comes before video cards. The
// bundle holds its items by value; whoever hands one out as a separate item
// copies it and gives it a new hwHash.
#include <cstddef>
#include <vector>

#include "core/CPU.h"
#include "core/Cooler.h"
#include "core/Fields.h"
#include "core/HDD.h"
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

struct ItemStack {
    std::vector<PC> pc;
    std::vector<PCCase> pcCase;
    std::vector<MotherBoard> mb;
    std::vector<CPU> cpu;
    std::vector<RAM> ram;
    std::vector<VideoCard> vc;
    std::vector<HDD> hdd;
    std::vector<SSD> ssd;
    std::vector<PowerSupply> ps;
    std::vector<Cooler> cool;
    std::vector<ThermalGrease> tg;
    std::vector<OS> os;
    std::vector<OSProgram> osP;

    PCW_FIELDS(ItemStack, pc, pcCase, mb, cpu, ram, vc, hdd, ssd, ps, cool, tg, os, osP)
    PCW_GENERAL_FORM_ONLY

    // Items over all thirteen lists.
    std::size_t ItemsCount() const;

    // Appends one hardware item of source, drawn at random (shared random
    // source): first one of the hardware kinds that source holds, each with the
    // same chance whatever its size, then one entry of that kind. PCs and
    // software are never drawn. False, and nothing added, when source holds no
    // hardware. Source is not changed (it may be this bundle itself).
    bool AddRandomItemFromItemStack(const ItemStack& source);
};

} // namespace pcw
