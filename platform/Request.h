#pragma once
// A reply from an outside service. It completes on the game thread; handlers bound to an owner
// run only while the owner lives, and `Then` runs only when the request succeeded.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"

namespace platform {

enum class RequestStatus { Pending, Completed, Failed, Canceled };

struct Unit {};

template <class T> class Request {
public:
    struct State {
        RequestStatus status = RequestStatus::Pending;
        std::optional<T> value;
        std::string error;
        struct Handler {
            engine::Ref<engine::Object> owner;
            bool owned = false;
            std::function<void(State&)> fn;
        };
        std::vector<Handler> handlers;
    };

    Request() : state_(std::make_shared<State>()) {}

    RequestStatus status() const { return state_->status; }
    bool IsDone() const { return state_->status != RequestStatus::Pending; }
    bool IsCompleted() const { return state_->status == RequestStatus::Completed; }
    bool IsFaulted() const { return state_->status == RequestStatus::Failed; }
    bool IsCanceled() const { return state_->status == RequestStatus::Canceled; }
    const std::optional<T>& value() const { return state_->value; }
    const std::string& error() const { return state_->error; }

    // Runs fn with the value when the request succeeded.
    const Request& Then(engine::Ref<engine::Object> owner, std::function<void(const T&)> fn) const {
        return On(owner, true, [fn](State& s) {
            if (s.status == RequestStatus::Completed && s.value) fn(*s.value);
        });
    }
    // Runs fn when the request failed or was cancelled.
    const Request& OnFailure(engine::Ref<engine::Object> owner,
                             std::function<void(RequestStatus, const std::string&)> fn) const {
        return On(owner, true, [fn](State& s) {
            if (s.status != RequestStatus::Completed) fn(s.status, s.error);
        });
    }
    // Runs fn however the request ended.
    const Request& Finally(engine::Ref<engine::Object> owner, std::function<void(RequestStatus)> fn) const {
        return On(owner, true, [fn](State& s) { fn(s.status); });
    }
    // Handlers without an owner live as long as the request: for tests and run-wide services.
    const Request& Then(std::function<void(const T&)> fn) const {
        return On({}, false, [fn](State& s) {
            if (s.status == RequestStatus::Completed && s.value) fn(*s.value);
        });
    }
    const Request& Finally(std::function<void(RequestStatus)> fn) const {
        return On({}, false, [fn](State& s) { fn(s.status); });
    }

    // Called by the service on the game thread.
    void Complete(T value) const { Settle(RequestStatus::Completed, std::move(value), ""); }
    void Fail(std::string error, RequestStatus status = RequestStatus::Failed) const {
        Settle(status, std::nullopt, std::move(error));
    }

    // co_await request: waits until it ends, gives its status.
    bool await_ready() const noexcept { return IsDone(); }
    void await_suspend(engine::Routine::Handle h) const {
        auto s = state_;
        engine::WaitCondition c;
        c.kind = engine::WaitCondition::Kind::Predicate;
        c.predicate = [s] { return s->status != RequestStatus::Pending; };
        engine::SuspendRoutineOn(h, std::move(c));
    }
    RequestStatus await_resume() const { return status(); }

private:
    const Request& On(engine::Ref<engine::Object> owner, bool owned, std::function<void(State&)> fn) const {
        if (IsDone()) {
            if (!owned || owner) fn(*state_);
            return *this;
        }
        state_->handlers.push_back({owner, owned, std::move(fn)});
        return *this;
    }
    void Settle(RequestStatus status, std::optional<T> value, std::string error) const {
        if (IsDone()) return;
        state_->status = status;
        state_->value = std::move(value);
        state_->error = std::move(error);
        auto handlers = std::move(state_->handlers);
        state_->handlers.clear();
        for (auto& h : handlers)
            if (!h.owned || h.owner) h.fn(*state_);
    }
    std::shared_ptr<State> state_;
};

} // namespace platform
