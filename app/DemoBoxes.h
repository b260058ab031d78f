#pragma once
// The 3D part of the demo scene: a floor, three boxes the pointer can drag across it, a camera
// and a light.
namespace app {

void AddDemoBoxes();

} // namespace app
