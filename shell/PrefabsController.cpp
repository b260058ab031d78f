/*
 * Keeps a scene's list of named templates and makes copies of them. Register hands a builder to
 * the engine and notes its name, and FillFromTemplates later turns the noted names into entries of
 * a registry object. Get finds that object by name in the scene and returns an entry, which
 * InstantiatePrefab copies under a parent.
 */
#include "shell/PrefabsController.h"

#include <set>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "shell/RayCastController.h"

namespace pcw {
namespace {

// The names the subsystems gave their panels and toasts; it goes with the engine.
class PrefabNames final : public engine::EngineSystem {
public:
    std::set<std::string> names;
};

PrefabNames& NamesOf(engine::Engine& engine) {
    if (auto* names = engine.GetSystem<PrefabNames>()) return *names;
    return *engine.AddSystem(std::make_unique<PrefabNames>());
}

} // namespace

void PrefabsController::Register(engine::Engine& engine, const std::string& name,
                                 engine::TemplateBuilder builder) {
    engine.templates().Register(name, std::move(builder));
    // A set, so registering a name again adds no second entry. A registry that is already filled
    // does not see a new name until FillFromTemplates runs again.
    NamesOf(engine).names.insert(name);
}

PrefabsController* PrefabsController::Find() {
    if (!engine::Engine::HasCurrent()) return nullptr;
    engine::GameObject* o = engine::Engine::Current().Find(kObjectName);
    return o ? o->GetComponent<PrefabsController>() : nullptr;
}

Prefab* PrefabsController::Get(const std::string& name) {
    PrefabsController* registry = Find();
    if (!registry) return nullptr;
    auto it = registry->prefabs.find(name);
    // An unknown name and an empty entry both give null, which InstantiatePrefab accepts and logs.
    // The pointer leads into the registry's own map, so it must not be kept beyond the registry's
    // life.
    return it == registry->prefabs.end() || it->second.empty() ? nullptr : &it->second;
}

void PrefabsController::FillFromTemplates() {
    engine::Engine& engine = engine::Engine::Current();
    for (const std::string& name : NamesOf(engine).names)
        if (!prefabs.count(name) && engine.templates().Has(name)) prefabs[name].name = name;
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
    // Runs after the scope has closed, so it works on a copy that is filled and awake.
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
