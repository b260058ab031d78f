#pragma once
// Telling the player that saving fails: once when saves start failing, not on every save, and once
// more when saving works again after they were told (the record stayed in memory meanwhile). A save
// that works ends the run of failures, so a later failure is told again. Every failure is logged. The
// player folder shows no screens: the shell gives each engine its teller (RegisterShell), which shows
// the popup of a language key; without one the failure is only logged.
#include <functional>
#include <string>

namespace engine {
class Engine;
}

namespace pcw {

class SaveNotice {
public:
    // The general text of a failed save.
    static constexpr const char* kSaveFailedKey = "popupErrorSaveFailed";
    // Saving works again after the player was told it failed.
    static constexpr const char* kSaveWorksAgainKey = "popupSaveWorksAgain";
    using Teller = std::function<void(const std::string& languageKey)>;

    static void SetTeller(engine::Engine& engine, Teller teller);
    // A save failed: logs why and tells the player, unless told since the last save that worked.
    static void Failed(const std::string& why, const std::string& languageKey = kSaveFailedKey);
    // A save worked; tells the player so when they were told it failed.
    static void Worked();
    // The last save failed.
    static bool failing();
};

} // namespace pcw
