#pragma once
// The desk monitor of the player's room. Not an inventory item: the player holds exactly one, the
// starting monitor until a preset from the upgrade panel replaces it.
#include <cstdint>
#include <string>

#include "core/Fields.h"

namespace pcw {

struct Monitor {
    int32_t prefabId = 0;
    std::string model = "FIRST MONITOR";
    int32_t frequencyLimit = 60;
    std::string resolution = "1366x768";
    int32_t diagonal = 23;
    std::string matrix = "TN + Film";
    int32_t minimumRequirementUserLevel = 0;
    float price = 0.0f; // bitcoin

    PCW_FIELDS(Monitor, prefabId, model, frequencyLimit, resolution, diagonal, matrix,
               minimumRequirementUserLevel, price)

    Monitor Copy() const { return *this; }
};

} // namespace pcw
