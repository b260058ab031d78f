/*
 * Applies the panel's own offer rule to the user record at the moment of the check, so an offer
 * that has lapsed since the tap is not carried out.
 */
#include "room/UpgradeMonitorCommand.h"

#include "core/EditorHelper.h"
#include "player/User.h"
#include "room/UpgradeMonitorController.h"
#include "shell/LanguageTranslator.h"

namespace pcw {

CommandCheck UpgradeMonitorCommand::Check(const User& user) const {
    if (!user.property || !user.stats) return CommandCheck::Gone();
    const auto offer = UpgradeMonitorController::OfferFor(
        presetIndex_, preset_, user.property->monitor.prefabId, user.stats->userLevel.levelOrder);
    if (offer != UpgradeMonitorController::Offer::Available) return CommandCheck::Gone();
    // A free monitor skips the currency test, so it needs no currency record.
    if (paid_ && (!user.currency || !user.currency->CanWithdrawBTC(preset_.price)))
        return CommandCheck::Refuse(LanguageKey("popupErrorNotEnoughBitcoin"));
    return CommandCheck::Ok();
}

// Check must have passed on this record: currency and property are used here without a null test.
void UpgradeMonitorCommand::Execute(User& user) {
    if (paid_) user.currency->WithdrawBTC(preset_.price);
    user.property->monitor = EditorHelper::CreateCloneObject(preset_);
}

} // namespace pcw
