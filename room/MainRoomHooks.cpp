#include "room/MainRoomHooks.h"

#include <map>

namespace pcw {
namespace {

std::map<std::string, MainRoomHooks::BuildStep>& BuildSteps() {
    static std::map<std::string, MainRoomHooks::BuildStep> steps;
    return steps;
}

std::map<std::string, MainRoomHooks::StartStep>& StartSteps() {
    static std::map<std::string, MainRoomHooks::StartStep> steps;
    return steps;
}

} // namespace

void MainRoomHooks::AddBuildStep(const std::string& key, BuildStep step) {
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
