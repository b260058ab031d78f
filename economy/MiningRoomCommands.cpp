/*
 * Holds the farm's rules as plain reads of a User and its changes as commands with a Check and an
 * Execute. Check only reads and answers Gone, Refuse or Ok; Execute dereferences pointers that
 * Check has tested, so it may run only after an Ok on the same record. A hash is the only link to
 * a PC, looked up anew in each step. The moves and the withdrawal pay through MiningState::PayOut
 * before they restart, drop or copy a PC.
 */
#include "economy/MiningRoomCommands.h"

#include <algorithm>
#include <cmath>

#include "core/AvarageValueCalculator.h"
#include "core/ItemCommon.h"
#include "economy/MiningState.h"
#include "player/User.h"

namespace pcw {
namespace {

// For Execute only, since it adds a farm to the record; code that merely looks uses FarmOf, which
// works on a copy.
MiningRoom& Farm(User& user) {
    if (!user.miningRoom) user.miningRoom.emplace();
    return *user.miningRoom;
}

bool Bought(const User& user) {
    return user.miningRoom && user.miningRoom->status.bought;
}

// The return type follows the list, so a const user yields a const PC. The pointer points into the
// vector and dies with the next insertion or erasure there. An empty hash matches nothing, even a
// PC whose own hash is empty.
template <class List> auto FindIn(List& pcs, const std::string& hash) -> decltype(&pcs.front()) {
    if (hash.empty()) return nullptr;
    for (auto& pc : pcs)
        if (pc.hwHash == hash) return &pc;
    return nullptr;
}

void Erase(std::vector<PC>& pcs, const std::string& hash) {
    std::erase_if(pcs, [&](const PC& pc) { return pc.hwHash == hash; });
}

} // namespace

MiningRoom MiningRoomRules::FarmOf(const User& user) {
    return user.miningRoom ? *user.miningRoom : MiningRoom();
}

MiningRoomFigures MiningRoomRules::Look(const MiningRoom& farm, const MiningContext& context,
                                        const DateTime& now) {
    MiningRoomFigures f;
    AvarageValueCalculator wear;
    for (const PC& pc : farm.miningPC) {
        // A result that is not finite is left out of the sums, as one NaN would spoil the whole
        // total; the PC's cards still count towards the average wear.
        const PCMiningResult r = pc.GetMiningResult(context, now);
        if (std::isfinite(r.profit)) f.profit += r.profit;
        if (std::isfinite(r.profitTick)) f.profitTick += r.profitTick;
        for (const VideoCard& c : r.videocards)
            wear.Add(ClampedWear(c.wear));
    }
    f.averageWear = wear.Calculate();
    return f;
}

// Without a property the capacity is 0, so the room counts as full even when empty (0 >= 0). The
// count is widened to a signed type because comparing size_t with a negative capacity would go
// wrong.
bool MiningRoomRules::RoomFull(const User& user) {
    const int capacity = user.property ? user.property->maxCapacityPC : 0;
    const size_t pcs = user.inventory ? user.inventory->pc.size() : 0;
    return static_cast<long long>(pcs) >= capacity;
}

const PC* MiningRoomRules::FindFarmPC(const User& user, const std::string& hash) {
    return user.miningRoom ? FindIn(user.miningRoom->miningPC, hash) : nullptr;
}

const PC* MiningRoomRules::FindRoomPC(const User& user, const std::string& hash) {
    return user.inventory ? FindIn(user.inventory->pc, hash) : nullptr;
}

// ------------------------------------------------------------------ unlocking

CommandCheck MiningRoomAdWatchedCommand::Check(const User& user) const {
    return Bought(user) ? CommandCheck::Gone() : CommandCheck::Ok();
}

void MiningRoomAdWatchedCommand::Execute(User& user) {
    MiningRoomBoughtStatus& s = Farm(user).status;
    // With one ad left this gives 0 and unlocks the farm; the floor keeps the counter from going
    // negative.
    s.adsLeft = std::max(0, s.adsLeft - 1);
    if (s.adsLeft <= 0) s.bought = true;
}

CommandCheck BuyMiningRoomCommand::Check(const User& user) const {
    if (Bought(user)) return CommandCheck::Gone();
    if (!user.currency || !user.currency->CanWithdrawUSD(cost_))
        return CommandCheck::Refuse(MiningRoomRules::kNotEnoughMoney);
    return CommandCheck::Ok();
}

void BuyMiningRoomCommand::Execute(User& user) {
    user.currency->WithdrawUSD(cost_);
    Farm(user).status.bought = true;
}

// ------------------------------------------------------------------ PCs in and out

CommandCheck PutPCInMiningRoomCommand::Check(const User& user) const {
    const PC* pc = MiningRoomRules::FindRoomPC(user, pcHash_);
    // Bought also proves that miningRoom exists, which the dereference below relies on.
    if (!Bought(user) || !pc) return CommandCheck::Gone();
    if (!MiningState::MayMine(*pc)) return CommandCheck::Refuse(MiningState::kCustomerPCRefusal);
    const MiningRoom& farm = *user.miningRoom;
    // A second tap on another add entry of a farm that just filled.
    if (static_cast<long long>(farm.miningPC.size()) >= farm.parameters.pcLimit)
        return CommandCheck::Refuse("");
    // Refused here because the clamp in Execute would not turn a NaN into a number.
    if (!std::isfinite(performance_)) return CommandCheck::Refuse("");
    return CommandCheck::Ok();
}

void PutPCInMiningRoomCommand::Execute(User& user) {
    PC* pc = FindIn(user.inventory->pc, pcHash_);
    // The desk is paid before the move, as the fresh MiningInfo below discards the old start time.
    if (pc->miningInfo.active) deskPaid_ = MiningState::PayOut(user, *pc, now_);
    // Copied before Erase, which leaves pc dangling.
    PC moved = *pc;
    moved.miningInfo = MiningInfo(true, now_);
    moved.miningInfo.SetPerfomance(std::clamp(performance_, 0.0f, 1.0f));
    Erase(user.inventory->pc, pcHash_);
    Farm(user).miningPC.push_back(std::move(moved));
}

CommandCheck TakePCOutOfMiningRoomCommand::Check(const User& user) const {
    if (!MiningRoomRules::FindFarmPC(user, pcHash_) || !user.inventory) return CommandCheck::Gone();
    if (MiningRoomRules::RoomFull(user)) return CommandCheck::Refuse(MiningRoomRules::kRoomFull);
    return CommandCheck::Ok();
}

void TakePCOutOfMiningRoomCommand::Execute(User& user) {
    PC* pc = FindIn(user.miningRoom->miningPC, pcHash_);
    paid_ = MiningState::PayOut(user, *pc, now_);
    // Copied after PayOut, so the room gets the PC as PayOut leaves it, and before Erase, which
    // invalidates pc.
    user.inventory->pc.push_back(*pc);
    Erase(user.miningRoom->miningPC, pcHash_);
}

// ------------------------------------------------------------------ withdrawal and upgrade

CommandCheck WithdrawMiningRoomCommand::Check(const User& user) const {
    if (!user.miningRoom || user.miningRoom->miningPC.empty()) return CommandCheck::Gone();
    return CommandCheck::Ok();
}

void WithdrawMiningRoomCommand::Execute(User& user) {
    for (PC& pc : user.miningRoom->miningPC) {
        // Read before PayOut and put back afterwards, because the new MiningInfo would lose it.
        const float performance = pc.miningInfo.perfomance;
        paid_ += MiningState::PayOut(user, pc, now_);
        pc.miningInfo = MiningInfo(true, now_);
        pc.miningInfo.SetPerfomance(performance);
    }
}

CommandCheck UpgradeMiningRoomCommand::Check(const User& user) const {
    if (!Bought(user)) return CommandCheck::Gone();
    if (paidByAd_) return CommandCheck::Ok();
    const int price = MiningRoomRules::UpgradePrice(user.miningRoom->parameters.roomLevel);
    if (!user.stats || user.stats->reputation < price) return CommandCheck::Refuse("");
    return CommandCheck::Ok();
}

void UpgradeMiningRoomCommand::Execute(User& user) {
    MiningRoomParameters& p = user.miningRoom->parameters;
    // The price is that of the level being left, so it is taken before the increment: going from
    // level 4 to 5 costs 4 x 250 = 1000 and lifts the PC limit to at least 10. A higher limit
    // stays.
    if (!paidByAd_) user.stats->reputation -= MiningRoomRules::UpgradePrice(p.roomLevel);
    p.roomLevel += 1;
    if (p.roomLevel >= MiningRoomRules::kLargeFarmLevel)
        p.pcLimit = std::max(p.pcLimit, MiningRoomRules::kLargeFarmLimit);
}

} // namespace pcw
