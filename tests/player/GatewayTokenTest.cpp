// The game's client of the gateway: a player made during the run gets a token at once, kept in the
// local store and never logged.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/KeyValueStore.h"
#include "platform/RemoteCloud.h"
#include "player/DataBaseController.h"
#include "player/User.h"
#include "tests/player/PlayerTestSupport.h"
#include "tests/support/LoopbackServer.h"

namespace pcw {
namespace {

using testing_support::LoopbackServer;

struct GatewayTokenTest : player_test::HubFixture {
    // This member has to stay above gateway: members are initialised in declaration order, and the
    // canned reply is built from the token's text.
    const std::string token = "7f3c9a01d2e4b6c8a0f1e3d5b7c9a1e3f5d7b9c1a3e5f7d9b1c3a5e7f9d1b3c5";
    LoopbackServer gateway{LoopbackServer::Reply(200, R"({"token":")" + token + R"(","sid":false})")};

    void StartOn(const std::string& url) {
        DataBaseSettings settings;
        settings.DataBaseURL = url;
        settings.hardwareController = [] { return std::optional<std::string>("{}"); };
        CreateDataBaseHub(std::move(settings), DataBaseServices{});
        h.Frames(1);
    }
    // Polls the store until the token key holds text. Each pass runs one engine frame and then
    // sleeps 2 ms of real time, because the loopback server answers in real time while the engine
    // moves on only when frames are run. After 10 seconds it gives up and returns false, so a lost
    // reply fails the test and does not hang it.
    bool TokenKept() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (store->GetString(platform::RemoteCloud::kTokenKey).empty()) {
            if (std::chrono::steady_clock::now() > until) return false;
            h.Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
};

TEST_F(GatewayTokenTest, APlayerMadeDuringTheRunGetsTheirTokenAtOnce) {
    StartOn(gateway.Address(""));
    EXPECT_EQ(gateway.accepted(), 0) << "no player yet, nothing to ask";
    DataBaseController::SetLocalUser(User("ann", 2));
    ASSERT_TRUE(TokenKept()) << "asked when the hash was made, not at the next start";
    EXPECT_EQ(store->GetString(platform::RemoteCloud::kTokenKey), token);
    EXPECT_EQ(gateway.accepted(), 1);
    // Setting the same hash again goes through the setter that could ask for a token; the five
    // frames give a second request the chance to show up in the count.
    DataBaseController::SetUserHash(DataBaseController::userHash());
    h.Frames(5);
    EXPECT_EQ(gateway.accepted(), 1) << "a player with a token asks no more";
    EXPECT_EQ(h.log().Count(token), 0u);
    // The first 16 characters are looked for as well, so a shortened token in the log would also
    // be caught.
    EXPECT_EQ(h.log().Count(token.substr(0, 16)), 0u);
}

} // namespace
} // namespace pcw
