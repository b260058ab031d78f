#pragma once
// The player's own PC shop as the record keeps it (plain data; the shop screen and its buyer are the
// shop feature's). The listing record PCLot lives with the PC model (core/PCLot.h).
#include <cstdint>
#include <string>
#include <vector>

#include "core/Fields.h"
#include "core/PCLot.h"

namespace pcw {

struct OwnShopBoughtStatus {
    bool bought = false;
    int32_t adsLeft = 4; // ads still to watch to unlock the shop
    bool setuped = false;

    PCW_FIELDS(OwnShopBoughtStatus, bought, adsLeft, setuped)
};

struct OwnShopParameters {
    std::string name;
    int32_t logoId = 0;
    int32_t shopLevel = 1;
    int32_t shopReputation = 0;
    float totalEarnedMoney = 0;
    int32_t lotsLimit = 5;

    PCW_FIELDS(OwnShopParameters, name, logoId, shopLevel, shopReputation, totalEarnedMoney, lotsLimit)
};

struct OwnShop {
    OwnShopBoughtStatus status;
    std::vector<PCLot> pcLots;
    // A new shop is named and has a logo; parameters made alone have neither.
    OwnShopParameters parameters = [] {
        OwnShopParameters p;
        p.name = "Corvash";
        p.logoId = 4;
        return p;
    }();

    PCW_FIELDS(OwnShop, status, pcLots, parameters)
};

} // namespace pcw
