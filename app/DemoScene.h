#pragma once
// A scene that shows every engine widget at work: buttons, toggle, slider, field, dropdown,
// images, a scroll list of rows, and a modal panel that closes with its hide clip.
namespace engine {
class Engine;
class Scene;
} // namespace engine

namespace pcw {

// Registers the scene under the build index, with its template and clips.
void RegisterDemoScene(engine::Engine& engine, int buildIndex);

// The 3D part of the demo scene (boxes to drag); built after the UI.
void AddDemoWorld(engine::Scene& scene);

} // namespace pcw
