#pragma once
// A change of the player record: a check that changes nothing, then an execution on the live record.
// The runner (CommandRunner) calls both in one go, saves the record once and tells the screens. A
// command keeps the hashes of what it acts on, never a pointer into the record, and finds them again
// in Check and in Execute: what has left the record in the meantime makes the check say Gone.
#include <functional>
#include <string>
#include <utility>

namespace pcw {

struct User;

// What a check found on the record as it is now.
class CommandCheck {
public:
    enum class Verdict {
        Ok,      // every condition holds
        Gone,    // what the command acts on is no longer there: it does nothing, quietly
        Refused, // a condition fails: the popup key says which (empty: nothing to show)
    };

    static CommandCheck Ok() { return CommandCheck(Verdict::Ok, {}); }
    static CommandCheck Gone() { return CommandCheck(Verdict::Gone, {}); }
    static CommandCheck Refuse(std::string popupKey) {
        return CommandCheck(Verdict::Refused, std::move(popupKey));
    }

    Verdict verdict() const { return verdict_; }
    bool ok() const { return verdict_ == Verdict::Ok; }
    const std::string& popupKey() const { return popupKey_; }

private:
    CommandCheck(Verdict verdict, std::string popupKey) : verdict_(verdict), popupKey_(std::move(popupKey)) {}
    Verdict verdict_;
    std::string popupKey_;
};

class Command {
public:
    virtual ~Command() = default;
    // Who the command is: its kind and the hash of what it acts on. Two commands with one key never
    // both run while one of them is pending (a double tap, a second panel, a late ad reply).
    virtual std::string Key() const = 0;
    // Every condition, on the record as it is now. Changes nothing.
    virtual CommandCheck Check(const User& user) const = 0;
    // The change, on the live record; called only right after a passing check.
    virtual void Execute(User& user) = 0;
};

// A command written in place, for a change too small to deserve its own class.
class InlineCommand final : public Command {
public:
    using CheckFn = std::function<CommandCheck(const User&)>;
    using ExecuteFn = std::function<void(User&)>;

    InlineCommand(std::string key, CheckFn check, ExecuteFn execute)
        : key_(std::move(key)), check_(std::move(check)), execute_(std::move(execute)) {}

    std::string Key() const override { return key_; }
    CommandCheck Check(const User& user) const override { return check_ ? check_(user) : CommandCheck::Ok(); }
    void Execute(User& user) override {
        if (execute_) execute_(user);
    }

private:
    std::string key_;
    CheckFn check_;
    ExecuteFn execute_;
};

// What running a command came to.
enum class CommandStatus {
    Done,     // checked, executed, saved once, listeners told
    Refused,  // the check failed: popupKey is the popup to show (empty: none); nothing changed
    Gone,     // its target left the record: nothing changed
    Pending,  // a command with the same key is under way or ran this frame: nothing changed
    NoRecord, // there is no player record yet: nothing changed
};

struct CommandResult {
    CommandStatus status = CommandStatus::NoRecord;
    std::string popupKey;

    bool done() const { return status == CommandStatus::Done; }
};

} // namespace pcw
