/*
 * Runs an action once per application version: OnVersionChange runs it when the version's key is
 * absent but does not store the key, so until SaveInjection or CompleteInjection has been called,
 * the action runs again at the next check.
 */
#include "startup/VersionController.h"

#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "player/User.h"

namespace pcw {

namespace {
std::string LogPrefix(const std::string& version) {
    return "[Version Controller] Key [ " + VersionController::KeyOf(version) + " ] ";
}
} // namespace

std::string VersionController::KeyOf(const std::string& version) {
    return std::string(kKeyPrefix) + version;
}

std::string VersionController::CurrentVersion() {
    return engine::Engine::Current().device().ApplicationVersion();
}

bool VersionController::OnVersionChange(const std::function<void()>& onVersionChange) {
    const std::string version = CurrentVersion();
    const bool exists = engine::Engine::Current().store().HasKey(KeyOf(version));
    engine::Log::Write(LogPrefix(version) + "Exists: " + (exists ? "True" : "False"));
    // Only the presence of the key counts; the stored number is not read.
    if (exists) return false;
    if (onVersionChange) onVersionChange();
    return true;
}

void VersionController::SaveInjection(const std::string& version) {
    engine::Engine::Current().store().SetInt(KeyOf(version), 1);
}

void VersionController::CompleteInjection() {
    const std::string version = CurrentVersion();
    SaveInjection(version);
    engine::Log::Write(LogPrefix(version) + "Injection complete");
}

void VersionController::FixNegativeBitcoin(User& user) {
    // A record without currency is left alone, and a balance of 0 or more is not written again.
    if (user.currency && user.currency->BTC() < 0) user.currency->BTC(0);
}

} // namespace pcw
