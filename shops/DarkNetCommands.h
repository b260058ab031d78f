#pragma once
// The two changes of the player record that the dark net makes: a purchase (the dollars, with the
// delivery and its outcome fixed on the dark-net record) and an arrival (the item into the inventory).
#include <string>

#include "player/Command.h"

namespace pcw {

// The end of a delivery decided at purchase: arrival after the whole shipping time, or a loss known
// within its first 70 %. Seconds are whole (cut).
struct DarkNetOutcome {
    bool arrives = false;
    double seconds = 0;
};
// roll in 0..99 against the chance in %, u in 0..0.7 for the moment of a loss.
DarkNetOutcome DecideDelivery(int roll, int chance, float u, float shippingSeconds);

class DarkNetPurchaseCommand final : public Command {
public:
    struct Terms {
        float cost = 0;            // the price on the buy button
        int chance = 0;            // in %, with the ad extra when it was earned
        float shippingSeconds = 0; // the normal or the faster time
        bool faster = false;
        bool improved = false;
    };

    DarkNetPurchaseCommand(std::string offerHash, Terms terms)
        : offerHash_(std::move(offerHash)), terms_(terms) {}

    // One delivery at a time, whatever the offer.
    std::string Key() const override { return "DarkNetPurchase"; }
    // Refused without a popup when the dollars fall short (the panel shows the money toast); gone
    // when the offer left the market or a delivery is already under way.
    CommandCheck Check(const User& user) const override;
    // Charges, moves the offer to the delivery, rolls its outcome and saves the dark-net record (the
    // runner saves the player record after it).
    void Execute(User& user) override;

    bool refusedForMoney() const { return refusedForMoney_; }
    int roll() const { return roll_; }

private:
    std::string offerHash_;
    Terms terms_;
    mutable bool refusedForMoney_ = false;
    int roll_ = -1;
};

// Puts the delivered item into the inventory, only where its hash is not there yet: the player record
// is saved before the dark-net record lets the delivery go, so a run stopped between the two saves
// finds the item in place and adds nothing the next time.
class DarkNetArrivalCommand final : public Command {
public:
    std::string Key() const override { return "DarkNetArrival"; }
    CommandCheck Check(const User& user) const override;
    void Execute(User& user) override;

    int added() const { return added_; }

private:
    int added_ = 0;
};

} // namespace pcw
