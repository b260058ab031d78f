/*
 * Runs changes on the live player record one at a time. A command passes the pending test, is
 * checked against the record as it is and executed; then its key is stamped with the frame, the
 * record is saved and the listeners are called. A started command passes the same tests, leaves
 * its key in a shared table and comes back into the same run when its handle finishes. Handles
 * reach that table through weak pointers, so one that outlives the runner does nothing.
 */
#include "player/CommandRunner.h"

#include <algorithm>
#include <map>
#include <vector>

#include "engine/Log.h"
#include "player/DataBaseController.h"
#include "player/Statistics.h"
#include "player/User.h"

namespace pcw {

namespace {

void Log(const std::string& text) {
    engine::Log::Write("[COMMANDS] " + text);
}

// What listeners hear when a whole record came in.
class PutRecordCommand final : public Command {
public:
    std::string Key() const override { return CommandRunner::kPutRecordKey; }
    CommandCheck Check(const User&) const override { return CommandCheck::Ok(); }
    void Execute(User&) override {}
};

} // namespace

struct CommandRunnerState {
    struct Hold {
        // Tells this hold from a later one under the same key: if the owner of hold 5 dies and the
        // key is started again as hold 9, the handle with 5 no longer matches and can neither run
        // nor release it.
        uint64_t id = 0;
        std::weak_ptr<const void> owner;
    };
    struct ListenerEntry {
        CommandRunner::ListenerId id = 0;
        std::weak_ptr<const void> owner;
        CommandRunner::Listener fn;
    };

    engine::Engine* engine = nullptr;
    std::map<std::string, Hold> held;     // started commands, by key
    std::map<std::string, int64_t> ranAt; // the frame in which each key last ran
    std::vector<ListenerEntry> listeners;
    // Shared by holds and listeners. It starts at 1 because 0 stands for no hold and no listener.
    uint64_t nextId = 1;
    bool executing = false;

    int64_t Frame() const { return engine ? engine->time().frameCount : 0; }

    bool Held(const std::string& key) {
        auto it = held.find(key);
        if (it == held.end()) return false;
        // A dead owner frees its key here, the next time somebody asks about it.
        if (it->second.owner.expired()) {
            held.erase(it);
            return false;
        }
        return true;
    }

    bool RanThisFrame(const std::string& key) {
        const int64_t now = Frame();
        // Stamps of other frames are dropped at each look, so what stays is from this frame: a key
        // run in frame 120 blocks until the counter reads 121.
        std::erase_if(ranAt, [now](const auto& entry) { return entry.second != now; });
        return ranAt.contains(key);
    }

    // While one command executes, every key counts as pending, so a command run from inside
    // Execute is turned away and cannot change the record halfway through.
    bool Pending(const std::string& key) { return executing || Held(key) || RanThisFrame(key); }

    // The check on the record as it is now, as a result (Done meaning: it may run).
    static CommandResult Verify(const Command& command, const User& user) {
        const CommandCheck check = command.Check(user);
        switch (check.verdict()) {
        case CommandCheck::Verdict::Ok:
            return {CommandStatus::Done, {}};
        case CommandCheck::Verdict::Gone:
            return {CommandStatus::Gone, {}};
        case CommandCheck::Verdict::Refused:
            break;
        }
        return {CommandStatus::Refused, check.popupKey()};
    }

    CommandResult Run(Command& command) {
        const std::string key = command.Key();
        if (Pending(key)) {
            Log(key + " is under way; not run again");
            return {CommandStatus::Pending, {}};
        }
        User* user = DataBaseController::localUser();
        if (!user) {
            Log("No player record for " + key);
            return {CommandStatus::NoRecord, {}};
        }
        CommandResult result = Verify(command, *user);
        if (!result.done()) return result;

        executing = true;
        command.Execute(*user);
        // Paid while still executing, so what the command gave and what its levels pay go into the
        // same save.
        const int levels = PayCompletedLevels(*user);
        // Lifted before the save and the callbacks, so the level-up action and the listeners may
        // run commands with other keys. The stamp on the next line keeps this key blocked for the
        // rest of the frame.
        executing = false;
        ranAt[key] = Frame();
        DataBaseController::SaveLocalUser();
        // The level-up action opens a panel: it runs once the record is saved.
        if (levels > 0)
            if (User* now = DataBaseController::localUser(); now && now->stats && now->stats->onLevelUp) {
                // Copied before the call, since the action may replace the record that holds it.
                auto action = now->stats->onLevelUp;
                action();
            }
        Notify(command);
        return result;
    }

    void Notify(const Command& command) {
        std::erase_if(listeners, [](const ListenerEntry& l) { return l.owner.expired(); });
        // A listener may add or remove listeners: call the ones there now, while their owner lives.
        const std::vector<ListenerEntry> now = listeners;
        for (const ListenerEntry& l : now) {
            if (l.owner.expired()) continue;
            // The copied list may still name a listener that an earlier one has just removed, so
            // its id is looked up in the live list.
            const bool stillListening = std::any_of(listeners.begin(), listeners.end(),
                                                    [&](const ListenerEntry& e) { return e.id == l.id; });
            if (stillListening) l.fn(command);
        }
    }
};

// ---- the pending handle ---------------------------------------------------------------------------------

PendingCommand::PendingCommand(PendingCommand&& other) noexcept
    : state_(std::move(other.state_)), command_(std::move(other.command_)), key_(std::move(other.key_)),
      id_(other.id_), start_(std::move(other.start_)) {
    // With id 0 the emptied handle is inactive, and its destructor leaves the key to the new
    // handle.
    other.id_ = 0;
}

PendingCommand& PendingCommand::operator=(PendingCommand&& other) noexcept {
    if (this == &other) return *this;
    // The key held so far is let go first; otherwise it would stay blocked until its owner goes.
    Cancel();
    state_ = std::move(other.state_);
    command_ = std::move(other.command_);
    key_ = std::move(other.key_);
    id_ = other.id_;
    start_ = std::move(other.start_);
    other.id_ = 0;
    return *this;
}

PendingCommand::~PendingCommand() {
    Cancel();
}

bool PendingCommand::active() const {
    auto state = state_.lock();
    if (!state || id_ == 0) return false;
    auto it = state->held.find(key_);
    return it != state->held.end() && it->second.id == id_ && !it->second.owner.expired();
}

CommandResult PendingCommand::Finish() {
    auto state = state_.lock();
    if (!active() || !command_) return {CommandStatus::Pending, {}};
    // The key must be freed before Run, which would otherwise find it held and answer Pending.
    // With the id at 0, a second Finish does nothing.
    state->held.erase(key_);
    id_ = 0;
    return state->Run(*command_);
}

void PendingCommand::Cancel() {
    auto state = state_.lock();
    if (state && active()) state->held.erase(key_);
    id_ = 0;
}

// ---- the runner -----------------------------------------------------------------------------------------

CommandRunner::CommandRunner(engine::Engine& engine) : state_(std::make_shared<CommandRunnerState>()) {
    state_->engine = &engine;
}

CommandRunner::~CommandRunner() = default;

CommandRunner& CommandRunner::Of(engine::Engine& engine) {
    if (auto* runner = engine.GetSystem<CommandRunner>()) return *runner;
    return *engine.AddSystem(std::make_unique<CommandRunner>(engine));
}

CommandRunner& CommandRunner::Current() {
    return Of(engine::Engine::Current());
}

CommandResult CommandRunner::Run(Command& command) {
    return state_->Run(command);
}

PendingCommand CommandRunner::Start(std::unique_ptr<Command> command, engine::Ref<engine::Object> owner) {
    PendingCommand pending;
    if (!command) return pending;
    CommandRunnerState& s = *state_;
    const std::string key = command->Key();
    if (!owner) {
        Log(key + " was started without an owner");
        pending.start_ = {CommandStatus::Gone, {}};
        return pending;
    }
    if (s.Pending(key)) {
        Log(key + " is under way; not started again");
        pending.start_ = {CommandStatus::Pending, {}};
        return pending;
    }
    User* user = DataBaseController::localUser();
    if (!user) {
        Log("No player record for " + key);
        pending.start_ = {CommandStatus::NoRecord, {}};
        return pending;
    }
    CommandResult check = CommandRunnerState::Verify(*command, *user);
    if (!check.done()) {
        pending.start_ = std::move(check);
        return pending;
    }
    const uint64_t id = s.nextId++;
    s.held[key] = {id, owner.token()};
    pending.state_ = state_;
    pending.command_ = std::move(command);
    pending.key_ = key;
    pending.id_ = id;
    // Verify answers Done for a command that may run, but nothing has run yet, so a successful
    // start reports Pending.
    pending.start_ = {CommandStatus::Pending, {}};
    return pending;
}

CommandResult CommandRunner::Put(User record) {
    CommandRunnerState& s = *state_;
    // The executing command holds a reference to the record, which must not be swapped for another
    // under it.
    if (s.executing) {
        Log("A record cannot come in while a command executes");
        return {CommandStatus::Pending, {}};
    }
    // This call also saves the record, so there is no separate save before the listeners hear of
    // it.
    DataBaseController::SetLocalUser(std::move(record));
    PutRecordCommand put;
    s.Notify(put);
    return {CommandStatus::Done, {}};
}

CommandRunner::ListenerId CommandRunner::Listen(engine::Ref<engine::Object> owner, Listener listener) {
    if (!owner || !listener) return 0;
    const ListenerId id = state_->nextId++;
    state_->listeners.push_back({id, owner.token(), std::move(listener)});
    return id;
}

void CommandRunner::Unlisten(ListenerId id) {
    std::erase_if(state_->listeners, [id](const auto& l) { return l.id == id; });
}

bool CommandRunner::IsPending(const std::string& key) const {
    return state_->Pending(key);
}

} // namespace pcw
