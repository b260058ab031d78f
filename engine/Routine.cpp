/*
 * Passes control between coroutines and their scheduler entry. A wait stores its condition and the
 * handle to resume in the RoutineEntry. Nested routines share their parent's entry, so the
 * innermost one waits for the whole chain.
 */
#include "engine/Routine.h"

#include <exception>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    // A nested routine resumes its parent directly; only one without a continuation marks the
    // entry finished.
    if (p.continuation) return p.continuation;
    if (p.entry) p.entry->finished = true;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    // Rethrowing gives access to the exception. Once this returns, the coroutine goes on to
    // final_suspend, so an awaiting parent resumes as after a normal return.
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Write(std::string("[ROUTINE] Stopped by an error: ") + e.what());
    } catch (...) {
        Log::Write("[ROUTINE] Stopped by an unknown error");
    }
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    // Must be set before the child runs, because its own waits look the entry up.
    h_.promise().entry = parent.promise().entry;
    h_.promise().continuation = parent;
    return h_;
}

void SuspendRoutineOn(Routine::Handle h, WaitCondition condition) {
    RoutineEntry* entry = h.promise().entry;
    if (!entry) {
        Log::Write("[ROUTINE] A routine waited outside the scheduler");
        return;
    }
    entry->wait = std::move(condition);
    entry->resume = h;
}

void WaitSeconds::await_suspend(Routine::Handle h) {
    WaitCondition c;
    c.kind = WaitCondition::Kind::GameTime;
    c.until = Engine::Current().time().time + seconds;
    SuspendRoutineOn(h, std::move(c));
}

void WaitRealSeconds::await_suspend(Routine::Handle h) {
    WaitCondition c;
    c.kind = WaitCondition::Kind::RealTime;
    c.until = Engine::Current().time().realtimeSinceStartup + seconds;
    SuspendRoutineOn(h, std::move(c));
}

void NextFrame::await_suspend(Routine::Handle h) {
    WaitCondition c;
    c.kind = WaitCondition::Kind::Frame;
    c.afterFrame = Engine::Current().time().frameCount;
    SuspendRoutineOn(h, std::move(c));
}

} // namespace engine
