#pragma once
// The room's fixture with a small catalogue: the maker "ASOS" has a few parts of four kinds and one
// Exclusive that shops never stock; "NSI" has nothing. Helpers open the map and a maker's shop.
#include <string>

#include "core/HardWareDB.h"
#include "shell/GameController.h"
#include "shops/LocalShop.h"
#include "shops/LocalShopController.h"
#include "shops/LocalShopsController.h"
#include "tests/room/RoomTestSupport.h"

namespace shops_test {

template <class T>
T Part(const std::string& maker, const std::string& model, float price, int prefab = 0,
       pcw::Rarity rarity = pcw::Rarity::Normal) {
    T item{};
    item.manufacturer = maker;
    item.model = model;
    item.factoryPrice = price;
    item.prefabIndex = prefab;
    item.rarity = rarity;
    item.wear = 37; // a catalogue entry is restored to new when stocked
    return item;
}

struct ShopsFixture : room_test::RoomFixture {
    ShopsFixture() {
        auto use = h.Use();
        pcw::HardWareDB::cpus() = {Part<pcw::CPU>("ASOS", "A1", 120.5f, 1),
                                   Part<pcw::CPU>("ASOS", "A2", 99.99f, 2),
                                   Part<pcw::CPU>("ASOS", "X9", 5000, 0, pcw::Rarity::Exclusive)};
        pcw::HardWareDB::RAMs() = {Part<pcw::RAM>("ASOS", "R1", 40, 3)};
        pcw::HardWareDB::SSDs() = {Part<pcw::SSD>("ASOS", "S1", 60)};
        pcw::HardWareDB::ThermalGreases() = {Part<pcw::ThermalGrease>("ASOS", "T1", 9.5f)};
    }

    // The run's shops, built as the room builds them.
    void BuildShops() {
        auto use = h.Use();
        pcw::LocalShopsController::Ensure();
        h.Frames(1);
    }
    pcw::LocalShop& Shop(const std::string& maker = "ASOS") {
        auto use = h.Use();
        return *pcw::LocalShopsController::localShops().at(maker);
    }
    // Sets the stock to these CPU offers, priced as the shop prices them.
    void StockCPUs(const std::vector<std::string>& models, const std::string& maker = "ASOS") {
        auto use = h.Use();
        pcw::LocalShop& shop = Shop(maker);
        pcw::ForEachKind<pcw::ShopKinds>(
            [&](auto kind) { shop.ProductsOf<pcw::KindType<decltype(kind)>>().clear(); });
        for (const std::string& m : models)
            for (const pcw::CPU& c : pcw::HardWareDB::cpus())
                if (c.model == m)
                    shop.cpuProducts.emplace_back(
                        c.factoryPrice * pcw::GameController::GetWorldShopDiscount(), pcw::MakeOwnedItem(c));
    }
    void OpenShop(const std::string& maker = "ASOS") {
        {
            auto use = h.Use();
            pcw::LocalShopController::activeManufacturer() = maker;
        }
        OpenScene(pcw::LocalShopController::kBuildIndex);
    }
    pcw::LocalShopController* screen() {
        engine::GameObject* o = h.Find("Local Shop Controller");
        return o ? o->GetComponent<pcw::LocalShopController>() : nullptr;
    }
    std::string Box(int i) { return "ProductBox" + std::to_string(i); }
};

} // namespace shops_test
