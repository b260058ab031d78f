#pragma once
// The mining farm's rules and its changes of the record (User.miningRoom). Each command finds its PC
// by hash when it runs; a PC is in the farm or in the room, never in both. A record without a farm
// gets a new one at its first change.
//   unlocking: an ad watched (four unlock it) or the price paid
//   a room PC put in (a desk-mining PC is paid its desk earnings first), a farm PC taken out
//   the withdrawal of every farm PC's yield, and the upgrade (reputation, or an ad)
#include <string>

#include "core/DateTime.h"
#include "core/Mining.h"
#include "player/Command.h"
#include "player/MiningRoom.h"

namespace pcw {

struct User;

// One look at every farm PC from its start time.
struct MiningRoomFigures {
    float profit = 0.0f;      // bitcoin earned since the starts, all PCs
    float profitTick = 0.0f;  // bitcoin per second of the cards still mining
    float averageWear = 0.0f; // of all cards, 0 to 100 (0 without cards)
};

class MiningRoomRules {
public:
    static constexpr const char* kNotEnoughMoney = "popupErrorNotEnoughMoney";
    static constexpr const char* kRoomFull = "popupErrorRoomNotEnoughSpace";
    static constexpr int kPricePerLevel = 250; // reputation
    static constexpr int kLargeFarmLevel = 5;  // from this level the farm holds kLargeFarmLimit
    static constexpr int kLargeFarmLimit = 10;

    static int UpgradePrice(int roomLevel) { return roomLevel * kPricePerLevel; }
    // The record's farm, or a new one's values when it has none.
    static MiningRoom FarmOf(const User& user);
    static MiningRoomFigures Look(const MiningRoom& farm, const MiningContext& context, const DateTime& now);
    static bool RoomFull(const User& user);
    // Null when the farm does not hold it.
    static const PC* FindFarmPC(const User& user, const std::string& hash);
    static const PC* FindRoomPC(const User& user, const std::string& hash);
};

// A rewarded ad watched on the locked farm: one ad fewer to go; the last unlocks it.
class MiningRoomAdWatchedCommand final : public Command {
public:
    std::string Key() const override { return "MiningRoomUnlock"; }
    CommandCheck Check(const User& user) const override;
    void Execute(User& user) override;
};

// Unlocks the farm for its dollar price.
class BuyMiningRoomCommand final : public Command {
public:
    explicit BuyMiningRoomCommand(float cost) : cost_(cost) {}
    std::string Key() const override { return "MiningRoomUnlock"; }
    CommandCheck Check(const User& user) const override;
    void Execute(User& user) override;

private:
    float cost_;
};

// Moves a room PC into the farm, mining from `now` at the performance. A customer's PC is refused;
// a PC mining on the desk is paid what it earned there, then starts afresh.
class PutPCInMiningRoomCommand final : public Command {
public:
    PutPCInMiningRoomCommand(std::string pcHash, float performance, DateTime now)
        : pcHash_(std::move(pcHash)), performance_(performance), now_(now) {}
    std::string Key() const override { return "MiningRoomPC:" + pcHash_; }
    CommandCheck Check(const User& user) const override;
    void Execute(User& user) override;
    // What the desk paid before the move.
    float deskPaid() const { return deskPaid_; }

private:
    std::string pcHash_;
    float performance_;
    DateTime now_;
    float deskPaid_ = 0;
};

// Moves a farm PC back into the room: its yield paid, its worn cards kept, its mining ended.
class TakePCOutOfMiningRoomCommand final : public Command {
public:
    TakePCOutOfMiningRoomCommand(std::string pcHash, DateTime now) : pcHash_(std::move(pcHash)), now_(now) {}
    std::string Key() const override { return "MiningRoomPC:" + pcHash_; }
    CommandCheck Check(const User& user) const override;
    void Execute(User& user) override;
    float paid() const { return paid_; }

private:
    std::string pcHash_;
    DateTime now_;
    float paid_ = 0;
};

// Pays every farm PC's yield and restarts its clock at `now`, its performance kept.
class WithdrawMiningRoomCommand final : public Command {
public:
    explicit WithdrawMiningRoomCommand(DateTime now) : now_(now) {}
    std::string Key() const override { return "MiningRoomWithdraw"; }
    CommandCheck Check(const User& user) const override;
    void Execute(User& user) override;
    // The summed profit, as computed (before the balance rounds it).
    double paid() const { return paid_; }

private:
    DateTime now_;
    double paid_ = 0;
};

// One level up for level x 250 reputation, or for an ad (then free). Too little reputation refuses
// without a popup: the screen offers the ad instead.
class UpgradeMiningRoomCommand final : public Command {
public:
    explicit UpgradeMiningRoomCommand(bool paidByAd) : paidByAd_(paidByAd) {}
    std::string Key() const override { return "MiningRoomUpgrade"; }
    CommandCheck Check(const User& user) const override;
    void Execute(User& user) override;

private:
    bool paidByAd_;
};

} // namespace pcw
