#pragma once
// The way into the item card for panels of the shell (the disassembly list): the card of one item,
// opened for that very item, no copy. The item screens put their opener into the run's `open()` when
// they are built; until then a tap only logs. The pointer is valid for the call only: the card keeps what it
// needs of the item itself.
#include <functional>
#include <variant>

#include "core/CPU.h"
#include "core/Cooler.h"
#include "core/HDD.h"
#include "core/ItemKinds.h"
#include "core/MotherBoard.h"
#include "core/OS.h"
#include "core/OSProgram.h"
#include "core/PCCase.h"
#include "core/PowerSupply.h"
#include "core/RAM.h"
#include "core/SSD.h"
#include "core/ThermalGrease.h"
#include "core/VideoCard.h"

namespace pcw {

namespace item_card_detail {
template <class List> struct PointerVariant;
template <class... T> struct PointerVariant<KindList<T...>> { using type = std::variant<const T*...>; };
} // namespace item_card_detail

// One item of any of the twelve kinds.
using ItemRef = item_card_detail::PointerVariant<ItemKinds>::type;

struct ItemCard {
    // The card's mode whose only action is its OK button.
    static constexpr int kOverviewMode = 5;
    using Opener = std::function<void(ItemRef item, int mode)>;
    static Opener& open();

    static void Open(ItemRef item, int mode);
};

} // namespace pcw
