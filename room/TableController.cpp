#include "room/TableController.h"

#include "engine/Engine.h"
#include "shell/PrefabsController.h"
#include "shell/RayCastController.h"

namespace pcw {

engine::GameObject* TableController::CaseAt(int index) {
    if (index < 0 || index >= static_cast<int>(pcCases.size())) return nullptr;
    return pcCases[static_cast<size_t>(index)].get();
}

void TableController::OnPointerClick(const engine::PointerEvent3D&) {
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
