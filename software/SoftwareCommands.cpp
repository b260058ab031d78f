/*
 * Finds a PC in the player's record and installs or removes its operating system. FindPCIndex
 * serves the checks directly and the executes through FindPC. An Execute dereferences that pointer
 * untested, so it relies on Check having passed.
 */
#include "software/SoftwareCommands.h"

#include <algorithm>

#include "player/User.h"

namespace pcw {

int FindPCIndex(const User& user, const std::string& pcHash, int seenAt) {
    if (!user.inventory || seenAt < 0) return -1;
    const std::vector<PC>& pcs = user.inventory->pc;
    const int n = static_cast<int>(pcs.size());
    if (seenAt < n && pcs[static_cast<size_t>(seenAt)].hwHash == pcHash) return seenAt;
    // An empty hash would match the first PC without one, so it counts at the seen index or not at
    // all.
    if (pcHash.empty()) return -1;
    for (int i = 0; i < n; ++i)
        if (pcs[static_cast<size_t>(i)].hwHash == pcHash) return i;
    return -1;
}

PC* FindPC(User& user, const std::string& pcHash, int seenAt) {
    const int i = FindPCIndex(user, pcHash, seenAt);
    // The pointer leads into the inventory's vector and is valid until that vector changes.
    return i < 0 ? nullptr : &user.inventory->pc[static_cast<size_t>(i)];
}

CommandCheck InstallOSCommand::Check(const User& user) const {
    if (FindPCIndex(user, pcHash_, seenAt_) < 0) return CommandCheck::Gone();
    // An empty system is never written.
    if (system_.IsNull()) return CommandCheck::Refuse("");
    return CommandCheck::Ok();
}

void InstallOSCommand::Execute(User& user) {
    PC* pc = FindPC(user, pcHash_, seenAt_);
    if (!system_.hwHash.empty()) {
        std::vector<OS>& owned = user.inventory->os;
        owned.erase(std::remove_if(owned.begin(), owned.end(),
                                   [&](const OS& item) { return item.hwHash == system_.hwHash; }),
                    owned.end());
    }
    pc->softWare.os = system_;
}

CommandCheck RemoveOSCommand::Check(const User& user) const {
    return FindPCIndex(user, pcHash_, seenAt_) < 0 ? CommandCheck::Gone() : CommandCheck::Ok();
}

void RemoveOSCommand::Execute(User& user) {
    FindPC(user, pcHash_, seenAt_)->softWare = SoftWare();
}

} // namespace pcw
