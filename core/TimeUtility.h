#pragma once
// One-shot delays and repeating intervals on the frame loop. They run as routines of the
// run-wide TimeUtility, which lives across scene loads, so a scene switch never drops them.
// A caller that passes itself as owner loses its pending actions when it is destroyed.
#include <functional>

#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace pcw {

using Action = std::function<void()>;

class Timer {
public:
    // Waits `time` seconds of game time (a time of 0 or less: the next frame), then acts.
    engine::Routine TimerProcess(float time, Action onTimerComplete, engine::Ref<engine::Object> owner,
                                 bool owned);
};

class TimeUtility : public engine::Behaviour {
public:
    // The service every delay of the run runs on; the last one to wake or start serves.
    static engine::Ref<TimeUtility>& Instance();

    void Awake() override;
    void Start() override;

    static void Delay(float time, Action onTimerComplete);
    static void Delay(float time, Action onTimerComplete, engine::Ref<engine::Object> owner);
    static void Interval(float time, Action onInterval);
    static void Interval(float time, Action onInterval, engine::Ref<engine::Object> owner);
    static void StopAllDelays();

    // The serving instance, made (and kept across scenes) when there is none.
    static TimeUtility& Ensure();

private:
    static void Start(float time, Action action, engine::Ref<engine::Object> owner, bool owned);
};

} // namespace pcw
