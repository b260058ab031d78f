#pragma once
// The desk of the main room (tag "PCTable"): where a case lies as the active PC, the parent of the
// desk monitor, and a tap on it opens the monitor upgrade.
#include <vector>

#include "engine/GameObject.h"
#include "engine/world/Math3D.h"
#include "engine/world/World3D.h"

namespace pcw {

class TableController : public engine::Behaviour, public engine::PointerHandler3D {
public:
    static constexpr const char* kTag = "PCTable";

    // Entry i is the case of the player's PC i; replaced by every room build (kept with the run).
    // Handles, so a case destroyed by a panel reads empty instead of dangling.
    static std::vector<engine::Ref<engine::GameObject>>& pcCases();

    // Pose of a case lying on the desk, local to the desk.
    engine::Vector3 PCPosition;
    engine::Vector3 PCRotation;

    // The case object of PC i; null when the index is out of range or the case is gone.
    static engine::GameObject* CaseAt(int index);

    // A press and release both on the desk.
    void OnPointerClick(const engine::PointerEvent3D&) override;

    // The desk of the current scene; null when there is none.
    static TableController* Find();
};

} // namespace pcw
