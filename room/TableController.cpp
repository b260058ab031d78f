/*
 * Keeps the player's case objects as a list of handles in the current GameSession, indexed by PC,
 * and turns a tap on the desk into the monitor upgrade panel. The list belongs to the session and
 * not to a desk object, so it can be read without finding the desk.
 */
#include "room/TableController.h"

#include "core/GameSession.h"
#include "engine/Engine.h"
#include "shell/PrefabsController.h"
#include "shell/RayCastController.h"

namespace pcw {

namespace {
struct TableRun {
    std::vector<engine::Ref<engine::GameObject>> pcCases;
};
} // namespace

std::vector<engine::Ref<engine::GameObject>>& TableController::pcCases() {
    return GameSession::Current().Part<TableRun>().pcCases;
}

engine::GameObject* TableController::CaseAt(int index) {
    const auto& cases = pcCases();
    // Negative indexes are turned away before the cast to size_t, which would make them huge.
    if (index < 0 || index >= static_cast<int>(cases.size())) return nullptr;
    return cases[static_cast<size_t>(index)].get();
}

void TableController::OnPointerClick(const engine::PointerEvent3D&) {
    // While a panel has ray casts switched off, a tap does nothing.
    if (!RayCastController::RayCastsEnabled()) return;
    engine::GameObject* canvas = engine::Engine::Current().Find("Canvas");
    if (!canvas) return;
    PrefabsController::InstantiatePrefab(PrefabsController::upgradeMonitorPanel(), canvas, false);
}

TableController* TableController::Find() {
    if (!engine::Engine::HasCurrent()) return nullptr;
    engine::GameObject* o = engine::Engine::Current().FindWithTag(kTag);
    return o ? o->GetComponent<TableController>() : nullptr;
}

} // namespace pcw
