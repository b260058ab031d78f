/*
 * Keeps two sets of keyed callbacks in the current GameSession, one run after each room build and
 * one at each room start. Both are ordered maps, so steps run in key order, not in order of
 * registration; a step that needs another's result must sort after it.
 */
#include "room/MainRoomHooks.h"

#include <map>

#include "core/GameSession.h"

namespace pcw {
namespace {

// Registered for the run, so each engine has its own.
struct RoomSteps {
    std::map<std::string, MainRoomHooks::BuildStep> build;
    std::map<std::string, MainRoomHooks::StartStep> start;
};

std::map<std::string, MainRoomHooks::BuildStep>& BuildSteps() {
    return GameSession::Current().Part<RoomSteps>().build;
}

std::map<std::string, MainRoomHooks::StartStep>& StartSteps() {
    return GameSession::Current().Part<RoomSteps>().start;
}

} // namespace

void MainRoomHooks::AddBuildStep(const std::string& key, BuildStep step) {
    // An empty function is accepted and skipped when the steps run, so registering one under a key
    // switches that step off.
    BuildSteps()[key] = std::move(step);
}

void MainRoomHooks::AddStartStep(const std::string& key, StartStep step) {
    StartSteps()[key] = std::move(step);
}

void MainRoomHooks::RunBuildSteps(const MainRoomParts& parts) {
    for (auto& [key, step] : BuildSteps())
        if (step) step(parts);
}

void MainRoomHooks::RunStartSteps() {
    for (auto& [key, step] : StartSteps())
        if (step) step();
}

} // namespace pcw
