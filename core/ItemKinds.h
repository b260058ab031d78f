#pragma once
// The twelve item kinds described once, and the PC as the thirteenth list of the bundles and the
// inventory. Code that handles every kind walks one of the lists below instead of naming the kinds:
//
//     ForEachKind<OwnedKinds>([&](auto kind) {
//         using T = KindType<decltype(kind)>;
//         total += ItemKind<T>::ListIn(inventory).size();
//     });
//
// ItemKind<T> says, for a kind: its list in a bundle or the inventory (ListIn: the member of the same
// name in Inventory, ItemStack and ItemHashesStack), its catalogue list (Catalogue, the one way to
// HardWareDB's list of it) and the catalogue document's list (PatternIn), its icon folders, its
// category, whether it is hardware, and for the parts of a PC its slot (SlotIn). The records stay
// incomplete here, so that each record's own header can read its kind's description.
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/HWCategory.h"
#include "core/ItemCommon.h"

namespace pcw {

struct PCCase;
struct MotherBoard;
struct CPU;
struct RAM;
struct VideoCard;
struct HDD;
struct SSD;
struct PowerSupply;
struct Cooler;
struct ThermalGrease;
struct OS;
struct OSProgram;
struct PC;

template <class... T> struct KindList {};

// The twelve kinds in the bundles' order (ItemStack: memory before video cards).
using ItemKinds = KindList<PCCase, MotherBoard, CPU, RAM, VideoCard, HDD, SSD, PowerSupply, Cooler,
                           ThermalGrease, OS, OSProgram>;
// The twelve kinds in the catalogue's order (the document, HardWareDB and Inventory: video cards before
// memory).
using CatalogueKinds = KindList<PCCase, MotherBoard, CPU, VideoCard, RAM, HDD, SSD, PowerSupply, Cooler,
                                ThermalGrease, OS, OSProgram>;
// The thirteen lists of the bundles and the inventory: the PCs, then the twelve kinds.
using OwnedKinds = KindList<PC, PCCase, MotherBoard, CPU, RAM, VideoCard, HDD, SSD, PowerSupply, Cooler,
                            ThermalGrease, OS, OSProgram>;

// The kind a walk hands to its function, as a tag: KindType<decltype(kind)>.
template <class T> using KindTag = std::type_identity<T>;
template <class Tag> using KindType = typename std::remove_cvref_t<Tag>::type;

// Calls fn(KindTag<T>{}) for each kind of the list, in its order.
template <class List, class Fn> constexpr void ForEachKind(Fn&& fn) {
    [&]<class... T>(KindList<T...>) { (fn(KindTag<T>{}), ...); }(List{});
}
// Whether pred(KindTag<T>{}) holds for every kind of the list; stops at the first that fails.
template <class List, class Pred> constexpr bool AllKinds(Pred&& pred) {
    return [&]<class... T>(KindList<T...>) { return (pred(KindTag<T>{}) && ...); }(List{});
}

template <class T> struct ItemKind;

// What the hardware kinds share: the maker names the icon.
struct HardwareKindBase {
    static constexpr bool hardware = true;
    template <class T> static const std::string& IconName(const T& item) { return item.manufacturer; }
};

// A kind's list in the bundles and the inventory (by the member name they share), and in the
// catalogue document.
#define PCW_KIND_LISTS_(list, patternList)                                                                   \
    template <class Lists> static auto& ListIn(Lists& lists) {                                               \
        return lists.list;                                                                                   \
    }                                                                                                        \
    template <class Pattern> static auto& PatternIn(Pattern& pattern) {                                      \
        return pattern.patternList;                                                                          \
    }
// A part of a PC: its slot in the PC (one optional part, or a list of parts).
#define PCW_KIND_SLOT_(slot)                                                                                 \
    template <class P> static auto& SlotIn(P& pc) {                                                          \
        return pc.slot;                                                                                      \
    }

template <> struct ItemKind<PCCase> : HardwareKindBase {
    static constexpr std::string_view iconFolder = "CASE";
    static constexpr std::string_view buttonIconFolder = iconFolder;
    static constexpr const HWCategory* category = &HWCategory::PCCase;
    static constexpr std::string_view catalogueNoun = "cases";
    static std::vector<PCCase>& Catalogue();
    PCW_KIND_LISTS_(pcCase, pcCaseList)
    PCW_KIND_SLOT_(pcCase)
};

template <> struct ItemKind<MotherBoard> : HardwareKindBase {
    static constexpr std::string_view iconFolder = "MB";
    static constexpr std::string_view buttonIconFolder = iconFolder;
    static constexpr const HWCategory* category = &HWCategory::MB;
    static constexpr std::string_view catalogueNoun = "motherboards";
    static std::vector<MotherBoard>& Catalogue();
    PCW_KIND_LISTS_(mb, motherBoardList)
    PCW_KIND_SLOT_(motherBoard)
};

template <> struct ItemKind<CPU> : HardwareKindBase {
    static constexpr std::string_view iconFolder = "CPU";
    static constexpr std::string_view buttonIconFolder = iconFolder;
    static constexpr const HWCategory* category = &HWCategory::CPU;
    static constexpr std::string_view catalogueNoun = "processors";
    static std::vector<CPU>& Catalogue();
    PCW_KIND_LISTS_(cpu, cpuList)
    PCW_KIND_SLOT_(cpu)
};

template <> struct ItemKind<RAM> : HardwareKindBase {
    static constexpr std::string_view iconFolder = "RAM";
    static constexpr std::string_view buttonIconFolder = iconFolder;
    static constexpr const HWCategory* category = &HWCategory::RAM;
    static constexpr std::string_view catalogueNoun = "memory sticks";
    static std::vector<RAM>& Catalogue();
    PCW_KIND_LISTS_(ram, ramList)
    PCW_KIND_SLOT_(RAMs)
};

template <> struct ItemKind<VideoCard> : HardwareKindBase {
    static constexpr std::string_view iconFolder = "GPU";
    static constexpr std::string_view buttonIconFolder = iconFolder;
    static constexpr const HWCategory* category = &HWCategory::VC;
    static constexpr std::string_view catalogueNoun = "video cards";
    static std::vector<VideoCard>& Catalogue();
    // Named after the chip maker, not the board maker.
    template <class T> static const std::string& IconName(const T& item) { return item.chipManufacturer; }
    PCW_KIND_LISTS_(vc, videoCardList)
    PCW_KIND_SLOT_(videoCards)
};

template <> struct ItemKind<HDD> : HardwareKindBase {
    static constexpr std::string_view iconFolder = "HDD";
    static constexpr std::string_view buttonIconFolder = iconFolder;
    static constexpr const HWCategory* category = &HWCategory::HDD;
    static constexpr std::string_view catalogueNoun = "hard disks";
    static std::vector<HDD>& Catalogue();
    PCW_KIND_LISTS_(hdd, hddList)
    PCW_KIND_SLOT_(HDDs)
};

template <> struct ItemKind<SSD> : HardwareKindBase {
    static constexpr std::string_view iconFolder = "SSD";
    static constexpr std::string_view buttonIconFolder = iconFolder;
    static constexpr const HWCategory* category = &HWCategory::SSD;
    static constexpr std::string_view catalogueNoun = "SSDs";
    static std::vector<SSD>& Catalogue();
    PCW_KIND_LISTS_(ssd, ssdList)
    PCW_KIND_SLOT_(SSDs)
};

template <> struct ItemKind<PowerSupply> : HardwareKindBase {
    static constexpr std::string_view iconFolder = "PS";
    static constexpr std::string_view buttonIconFolder = iconFolder;
    static constexpr const HWCategory* category = &HWCategory::PS;
    static constexpr std::string_view catalogueNoun = "power supplies";
    static std::vector<PowerSupply>& Catalogue();
    PCW_KIND_LISTS_(ps, powerSupplyList)
    PCW_KIND_SLOT_(powerSupply)
};

template <> struct ItemKind<Cooler> : HardwareKindBase {
    // One folder that answers to "Cooler" and "COOLER" alike (the resource look-up ignores case); the
    // button spells it in capitals.
    static constexpr std::string_view iconFolder = "Cooler";
    static constexpr std::string_view buttonIconFolder = "COOLER";
    static constexpr const HWCategory* category = &HWCategory::COOLER;
    static constexpr std::string_view catalogueNoun = "coolers";
    static std::vector<Cooler>& Catalogue();
    PCW_KIND_LISTS_(cool, coolerList)
    PCW_KIND_SLOT_(cooler)
};

template <> struct ItemKind<ThermalGrease> : HardwareKindBase {
    static constexpr std::string_view iconFolder = "TG";
    static constexpr std::string_view buttonIconFolder = iconFolder;
    static constexpr const HWCategory* category = &HWCategory::TG;
    static constexpr std::string_view catalogueNoun = "thermal greases";
    static std::vector<ThermalGrease>& Catalogue();
    PCW_KIND_LISTS_(tg, thermalGreaseList)
};

template <> struct ItemKind<OS> {
    static constexpr bool hardware = false;
    static constexpr std::string_view iconFolder = "OS";
    static constexpr std::string_view buttonIconFolder = iconFolder;
    static constexpr const HWCategory* category = &HWCategory::OS;
    static constexpr std::string_view catalogueNoun = "operating systems";
    static std::vector<OS>& Catalogue();
    template <class T> static const std::string& IconName(const T& item) { return item.osName; }
    PCW_KIND_LISTS_(os, osList)
};

template <> struct ItemKind<OSProgram> {
    static constexpr bool hardware = false;
    // Programs share the systems' folder and have no category of their own.
    static constexpr std::string_view iconFolder = "OS";
    static constexpr std::string_view buttonIconFolder = iconFolder;
    static constexpr const HWCategory* category = nullptr;
    static constexpr std::string_view catalogueNoun = "programs";
    static std::vector<OSProgram>& Catalogue();
    template <class T> static const std::string& IconName(const T& item) { return item.programName; }
    PCW_KIND_LISTS_(osP, osPList)
};

// The thirteenth list: assembled PCs are owned and bundled, never catalogued.
template <> struct ItemKind<PC> {
    static constexpr bool hardware = false;
    static constexpr const HWCategory* category = nullptr;
    template <class Lists> static auto& ListIn(Lists& lists) { return lists.pc; }
};

#undef PCW_KIND_LISTS_
#undef PCW_KIND_SLOT_

// One of the twelve kinds (the PC is none: it has no icon and no catalogue).
template <class T>
concept ItemKindRecord = requires {
    ItemKind<T>::iconFolder;
};

// The record's icon: "Sprites/Inventory/HWIcons/" folder "/" iconIndex "_" name.
template <class T> std::string KindIconSprite(const T& item) {
    return item_detail::IconPath(ItemKind<T>::iconFolder, item.iconIndex, ItemKind<T>::IconName(item));
}
// The item button's icon: the same, in the folder the button names.
template <class T> std::string KindButtonIconSprite(const T& item) {
    return item_detail::IconPath(ItemKind<T>::buttonIconFolder, item.iconIndex, ItemKind<T>::IconName(item));
}

// Entries over the thirteen lists of a bundle (Inventory, ItemStack or ItemHashesStack).
template <class Lists> std::size_t OwnedItemsCount(const Lists& lists) {
    std::size_t n = 0;
    ForEachKind<OwnedKinds>(
        [&](auto kind) { n += ItemKind<KindType<decltype(kind)>>::ListIn(lists).size(); });
    return n;
}

} // namespace pcw
