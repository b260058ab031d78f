#pragma once
// The way into the item card for panels of the shell (the disassembly list): the card of one item,
// opened for that very item, no copy. The item screens put their opener into `open` when they are
// built; until then a tap only logs. The pointer is valid for the call only: the card keeps what it
// needs of the item itself.
#include <functional>
#include <variant>

#include "core/CPU.h"
#include "core/Cooler.h"
#include "core/HDD.h"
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

using ItemRef = std::variant<const PCCase*, const MotherBoard*, const CPU*, const RAM*, const VideoCard*,
                             const HDD*, const SSD*, const PowerSupply*, const Cooler*, const ThermalGrease*,
                             const OS*, const OSProgram*>;

struct ItemCard {
    // The card's mode whose only action is its OK button.
    static constexpr int kOverviewMode = 5;
    static inline std::function<void(ItemRef item, int mode)> open;

    static void Open(ItemRef item, int mode);
};

} // namespace pcw
