/*
 * Looks the PC up through IndexOf in Check and once more in Execute, so that the sale acts on the
 * list as it stands then and not on a stored index. Execute relies on Check having passed for the
 * same user, as it does not test for -1.
 */
#include "economy/SellPCCommand.h"

#include "player/User.h"
#include "shell/LanguageTranslator.h"

namespace pcw {

int SellPCCommand::IndexOf(const std::vector<PC>& pcs, const std::string& hash, int seenAt) {
    const int n = static_cast<int>(pcs.size());
    if (seenAt >= 0 && seenAt < n && pcs[static_cast<size_t>(seenAt)].hwHash == hash) return seenAt;
    // The list moved: the same PC by its hash, never another one.
    if (hash.empty()) return -1;
    for (int i = 0; i < n; ++i)
        if (pcs[static_cast<size_t>(i)].hwHash == hash) return i;
    return -1;
}

std::string SellPCCommand::RefusalFor(const PC& pc) {
    if (pc.source == HWSourceType::GivenByTask) return LanguageKey("popupErrorPCSellAnotherPC");
    if (pc.miningInfo.active) return LanguageKey("popupErrorStopMining");
    return {};
}

CommandCheck SellPCCommand::Check(const User& user) const {
    if (!user.inventory || !user.currency) return CommandCheck::Gone();
    const int i = IndexOf(user.inventory->pc, pcHash_, seenAt_);
    if (i < 0) return CommandCheck::Gone();
    std::string refusal = RefusalFor(user.inventory->pc[static_cast<size_t>(i)]);
    if (!refusal.empty()) return CommandCheck::Refuse(std::move(refusal));
    return CommandCheck::Ok();
}

void SellPCCommand::Execute(User& user) {
    std::vector<PC>& pcs = user.inventory->pc;
    const int i = IndexOf(pcs, pcHash_, seenAt_);
    // The price is read before the erase, which destroys this element and shifts the later ones
    // down.
    paid_ = pcs[static_cast<size_t>(i)].GetInstantlyPrice();
    pcs.erase(pcs.begin() + i);
    user.currency->USD(user.currency->USD() + paid_);
    removedAt_ = i;
}

} // namespace pcw
