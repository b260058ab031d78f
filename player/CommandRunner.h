#pragma once
// The one path for changes to the player record. Run checks a command, executes it on the record the
// hub holds, pays the levels its experience completed, saves the whole record once under "User", runs
// the level-up action when a level was reached, then tells the listeners. It belongs to its engine
// (CommandRunner::Of), so two engines run two players.
//
// A command is pending from its run to the end of that frame, and a started one (Start: a command
// that waits for an ad or a reply) from its start until it finishes or is dropped. While a command is
// pending, another with the same key does nothing: a double tap in one frame, a second panel on the
// same item and a late second reply change the record once.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/Ref.h"
#include "player/Command.h"

namespace pcw {

struct User;
struct CommandRunnerState;

// A started command: its key is held until Finish or Cancel, until this handle goes, or until the
// owner given to Start is destroyed.
class PendingCommand {
public:
    PendingCommand() = default;
    PendingCommand(PendingCommand&& other) noexcept;
    PendingCommand& operator=(PendingCommand&& other) noexcept;
    ~PendingCommand();

    // The key is still held for this command.
    bool active() const;
    explicit operator bool() const { return active(); }
    // What the start came to: Pending while active, otherwise why nothing was held.
    const CommandResult& startResult() const { return start_; }
    // Lets the key go and runs the command now, checking it again on the record as it is. Nothing
    // (Pending) once finished, cancelled or dropped.
    CommandResult Finish();
    // Lets the key go without running.
    void Cancel();

private:
    friend class CommandRunner;
    std::weak_ptr<CommandRunnerState> state_;
    std::unique_ptr<Command> command_;
    std::string key_;
    uint64_t id_ = 0;
    CommandResult start_;
};

class CommandRunner final : public engine::EngineSystem {
public:
    using Listener = std::function<void(const Command&)>;
    using ListenerId = uint64_t;
    // The key under which listeners hear of a whole record put in.
    static constexpr const char* kPutRecordKey = "PutRecord";

    explicit CommandRunner(engine::Engine& engine);
    ~CommandRunner() override;

    // The engine's runner, made on first use.
    static CommandRunner& Of(engine::Engine& engine);
    // Of the current engine.
    static CommandRunner& Current();

    CommandResult Run(Command& command);
    CommandResult Run(Command&& command) { return Run(command); }

    // Checks the command now and holds its key for a later Finish; see PendingCommand.
    PendingCommand Start(std::unique_ptr<Command> command, engine::Ref<engine::Object> owner);

    // Puts a whole record in (a registration, a fetched or restored record): kept by the hub, saved
    // once, listeners told (with a command of key kPutRecordKey). Pending while a command executes.
    CommandResult Put(User record);

    // Called after every executed command, until the owner is destroyed (never without an owner).
    ListenerId Listen(engine::Ref<engine::Object> owner, Listener listener);
    void Unlisten(ListenerId id);

    // A command with this key is pending.
    bool IsPending(const std::string& key) const;

private:
    std::shared_ptr<CommandRunnerState> state_;
};

} // namespace pcw
