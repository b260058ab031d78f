#pragma once
// Screens run their changes of the record through these: the command goes to the current engine's
// runner, and a refusal that names a popup shows it (as an error popup, in the player's language).
#include "player/CommandRunner.h"

namespace pcw {

// Shows the popup of a refused result; true when one was shown.
bool ShowRefusal(const CommandResult& result);

CommandResult RunCommand(Command& command);
inline CommandResult RunCommand(Command&& command) {
    return RunCommand(command);
}

} // namespace pcw
