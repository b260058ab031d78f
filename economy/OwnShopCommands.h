#pragma once
// The own shop's rules and the commands that change it: unlocking by ads or by its price, the name
// and logo of the setup, listing a PC of the room, repricing and taking back a listing (found by its
// PC's hash when it runs: a listing sold meanwhile gives nothing back), and the upgrade, paid in
// reputation or by an ad.
#include <cstdint>
#include <string>
#include <string_view>

#include "player/Command.h"

namespace pcw {

struct User;

namespace own_shop {

constexpr int32_t kUpgradeStep = 250; // reputation per level of the upgrade's price
constexpr int32_t kBigShopLevel = 6;  // from this level the shop holds more listings
constexpr int32_t kBigLotsLimit = 10; // that many
constexpr std::size_t kNameMaxChars = 24;
constexpr const char* kNoMoney = "popupErrorOwnShopNoMoney";
constexpr const char* kShopFull = "popupErrorOwnShopFull";
constexpr const char* kRoomFullPanel = "popupErrorRoomNotEnoughSpace";
constexpr const char* kRoomFullBox = "popupErrorNoPlaceInRoom";

// What the upgrade from `level` costs: 250 per level.
int32_t UpgradePrice(int32_t level);
// The name as the sign shows it: markup, control characters and surrounding blanks gone, at most
// 24 characters (never a character cut in half).
std::string CleanShopName(std::string_view typed);
// The sign's letters: the name in capitals (latin letters; others as they are).
std::string UpperName(std::string_view name);
// The logo to show for a stored index: the index when it names one of `count` logos, else 0.
int32_t LogoIndex(int32_t logoId, int32_t count);
// The player's reputation covers the upgrade of the shop.
bool CanPayUpgrade(const User& user);

} // namespace own_shop

// One rewarded ad watched for the shop: one ad fewer to go; the last one unlocks it.
class OwnShopAdCommand final : public Command {
public:
    std::string Key() const override { return "OwnShopUnlock"; }
    CommandCheck Check(const User& user) const override;
    void Execute(User& user) override;
};

// The shop bought for dollars.
class BuyOwnShopCommand final : public Command {
public:
    explicit BuyOwnShopCommand(double cost) : cost_(cost) {}
    std::string Key() const override { return "OwnShopUnlock"; }
    CommandCheck Check(const User& user) const override;
    void Execute(User& user) override;

private:
    double cost_;
};

// The end of the setup: the cleaned name (the player's nickname in capitals when nothing is left of
// it) and the logo go on the sign for good.
class SetupOwnShopCommand final : public Command {
public:
    SetupOwnShopCommand(std::string name, int32_t logoId, int32_t logoCount)
        : name_(std::move(name)), logoId_(logoId), logoCount_(logoCount) {}
    std::string Key() const override { return "OwnShopSetup"; }
    CommandCheck Check(const User& user) const override;
    void Execute(User& user) override;

private:
    std::string name_;
    int32_t logoId_, logoCount_;
};

// A PC of the room put up for sale: it leaves the room for a new listing at the end. A customer's
// PC, a mining one, a full shop and a price that is not a number of zero or more are refused.
class ListPCCommand final : public Command {
public:
    ListPCCommand(std::string pcHash, float price) : pcHash_(std::move(pcHash)), price_(price) {}
    std::string Key() const override { return "OwnShopList:" + pcHash_; }
    CommandCheck Check(const User& user) const override;
    void Execute(User& user) override;

private:
    std::string pcHash_;
    float price_;
};

// The listing of that PC takes a new price.
class RepriceLotCommand final : public Command {
public:
    RepriceLotCommand(std::string pcHash, float price) : pcHash_(std::move(pcHash)), price_(price) {}
    std::string Key() const override { return "OwnShopLot:" + pcHash_; }
    CommandCheck Check(const User& user) const override;
    void Execute(User& user) override;

private:
    std::string pcHash_;
    float price_;
};

// The listing of that PC goes back into the room, unless the room is full (refused with the given
// popup key). Sold or taken back already: nothing happens.
class TakeBackLotCommand final : public Command {
public:
    TakeBackLotCommand(std::string pcHash, std::string roomFullKey)
        : pcHash_(std::move(pcHash)), roomFullKey_(std::move(roomFullKey)) {}
    std::string Key() const override { return "OwnShopLot:" + pcHash_; }
    CommandCheck Check(const User& user) const override;
    void Execute(User& user) override;

private:
    std::string pcHash_;
    std::string roomFullKey_;
};

// The shop one level up: the price (250 x level) in the player's reputation, or nothing when an ad
// paid; the shop's reputation grows by the price either way, and from level 6 it holds 10 listings.
class UpgradeOwnShopCommand final : public Command {
public:
    explicit UpgradeOwnShopCommand(bool paidByAd) : paidByAd_(paidByAd) {}
    std::string Key() const override { return "OwnShopUpgrade"; }
    CommandCheck Check(const User& user) const override;
    void Execute(User& user) override;

private:
    bool paidByAd_;
};

} // namespace pcw
