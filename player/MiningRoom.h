#pragma once
// The mining farm as the record keeps it (plain data; the farm screen is the mining feature's).
// A PC is either in the farm or in the room, never in both.
#include <cstdint>
#include <vector>

#include "core/Fields.h"
#include "core/PC.h"

namespace pcw {

struct MiningRoomBoughtStatus {
    bool bought = false;
    int32_t adsLeft = 4; // ads still to watch to unlock the farm

    PCW_FIELDS(MiningRoomBoughtStatus, bought, adsLeft)
};

struct MiningRoomParameters {
    int32_t roomLevel = 1;
    int32_t pcLimit = 5;

    PCW_FIELDS(MiningRoomParameters, roomLevel, pcLimit)
};

struct MiningRoom {
    std::vector<PC> miningPC;
    MiningRoomBoughtStatus status;
    MiningRoomParameters parameters;

    PCW_FIELDS(MiningRoom, miningPC, status, parameters)
};

} // namespace pcw
