#pragma once
// A case model of the room set on a table (the workshop's and the overclocking bench): painted in
// the case's colour, without the room's dragging, turning about the vertical, its settling clip
// played under the name it was added with.
#include <string>

#include "core/Enums.h"
#include "engine/GameObject.h"

namespace pcw {

struct CaseModelLook {
    float scale = 0.25f;
    float turnSpeed = 35.0f; // degrees per second
    const char* clip = "PCAnimation";
};

// Null when the template is unknown.
engine::GameObject* PlaceCaseModel(engine::GameObject* table, const std::string& modelTemplate, int colorSlot,
                                   PCCaseColor color, const CaseModelLook& look);

} // namespace pcw
