#pragma once
// The room camera's target, on "Camera Target": it glides in x and z to the view whose flag is set
// (main room, settings corner, close to the desk for the PC menu); the camera hangs below it.
#include "engine/GameObject.h"
#include "engine/world/Math3D.h"

namespace pcw {

class MainCameraController : public engine::Behaviour {
public:
    static constexpr const char* kObjectName = "Camera Target";

    bool MainState = true;
    bool SettingsState = false;
    bool PCContextMenuState = false;
    // World positions of the target in each view; only x and z are used.
    engine::Vector3 MainStateVector;
    engine::Vector3 SettingsStateVector;
    engine::Vector3 PCContextMenuStateVector;
    float transitionCameraSpeed = 12.f; // glide fraction per second

    void SetMainState();
    void SetSettingsState();
    void SetPCContextState();

    void Update() override;

    // The controller on "Camera Target" of the current scene; null when there is none.
    static MainCameraController* Find();
};

} // namespace pcw
