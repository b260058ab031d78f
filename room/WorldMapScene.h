#pragma once
// The world map scene (build index 5): the scrollable map with one building per hardware maker, its
// markers, the back button and the markers switch.
//
// The shops and the companies add their parts without editing the map:
//   WorldMapHooks::AddBuildStep("shops", [](const WorldMapParts& p) {
//       for (auto& b : p.buildings) ... b.object (a button) leads into the shop of b.maker ...
//   });
#include <functional>
#include <string>
#include <vector>

#include "engine/GameObject.h"

namespace engine {
class Engine;
class ScrollRect;
} // namespace engine

namespace pcw {

class WorldMapController;

// The makers with a building, in the order of the company list.
const std::vector<std::string>& WorldMapMakers();

struct WorldMapBuilding {
    std::string maker;
    engine::GameObject* object = nullptr; // named after the maker; a button; child "ManufacturerImage"
};

struct WorldMapParts {
    engine::GameObject* canvas = nullptr;
    engine::ScrollRect* scrollRect = nullptr;
    engine::GameObject* map = nullptr; // "Canvas/WorldMap/Viewport/WorldMapImage"
    std::vector<WorldMapBuilding> buildings;
    WorldMapController* controller = nullptr;
};

class WorldMapHooks {
public:
    using BuildStep = std::function<void(const WorldMapParts&)>;
    // Run at the end of every build of the map scene; a step of the same key is replaced.
    static void AddBuildStep(const std::string& key, BuildStep step);
    static void RunBuildSteps(const WorldMapParts& parts);
};

void RegisterWorldMapScene(engine::Engine& engine);

} // namespace pcw
