/*
 * Runs the panel's heat model as three endless routines that each repeat once a second. Two of
 * them move the CPU and video-card handlers toward their targets, while the third sets those
 * targets from the PC's state, checks for overheating and writes the labels. They share the two
 * handler members, which Start must fill before it launches them.
 */
#include "software/TemperatureController.h"

#include "core/PC.h"
#include "core/Random.h"
#include "engine/Log.h"
#include "software/SoftwareController.h"

namespace pcw {
namespace {

float Noise() {
    return Random::Shared().Float(-2.0f, 2.0f);
}

} // namespace

void TemperatureController::Start() {
    SoftwareController* software = softwareController.get();
    const PC* pc = software ? software->pc() : nullptr;
    const CPU* cpu = pc ? pc->InstalledCPU() : nullptr;
    const Cooler* cooler = pc ? pc->InstalledCooler() : nullptr;
    if (!cpu || !cooler) {
        // Power-on refuses such a PC, so it never heats up.
        engine::Log::Write("[TEMPERATURE] No CPU or cooler: the temperature model is off");
        if (engine::Text* t = CPUTemperature.get()) t->text = "--";
        if (engine::Text* t = VideoCardTemperature.get()) t->text = "--";
        return;
    }
    const float cpuMax = CPUMaximumTemperature(*cpu, *cooler, roomTemperature);
    // The CPU's maximum is passed along because a PC without a card uses it for the second reading
    // as well.
    const float vcMax = VideoCardMaximumTemperature(*pc, cpuMax);
    cpuTemperatureHandler = TemperatureHandler::Make(roomTemperature, cpuMax, Noise());
    videoCardTemperatureHandler = TemperatureHandler::Make(roomTemperature, vcMax, Noise());
    running_ = true;
    // The routine keeps a pointer to the member, so the handler must stay in place while the
    // routine runs.
    StartRoutine(Updator(&cpuTemperatureHandler));
    StartRoutine(Updator(&videoCardTemperatureHandler));
    StartRoutine(TemperatureUpdator());
}

engine::Routine TemperatureController::Updator(TemperatureHandler* handler) {
    for (;;) {
        const float u = Noise();
        const float u2 = Noise();
        handler->Step(u, u2);
        co_await engine::WaitSeconds(1);
    }
}

engine::Routine TemperatureController::TemperatureUpdator() {
    for (;;) {
        Tick();
        co_await engine::WaitSeconds(1);
    }
}

void TemperatureController::Tick() {
    SoftwareController* software = softwareController.get();
    if (!software) return;
    const float load = LoadFor(software->softwareState);
    cpuTemperatureHandler.SetPerfomance(load);
    videoCardTemperatureHandler.SetPerfomance(load);
    const PC* pc = software->pc();
    const CPU* cpu = pc ? pc->InstalledCPU() : nullptr;
    // The comparison uses the CPU's rated limit, not the computed maximum that the handler heads
    // for, so a well-cooled CPU may never reach it. Without the Off test, a PC that is off but
    // still hot would be shut down again on the next tick.
    if (cpu && cpuTemperatureHandler.temperature > cpu->maxTemperature &&
        software->softwareState != SoftwareState::Off) {
        engine::Log::Write("[TEMPERATURE] The CPU overheated");
        software->TurnOff();
        software->ShowBSODError();
        // The load set above came from the state before the shutdown. Zeroing it here starts the
        // cooling now instead of one tick later.
        cpuTemperatureHandler.SetPerfomance(0);
        videoCardTemperatureHandler.SetPerfomance(0);
    }
    DisplayTemperature();
}

void TemperatureController::DisplayTemperature() {
    if (engine::Text* t = CPUTemperature.get()) t->text = TemperatureText(cpuTemperatureHandler.temperature);
    if (engine::Text* t = VideoCardTemperature.get())
        t->text = TemperatureText(videoCardTemperatureHandler.temperature);
}

} // namespace pcw
