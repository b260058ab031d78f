#pragma once
// The workshop scene (build index 4): the bench with the bought monitor and the case model in 3D,
// and on the canvas the step strip, the case message, the progress list, the step list area, the
// step buttons, the built-PC panel and the fade that ends an edit. BuildingController sits on
// "Canvas".
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace pcw {

// The progress line templates, by BuildingController::LineKind.
std::vector<std::string> WorkshopLineTemplates();
// The scene, its line templates and its clips ("CanvasGroupAlpha130", "PCAnimation").
void RegisterWorkshopScene(engine::Engine& engine);

} // namespace pcw
