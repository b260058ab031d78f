#pragma once
// The player's home: which room preset, how many PCs it holds, the tree prize and the desk monitor.
#include <cstdint>

#include "core/Fields.h"
#include "core/Monitor.h"

namespace pcw {

struct Property {
    int32_t roomId = 0;
    int32_t maxCapacityPC = 2;
    bool cTree = false;
    Monitor monitor;

    PCW_FIELDS(Property, roomId, maxCapacityPC, cTree, monitor)
};

} // namespace pcw
