/*
 * Checks and carries out changes to one PC's software record: adding a program, or running an edit
 * supplied by the caller. Both commands look the PC up anew in Check and in Execute. Execute uses
 * the result without testing it, so it relies on Check having just returned Ok for the same user.
 */
#include "software/ProgramCommands.h"

#include <algorithm>

#include "player/User.h"
#include "software/SoftwareCommands.h"

namespace pcw {

bool HasProgram(const SoftWare& software, const std::string& programName) {
    return std::any_of(software.programs.begin(), software.programs.end(),
                       [&](const OSProgram& p) { return p.programName == programName; });
}

CommandCheck InstallProgramCommand::Check(const User& user) const {
    const int i = FindPCIndex(user, pcHash_, seenAt_);
    if (i < 0) return CommandCheck::Gone();
    if (HasProgram(user.inventory->pc[static_cast<size_t>(i)].softWare, program_.programName))
        return CommandCheck::Refuse(kInstalledPopup);
    // A program with a hash is an owned item and must still be in the inventory; one without a
    // hash skips this test and uses up nothing.
    if (!program_.hwHash.empty()) {
        const auto& owned = user.inventory->osP;
        if (std::none_of(owned.begin(), owned.end(),
                         [&](const OSProgram& p) { return p.hwHash == program_.hwHash; }))
            return CommandCheck::Gone();
    }
    return CommandCheck::Ok();
}

void InstallProgramCommand::Execute(User& user) {
    if (!program_.hwHash.empty()) {
        std::vector<OSProgram>& owned = user.inventory->osP;
        owned.erase(std::remove_if(owned.begin(), owned.end(),
                                   [&](const OSProgram& p) { return p.hwHash == program_.hwHash; }),
                    owned.end());
    }
    FindPC(user, pcHash_, seenAt_)->softWare.programs.push_back(program_);
}

CommandCheck SoftwareEditCommand::Check(const User& user) const {
    return FindPCIndex(user, pcHash_, seenAt_) < 0 ? CommandCheck::Gone() : CommandCheck::Ok();
}

void SoftwareEditCommand::Execute(User& user) {
    if (edit_) edit_(FindPC(user, pcHash_, seenAt_)->softWare);
}

} // namespace pcw
