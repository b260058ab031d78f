/*
 * Passes a command to the current runner and shows a popup for a refusal before returning the
 * result unchanged.
 */
#include "shell/RunCommand.h"

#include "shell/LanguageTranslator.h"
#include "shell/PopupDialog.h"

namespace pcw {

bool ShowRefusal(const CommandResult& result) {
    // A refusal with an empty key stays silent, which lets a caller show its own message, as the
    // dark net does for missing money.
    if (result.status != CommandStatus::Refused || result.popupKey.empty()) return false;
    PopupDialog::Show(PopupType::Error, LanguageTranslator::TranslateByKey(result.popupKey));
    return true;
}

CommandResult RunCommand(Command& command) {
    CommandResult result = CommandRunner::Current().Run(command);
    ShowRefusal(result);
    return result;
}

} // namespace pcw
