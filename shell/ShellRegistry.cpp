/*
 * Connects the shell to the engine: the back key, two sets of templates and a callback that turns
 * save notices into popups. The compile-time checks tie the language keys to the ones SaveNotice
 * uses, so a renamed key stops the build.
 */
#include "shell/ShellRegistry.h"

#include <string>
#include <string_view>

#include "engine/Engine.h"
#include "player/SaveNotice.h"
#include "shell/BackKey.h"
#include "shell/GameController.h"
#include "shell/LanguageTranslator.h"
#include "shell/Notifications.h"
#include "shell/PopupDialog.h"

namespace pcw {

// Named here too, so the language files are checked for it.
static_assert(std::string_view(LanguageKey("popupErrorSaveFailed")) == SaveNotice::kSaveFailedKey);
static_assert(std::string_view(LanguageKey("popupSaveWorksAgain")) == SaveNotice::kSaveWorksAgainKey);

void RegisterShell(engine::Engine& engine) {
    BackKey::Register(engine);
    Notifications::RegisterTemplates(engine);
    GameController::RegisterTemplates(engine);
    SaveNotice::SetTeller(engine, [](const std::string& key) {
        // Only the key for working saves gets a titled dialog; any other key is shown as an error.
        if (key == SaveNotice::kSaveWorksAgainKey)
            PopupDialog::ShowDialog(
                LanguageTranslator::TranslateByKey(LanguageKey("popupSaveWorksAgainTitle")),
                LanguageTranslator::TranslateByKey(key));
        else
            PopupDialog::Show(PopupType::Error, LanguageTranslator::TranslateByKey(key));
    });
}

} // namespace pcw
