#include "shell/PrefabsController.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "shell/RayCastController.h"

namespace pcw {

PrefabsController* PrefabsController::Find() {
    if (!engine::Engine::HasCurrent()) return nullptr;
    engine::GameObject* o = engine::Engine::Current().Find(kObjectName);
    return o ? o->GetComponent<PrefabsController>() : nullptr;
}

Prefab* PrefabsController::Field(Prefab PrefabsController::*field) {
    PrefabsController* registry = Find();
    if (!registry) return nullptr;
    Prefab& prefab = registry->*field;
    return prefab.empty() ? nullptr : &prefab;
}

void PrefabsController::FillFromTemplates() {
    engine::Templates& templates = engine::Engine::Current().templates();
#define PCW_PREFAB_FILL(field, property)                                                                     \
    if (field.empty() && templates.Has(#field)) field.name = #field;
    PCW_PREFABS(PCW_PREFAB_FILL)
#undef PCW_PREFAB_FILL
}

engine::GameObject* PrefabsController::InstantiatePrefab(const Prefab* prefab, engine::GameObject* parent,
                                                         bool disableRaycasts) {
    if (!prefab || prefab->empty()) {
        engine::Log::Write("[PREFABS] no template to copy");
        return nullptr;
    }
    engine::GameObject* copy = nullptr;
    {
        engine::Engine::BuildScope scope; // the fill is written before the copy wakes
        copy = engine::Engine::Current().templates().Instantiate(prefab->name, parent);
        if (copy && prefab->fill) prefab->fill(*copy);
    }
    if (copy && disableRaycasts) RayCastController::DisableRayCasts(copy);
    return copy;
}

void PrefabsController::InstantiateInDevelopmentPrefab() {
    InstantiatePrefab(inDevelopmentPanelPrefab(), engine::Engine::Current().Find("Canvas"), false);
}

void PrefabsController::InstantiateUpdateDescriptionPanelPrefab() {
    InstantiatePrefab(updateDescriptionPanelPrefab(), engine::Engine::Current().Find("Canvas"), false);
}

PrefabsController* CreatePrefabsController(engine::GameObject* parent) {
    auto* registry =
        engine::GameObject::Create(PrefabsController::kObjectName, parent)->AddComponent<PrefabsController>();
    registry->FillFromTemplates();
    return registry;
}

} // namespace pcw
