/*
 * Stores scene and template builders under a key and looks them up later; templates are also run
 * here, while scene builders are only handed out.
 */
#include "engine/Scene.h"

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {

void SceneRegistry::Register(int buildIndex, std::string name, SceneBuilder builder) {
    scenes_[buildIndex] = Entry{std::move(name), std::move(builder)};
}

// The shared empty string lets an unknown index still return a valid reference.
const std::string& SceneRegistry::NameOf(int buildIndex) const {
    static const std::string none;
    auto it = scenes_.find(buildIndex);
    return it == scenes_.end() ? none : it->second.name;
}

// The pointer leads into the map, so registering the same index again changes the builder behind
// it.
const SceneBuilder* SceneRegistry::BuilderOf(int buildIndex) const {
    auto it = scenes_.find(buildIndex);
    return it == scenes_.end() ? nullptr : &it->second.builder;
}

void Templates::Register(const std::string& name, TemplateBuilder builder) {
    builders_[name] = std::move(builder);
}

GameObject* Templates::Instantiate(const std::string& name, GameObject* parent) {
    auto it = builders_.find(name);
    if (it == builders_.end()) {
        Log::Write("[TEMPLATES] No template named " + name);
        return nullptr;
    }
    // Stays alive until the builder has returned.
    Engine::BuildScope scope;
    return it->second(parent);
}

} // namespace engine
