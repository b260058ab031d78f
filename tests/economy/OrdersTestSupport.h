#pragma once
// The main room with orders: the room's fixture with the languages loaded, the sample catalogue and
// names, and helpers that make orders and PCs for the record.
#include <string>
#include <vector>

#include "core/JSON.h"
#include "core/MemorySize.h"
#include "economy/OrderSystemController.h"
#include "economy/OrdersSystemHandler.h"
#include "economy/RewardStack.h"
#include "shell/LanguagesController.h"
#include "tests/economy/OrderSamples.h"
#include "tests/room/RoomTestSupport.h"

namespace economy_test {

using pcw::Order;
using pcw::OrderType;
using pcw::PCRequirementType;

struct OrdersFixture : room_test::RoomFixture {
    OrdersFixture() {
        h.engine().device().SetLanguage(engine::SystemLanguage::English);
        // As the loading scene leaves it: loaded, for the whole run.
        h.engine().KeepAcrossScenes(pcw::CreateLanguagesController()->gameObject());
        h.Frames(1);
        pcw::LoadHWDB(pcw::order_samples::Catalogue());
        pcw::order_samples::LoadNames();
        pcw::BonusOffers::Of(h.engine()).SetOpener([this](const pcw::RewardStack& r) {
            offers.push_back(r);
        });
    }

    // An order the player can meet with SamplePC (8 GB of memory).
    static Order MakeOrder(const std::string& hash, OrderType type, float usd = 300, float rep = 300) {
        Order o;
        o.orderHash = hash;
        o.customerName = "Clara";
        o.customerAvatarID = 3;
        o.orderType = type;
        o.requirements.insert_or_assign(PCRequirementType::RAMSize,
                                        pcw::JSON::ToValue(pcw::MemorySize(8, pcw::MemoryUnit::Gb)));
        if (type != OrderType::Create) {
            pcw::PC customer = SamplePC(hash);
            customer.hwHash = "CU-" + hash;
            customer.source = pcw::HWSourceType::GivenByTask;
            o.pcObject = customer;
        }
        o.reward.USD = usd;
        o.reward.EXP = 120;
        o.reward.REP = rep;
        return o;
    }
    void AddOrders(std::vector<Order> list) {
        for (Order& o : list)
            user().orders->orders.push_back(std::move(o));
    }
    pcw::OrdersSystemHandler* OpenPanel() {
        pcw::OrdersSystemHandler* panel = pcw::OrdersSystemHandler::Create();
        h.Advance(0.5);
        return panel;
    }
    // The language as the flag button sets it.
    static void UseLanguage(engine::SystemLanguage language) {
        pcw::LanguagesController* c = pcw::LanguagesController::GetInstance();
        for (const auto& config : c->languageConfigs)
            if (config.language == language) {
                pcw::LanguagesController::SetActiveLanguagePreset(c->ReadPreset(config));
                c->SetActiveLanguage(language);
            }
    }
    size_t Orders() { return user().orders->orders.size(); }
    size_t Popups(const std::string& text) { return h.log().Count("[POPUP] ERROR: " + text); }

    std::vector<pcw::RewardStack> offers; // what the ad bonus panel was offered
};

inline const std::string kPanel = "Canvas/OrdersPanel/Window/";
inline const std::string kOrder = kPanel + "MainOrderPanel/";

} // namespace economy_test
