/*
 * Runs delayed and repeating actions as routines on one shared component, whose reference is held
 * as a part of the current GameSession. Both Delay forms go through the private Start, which gets
 * the component from Ensure and starts a Timer routine on it. Interval is a Delay whose action
 * arms the next Delay.
 */
#include "core/TimeUtility.h"

#include "core/GameSession.h"
#include "engine/Engine.h"

namespace pcw {

engine::Ref<TimeUtility>& TimeUtility::Instance() {
    return GameSession::Current().Part<engine::Ref<TimeUtility>>();
}

engine::Routine Timer::TimerProcess(float time, Action onTimerComplete, engine::Ref<engine::Object> owner,
                                    bool owned) {
    if (time > 0)
        co_await engine::WaitSeconds(time);
    else
        co_await engine::NextFrame();
    // The owned flag separates an owner that died during the wait, which cancels the action, from
    // a call that never had one; the reference is empty in both cases.
    if (owned && !owner) co_return;
    if (onTimerComplete) onTimerComplete();
}

void TimeUtility::Awake() {
    Instance() = this;
}
void TimeUtility::Start() {
    Instance() = this;
}

TimeUtility& TimeUtility::Ensure() {
    // An inactive or disabled component is passed over too, and the new one replaces it in
    // Instance().
    if (TimeUtility* t = Instance().get(); t && t->isActiveAndEnabled()) return *t;
    auto* o = engine::GameObject::Create("Time Utility");
    o->tag = "TimeUtility";
    auto* t = o->AddComponent<TimeUtility>();
    engine::Engine::Current().KeepAcrossScenes(o);
    Instance() = t;
    return *t;
}

void TimeUtility::Start(float time, Action action, engine::Ref<engine::Object> owner, bool owned) {
    TimeUtility& service = Ensure();
    service.StartRoutine(Timer().TimerProcess(time, std::move(action), owner, owned));
}

void TimeUtility::Delay(float time, Action onTimerComplete) {
    Start(time, std::move(onTimerComplete), {}, false);
}

void TimeUtility::Delay(float time, Action onTimerComplete, engine::Ref<engine::Object> owner) {
    Start(time, std::move(onTimerComplete), owner, true);
}

void TimeUtility::Interval(float time, Action onInterval) {
    // Each run arms the next only after it has returned, so lateness adds up.
    Delay(time, [time, onInterval] {
        onInterval();
        Interval(time, onInterval);
    });
}

void TimeUtility::Interval(float time, Action onInterval, engine::Ref<engine::Object> owner) {
    Delay(
        time,
        [time, onInterval, owner] {
            onInterval();
            // onInterval may have destroyed the owner, so it is tested again before the next run
            // is armed.
            if (owner) Interval(time, onInterval, owner);
        },
        owner);
}

void TimeUtility::StopAllDelays() {
    if (TimeUtility* t = Instance().get()) t->StopAllRoutines();
}

} // namespace pcw
