#pragma once
// A bundle of item ids in the thirteen kind lists of ItemStack (same order, same keys): the items offered
// and asked for in a trade between friends. Each entry is the hwHash of an item of that list's kind.
#include <cstddef>
#include <string>
#include <vector>

#include "core/Fields.h"

namespace pcw {

struct ItemHashesStack {
    std::vector<std::string> pc;
    std::vector<std::string> pcCase;
    std::vector<std::string> mb;
    std::vector<std::string> cpu;
    std::vector<std::string> ram;
    std::vector<std::string> vc;
    std::vector<std::string> hdd;
    std::vector<std::string> ssd;
    std::vector<std::string> ps;
    std::vector<std::string> cool;
    std::vector<std::string> tg;
    std::vector<std::string> os;
    std::vector<std::string> osP;

    PCW_FIELDS(ItemHashesStack, pc, pcCase, mb, cpu, ram, vc, hdd, ssd, ps, cool, tg, os, osP)

    // Ids over all thirteen lists.
    std::size_t ItemsCount() const;
};

} // namespace pcw
