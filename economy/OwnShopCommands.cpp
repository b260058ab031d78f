/*
 * Holds the number and text rules of the player's own shop and the Check and Execute bodies of the
 * commands that change it. Check reads the user and answers Ok, Gone or Refuse; Execute then uses
 * the shop, currency, stats and lookups without testing them, so it needs an Ok from Check on the
 * same state first. Lots and PCs are looked up by hash again in Execute, so no position is carried
 * over from Check. The screen calls the own_shop helpers too, which keeps the price and name it
 * shows in step with what the commands apply.
 */
#include "economy/OwnShopCommands.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "economy/SellPCCommand.h"
#include "engine/ui/Graphic.h"
#include "player/User.h"

namespace pcw {
namespace own_shop {

int32_t UpgradePrice(int32_t level) {
    // A record can hold any level: the price never wraps.
    const int64_t price = static_cast<int64_t>(std::max(level, 0)) * kUpgradeStep;
    // Level 3 costs 750. Level 8589935 would give 2147483750, past the int32_t range, so it is
    // capped at 2147483647; a negative level counts as 0 and costs nothing.
    return static_cast<int32_t>(std::min<int64_t>(price, std::numeric_limits<int32_t>::max()));
}

std::string CleanShopName(std::string_view typed) {
    // The text's own tags first, then any other <...> the markup reader leaves as text.
    const std::string plain = engine::StripRichText(typed);
    std::string kept;
    kept.reserve(plain.size());
    bool inTag = false;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        // Unsigned, because UTF-8 bytes from 0x80 up could be negative as plain char and would
        // then be dropped as control characters.
        const auto c = static_cast<unsigned char>(plain[i]);
        if (c < 0x20 || c == 0x7F) continue;
        // "a<b>c" becomes "ac", while "a<b" becomes "ab": the lone bracket goes but the text after
        // it stays.
        if (c == '<') inTag = plain.find('>', i) != std::string::npos; // a lone '<' starts no tag
        if (!inTag && c != '<' && c != '>') kept.push_back(plain[i]);
        if (c == '>') inTag = false;
    }
    // Blanks off both ends, then at most so many characters (a UTF-8 lead byte starts each).
    const auto first = kept.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    kept = kept.substr(first, kept.find_last_not_of(' ') - first + 1);
    std::size_t chars = 0, end = 0;
    for (; end < kept.size(); ++end) {
        const auto c = static_cast<unsigned char>(kept[end]);
        // Continuation bytes are not counted. The 25th lead byte stops the loop with end on it, so
        // thirty two-byte letters are cut at byte 48, after 24 whole ones.
        if ((c & 0xC0) != 0x80 && chars++ == kNameMaxChars) break;
    }
    kept.resize(end);
    // The cut can leave a blank at the end, as with 23 letters, a space and more text, so the end
    // is trimmed again.
    const auto last = kept.find_last_not_of(' ');
    kept.resize(last == std::string::npos ? 0 : last + 1);
    return kept;
}

std::string UpperName(std::string_view name) {
    std::string out(name);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

int32_t LogoIndex(int32_t logoId, int32_t count) {
    return logoId >= 0 && logoId < count ? logoId : 0;
}

bool CanPayUpgrade(const User& user) {
    // Exactly the price is enough: level 2 needs a reputation of 500.
    return user.ownShop && user.stats &&
           user.stats->reputation >= UpgradePrice(user.ownShop->parameters.shopLevel);
}

} // namespace own_shop

namespace {

const PCLot* FindLot(const User& user, const std::string& hash) {
    if (!user.ownShop || hash.empty()) return nullptr;
    for (const PCLot& lot : user.ownShop->pcLots)
        if (lot.obj.hwHash == hash) return &lot;
    return nullptr;
}

PCLot* FindLot(User& user, const std::string& hash) {
    // The cast only undoes the const added for the shared search; the lot belongs to the caller's
    // mutable User. The pointer holds until pcLots changes.
    return const_cast<PCLot*>(FindLot(static_cast<const User&>(user), hash));
}

bool ValidPrice(float price) {
    // Infinity would pass the comparison alone, hence isfinite. Zero is accepted.
    return std::isfinite(price) && price >= 0;
}

} // namespace

CommandCheck OwnShopAdCommand::Check(const User& user) const {
    if (!user.ownShop || user.ownShop->status.bought) return CommandCheck::Gone();
    return CommandCheck::Ok();
}

void OwnShopAdCommand::Execute(User& user) {
    OwnShopBoughtStatus& status = user.ownShop->status;
    status.adsLeft -= 1;
    // Tested after the decrement: 1 becomes 0 and unlocks, and a stored 0 becomes -1 and unlocks
    // as well.
    if (status.adsLeft <= 0) status.bought = true;
}

CommandCheck BuyOwnShopCommand::Check(const User& user) const {
    if (!user.ownShop || !user.currency || user.ownShop->status.bought) return CommandCheck::Gone();
    if (!user.currency->CanWithdrawUSD(cost_)) return CommandCheck::Refuse(own_shop::kNoMoney);
    return CommandCheck::Ok();
}

void BuyOwnShopCommand::Execute(User& user) {
    user.currency->WithdrawUSD(cost_);
    user.ownShop->status.bought = true;
}

CommandCheck SetupOwnShopCommand::Check(const User& user) const {
    if (!user.ownShop || !user.ownShop->status.bought || user.ownShop->status.setuped)
        return CommandCheck::Gone();
    return CommandCheck::Ok();
}

void SetupOwnShopCommand::Execute(User& user) {
    OwnShop& shop = *user.ownShop;
    std::string name = own_shop::CleanShopName(name_);
    // If the nickname cleans to nothing too, the name already in the record stays.
    if (name.empty()) name = own_shop::CleanShopName(own_shop::UpperName(user.userName));
    if (!name.empty()) shop.parameters.name = std::move(name);
    shop.parameters.logoId = own_shop::LogoIndex(logoId_, logoCount_);
    shop.status.setuped = true;
}

CommandCheck ListPCCommand::Check(const User& user) const {
    if (!user.ownShop || !user.inventory) return CommandCheck::Gone();
    const int i = SellPCCommand::IndexOf(user.inventory->pc, pcHash_, -1);
    if (i < 0) return CommandCheck::Gone();
    std::string refusal = SellPCCommand::RefusalFor(user.inventory->pc[static_cast<std::size_t>(i)]);
    if (!refusal.empty()) return CommandCheck::Refuse(std::move(refusal));
    const OwnShop& shop = *user.ownShop;
    // Compared as signed 64-bit, so a zero or negative limit refuses the listing instead of
    // turning into a huge unsigned number.
    if (static_cast<int64_t>(shop.pcLots.size()) >= shop.parameters.lotsLimit)
        return CommandCheck::Refuse(own_shop::kShopFull);
    if (!ValidPrice(price_)) return CommandCheck::Refuse("");
    return CommandCheck::Ok();
}

void ListPCCommand::Execute(User& user) {
    std::vector<PC>& pcs = user.inventory->pc;
    const int i = SellPCCommand::IndexOf(pcs, pcHash_, -1);
    // The PC is copied into the lot before the erase below destroys the original.
    PCLot lot{pcs[static_cast<std::size_t>(i)], price_};
    lot.obj.miningInfo.active = false; // a listed PC is not at the desk's mining
    user.ownShop->pcLots.push_back(std::move(lot));
    pcs.erase(pcs.begin() + i);
}

CommandCheck RepriceLotCommand::Check(const User& user) const {
    if (!FindLot(user, pcHash_)) return CommandCheck::Gone();
    if (!ValidPrice(price_)) return CommandCheck::Refuse("");
    return CommandCheck::Ok();
}

void RepriceLotCommand::Execute(User& user) {
    FindLot(user, pcHash_)->price = price_;
}

CommandCheck TakeBackLotCommand::Check(const User& user) const {
    if (!user.inventory || !FindLot(user, pcHash_)) return CommandCheck::Gone();
    if (user.property && static_cast<int64_t>(user.inventory->pc.size()) >= user.property->maxCapacityPC)
        return CommandCheck::Refuse(roomFullKey_);
    return CommandCheck::Ok();
}

void TakeBackLotCommand::Execute(User& user) {
    // Copy first, erase second: FindLot points into pcLots, and the erase would leave nothing to
    // copy.
    user.inventory->pc.push_back(FindLot(user, pcHash_)->obj);
    std::erase_if(user.ownShop->pcLots, [&](const PCLot& lot) { return lot.obj.hwHash == pcHash_; });
}

CommandCheck UpgradeOwnShopCommand::Check(const User& user) const {
    if (!user.ownShop || !user.stats) return CommandCheck::Gone();
    if (!paidByAd_ && !own_shop::CanPayUpgrade(user)) return CommandCheck::Refuse("");
    return CommandCheck::Ok();
}

void UpgradeOwnShopCommand::Execute(User& user) {
    OwnShopParameters& p = user.ownShop->parameters;
    // Taken before shopLevel grows: going from 5 to 6 costs 1250, not 1500.
    const int32_t price = own_shop::UpgradePrice(p.shopLevel);
    if (!paidByAd_) user.stats->reputation -= price;
    p.shopReputation = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(p.shopReputation) + price,
                                                              std::numeric_limits<int32_t>::max()));
    if (p.shopLevel < std::numeric_limits<int32_t>::max()) p.shopLevel += 1;
    // max keeps a limit that is already above 10.
    if (p.shopLevel >= own_shop::kBigShopLevel) p.lotsLimit = std::max(p.lotsLimit, own_shop::kBigLotsLimit);
}

} // namespace pcw
