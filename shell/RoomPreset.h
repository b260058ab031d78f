#pragma once
// One home room that the room upgrade offers; GameController holds one per room id.
#include <cstdint>
#include <string>

namespace pcw {

struct RoomPreset {
    int32_t id = 0;
    int32_t pcCapacity = 0;
    float price = 0;    // dollars
    std::string prefab; // the room's 3D template
    std::string sprite; // its picture
};

} // namespace pcw
