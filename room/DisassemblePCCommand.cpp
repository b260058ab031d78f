#include "room/DisassemblePCCommand.h"

#include "player/User.h"
#include "room/DisassembleController.h"
#include "shell/LanguageTranslator.h"

namespace pcw {

int DisassemblePCCommand::IndexIn(const User& user) const {
    if (!user.inventory || seenAt_ < 0) return -1;
    const std::vector<PC>& pcs = user.inventory->pc;
    const int n = static_cast<int>(pcs.size());
    if (seenAt_ < n && pcs[static_cast<size_t>(seenAt_)].hwHash == pcHash_) return seenAt_;
    // The list moved: the same PC by its hash, never another one.
    if (pcHash_.empty()) return -1;
    for (int i = 0; i < n; ++i)
        if (pcs[static_cast<size_t>(i)].hwHash == pcHash_) return i;
    return -1;
}

CommandCheck DisassemblePCCommand::Check(const User& user) const {
    const int i = IndexIn(user);
    if (i < 0) return CommandCheck::Gone();
    const PC& pc = user.inventory->pc[static_cast<size_t>(i)];
    if (pc.source == HWSourceType::GivenByTask)
        return CommandCheck::Refuse(LanguageKey("popupErrorDisassembleAnotherPC"));
    // Its video cards are earning: the mining has to be stopped and paid out first.
    if (pc.miningInfo.active) return CommandCheck::Refuse(LanguageKey("popupErrorStopMining"));
    return CommandCheck::Ok();
}

void DisassemblePCCommand::Execute(User& user) {
    const int i = IndexIn(user);
    std::vector<PC>& pcs = user.inventory->pc;
    PC taken = std::move(pcs[static_cast<size_t>(i)]);
    pcs.erase(pcs.begin() + i);
    DisassembleController::ReturnParts(std::move(taken), *user.inventory);
    removedAt_ = i;
}

} // namespace pcw
