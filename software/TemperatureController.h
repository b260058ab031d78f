#pragma once
// The CPU and video-card temperatures of the monitor panel: each moves once a second toward a
// target set by the PC's state; a CPU hotter than its rated limit while the PC is on turns the PC off
// with the blue screen. Nothing of it is stored; it starts near the room temperature each opening.
#include <optional>

#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "software/SoftwareRules.h"

namespace pcw {

class SoftwareController;

class TemperatureController : public engine::Behaviour {
public:
    engine::Ref<SoftwareController> softwareController;
    engine::Ref<engine::Text> CPUTemperature;
    engine::Ref<engine::Text> VideoCardTemperature;
    TemperatureHandler cpuTemperatureHandler;
    TemperatureHandler videoCardTemperatureHandler;
    float roomTemperature = 25;

    void Start() override;
    void DisplayTemperature();
    // Off when the PC had no CPU or cooler at the start (logged).
    bool running() const { return running_; }

private:
    engine::Routine Updator(TemperatureHandler* handler);
    engine::Routine TemperatureUpdator();
    void Tick();
    bool running_ = false;
};

} // namespace pcw
