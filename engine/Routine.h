#pragma once
// Routines: C++20 coroutines started on a behaviour. They wait on game time, real time, the
// next frame, a condition, or a pending request, and stop with their behaviour.
//
//   engine::Routine Blink(GameObject* o) {
//       co_await engine::WaitSeconds(0.5);
//       o->SetActive(false);
//       co_await Other();          // a routine can await another routine
//   }
//   behaviour->StartRoutine(Blink(obj));
//
// GCC 12 destroys a temporary that a co_await expression builds twice. When a predicate
// captures anything with a destructor (a shared_ptr, a Request, a string), name the
// awaitable first:  engine::WaitUntil w([state] { return state->done; }); co_await w;
#include <coroutine>
#include <functional>
#include <memory>
#include <optional>

namespace engine {

struct RoutineEntry;

struct WaitCondition {
    enum class Kind { None, GameTime, RealTime, Frame, Predicate };
    Kind kind = Kind::None;
    double until = 0;         // GameTime / RealTime
    long long afterFrame = 0; // Frame: resume in a frame after this one
    std::function<bool()> predicate;
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        RoutineEntry* entry = nullptr;
        std::coroutine_handle<> continuation;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = o.h_;
            o.h_ = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }

    // Awaiting a routine runs it inside the awaiting one.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() noexcept {}

    Handle handle() const { return h_; }
    bool valid() const { return static_cast<bool>(h_); }

private:
    Handle h_;
};

// Registers what the routine waits for with its scheduler entry.
void SuspendRoutineOn(Routine::Handle h, WaitCondition condition);

struct WaitSeconds {
    double seconds;
    explicit WaitSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

struct WaitRealSeconds {
    double seconds;
    explicit WaitRealSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const { return predicate(); }
    void await_suspend(Routine::Handle h) {
        WaitCondition c;
        c.kind = WaitCondition::Kind::Predicate;
        c.predicate = predicate;
        SuspendRoutineOn(h, std::move(c));
    }
    void await_resume() const noexcept {}
};

// A result that arrives later (a platform request). Complete() is called on the game thread.
template <class T> class Pending {
public:
    struct State {
        bool done = false;
        std::optional<T> value;
    };
    Pending() : state_(std::make_shared<State>()) {}

    void Complete(T value) {
        state_->value = std::move(value);
        state_->done = true;
    }
    bool IsDone() const { return state_->done; }
    const std::optional<T>& Value() const { return state_->value; }

    bool await_ready() const noexcept { return state_->done; }
    void await_suspend(Routine::Handle h) const {
        auto s = state_;
        WaitCondition c;
        c.kind = WaitCondition::Kind::Predicate;
        c.predicate = [s] { return s->done; };
        SuspendRoutineOn(h, std::move(c));
    }
    T await_resume() const { return *state_->value; }

private:
    std::shared_ptr<State> state_;
};

} // namespace engine
