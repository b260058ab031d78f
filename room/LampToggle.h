#pragma once
// The room's lamp: a press switches its child "Spot Light" on or off, also while a panel holds
// taps on 3D objects off.
#include "engine/GameObject.h"
#include "engine/world/World3D.h"

namespace pcw {

class LampToggle : public engine::Behaviour, public engine::PointerHandler3D {
public:
    static constexpr const char* kLightName = "Spot Light";

    void Toggle();

    void OnPointerDown(const engine::PointerEvent3D&) override { Toggle(); }
    bool ReceivesWhileTapsOff() const override { return true; }
};

} // namespace pcw
