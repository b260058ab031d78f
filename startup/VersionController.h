#pragma once
// Once-per-version fix-ups of the player record. Each application version has its own key,
// "Version_Injection_" + version, holding 1 once that version's fix-up has been done.
//
// The key is stored only when the fix-up has actually run (CompleteInjection), so a start that
// stops before loading finishes (no internet on the cloud path) runs it again at the next start.
#include <functional>
#include <string>
#include <string_view>

namespace pcw {

struct User;

class VersionController {
public:
    static constexpr std::string_view kKeyPrefix = "Version_Injection_";

    // "Version_Injection_" + version.
    static std::string KeyOf(const std::string& version);
    // The running application's version text.
    static std::string CurrentVersion();

    // Logs whether this version's key exists; when it does not, runs the action and returns true.
    static bool OnVersionChange(const std::function<void()>& onVersionChange);
    // Stores 1 under the version's key.
    static void SaveInjection(const std::string& version);
    // SaveInjection for the running version, and its log line.
    static void CompleteInjection();

    // This version's fix-up: a negative bitcoin balance becomes 0 (through the currency's setter).
    static void FixNegativeBitcoin(User& user);
};

} // namespace pcw
