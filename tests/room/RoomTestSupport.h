#pragma once
// The main room as a player finds it: the game registered, a hub on an in-memory cloud with a tiny
// catalogue, scripted ads, and a new player record. Tests give the player what they need, then
// open the room (or another scene) and act through the harness.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "core/PC.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "platform/Ads.h"
#include "platform/CloudDatabase.h"
#include "player/DataBaseController.h"
#include "player/User.h"
#include "room/MainController.h"
#include "room/TableController.h"
#include "shell/RayCastController.h"
#include "tests/core/PCSamples.h"
#include "tests/support/Harness.h"

namespace room_test {

struct RoomFixture : ::testing::Test {
    RoomFixture() {
        pcw::DataBaseSettings settings;
        settings.hardwareController = [] { return std::optional<std::string>("{}"); };
        pcw::DataBaseServices services;
        services.cloud = cloud;
        pcw::CreateDataBaseHub(std::move(settings), std::move(services));
        h.Frames(1);
        pcw::DataBaseController::SetLocalUser(pcw::User("ann", 0));
    }

    pcw::User& user() { return *pcw::DataBaseController::localUser(); }
    engine::KeyValueStore& store() { return h.engine().store(); }
    // The record as last saved.
    std::string saved() { return store().GetString("User"); }

    // A complete PC whose parts carry hashes made from the tag.
    static pcw::PC SamplePC(const std::string& tag) {
        pcw::PC pc = pcw::pc_samples::FullPC();
        pc.hwHash = "PC-" + tag;
        pc.pcCase->hwHash += tag;
        pc.motherBoard->hwHash += tag;
        pc.cpu->hwHash += tag;
        for (auto& p : pc.RAMs)
            p.hwHash += tag;
        for (auto& p : pc.videoCards)
            p.hwHash += tag;
        for (auto& p : pc.HDDs)
            p.hwHash += tag;
        pc.powerSupply->hwHash += tag;
        pc.cooler->hwHash += tag;
        return pc;
    }

    void OpenScene(int buildIndex) {
        h.engine().LoadScene(buildIndex);
        h.Frames(3);
    }
    void OpenRoom() { OpenScene(pcw::MainController::kBuildIndex); }

    testing_support::Harness h;
    platform::ScriptedAds& ads = platform::Ads::Install<platform::ScriptedAds>(h.engine());
    std::shared_ptr<platform::CloudTree> tree = std::make_shared<platform::CloudTree>();
    std::shared_ptr<platform::CloudDatabase> cloud = platform::CloudDatabase::Create(tree);
};

} // namespace room_test
