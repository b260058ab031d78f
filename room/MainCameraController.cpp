/*
 * Moves the camera target toward one of three stored positions, chosen by three flags. Each setter
 * writes all three flags, so one call leaves exactly one set; the move itself happens in Update, a
 * little every frame.
 */
#include "room/MainCameraController.h"

#include "engine/Engine.h"

namespace pcw {

void MainCameraController::SetMainState() {
    MainState = true;
    SettingsState = false;
    PCContextMenuState = false;
}

void MainCameraController::SetSettingsState() {
    MainState = false;
    SettingsState = true;
    PCContextMenuState = false;
}

void MainCameraController::SetPCContextState() {
    MainState = false;
    SettingsState = false;
    PCContextMenuState = true;
}

// If several flags are set directly, main wins over settings and settings over the PC view. With
// none set the target stays where it is. The height is kept as it was.
void MainCameraController::Update() {
    const engine::Vector3* target = nullptr;
    if (MainState)
        target = &MainStateVector;
    else if (SettingsState)
        target = &SettingsStateVector;
    else if (PCContextMenuState)
        target = &PCContextMenuStateVector;
    if (!target) return;
    engine::Transform& t = gameObject()->transform;
    // Scaled by frame time: a speed of 12 at 60 frames per second gives a step of 0.2.
    const float s = transitionCameraSpeed * static_cast<float>(engine::Engine::Current().time().deltaTime);
    engine::Vector3 p = t.position();
    p.x = engine::SmoothStepToward(p.x, target->x, s);
    p.z = engine::SmoothStepToward(p.z, target->z, s);
    t.SetPosition(p);
}

MainCameraController* MainCameraController::Find() {
    if (!engine::Engine::HasCurrent()) return nullptr;
    engine::GameObject* o = engine::Engine::Current().Find(kObjectName);
    return o ? o->GetComponent<MainCameraController>() : nullptr;
}

} // namespace pcw
