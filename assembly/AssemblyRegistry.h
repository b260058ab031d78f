#pragma once
// Registers the workshop with the engine (called by RegisterGame): its scene and templates, and the
// main room's ways in: the main menu's "BuildPCButton" (a new PC) and the PC menu's "UpgradeButton"
// (rework the PC on the desk).
namespace engine {
class Engine;
}

namespace pcw {

void RegisterAssembly(engine::Engine& engine);

// What the room's two buttons do: set the workshop's mode (and the PC to edit), switch taps on 3D
// objects back on and load the workshop.
void CreateNewPC();
void EditActivePC(int activePCIndex);

} // namespace pcw
