#pragma once
// The game started at its loading scene as a player meets it, on an in-memory cloud and a scripted
// game-services sign-in; the harness's fresh engine is a fresh run.
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/JSON.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "platform/CloudDatabase.h"
#include "platform/GameServices.h"
#include "player/DataBaseController.h"
#include "player/User.h"
#include "startup/LoadingScene.h"
#include "tests/support/Harness.h"

namespace start_up_test {

// Signs in as the given player id in a coming frame, or fails.
class ScriptedGameServices final : public platform::GameServices {
public:
    std::string id = "PLAYER1";
    bool fail = false;
    int signIns = 0;

    void Activate() override {}
    platform::Request<std::string> SignIn() override {
        ++signIns;
        platform::Request<std::string> request;
        const bool failing = fail;
        if (!failing) playerId_ = id;
        engine::Engine::Current().Post([request, failing, id = id] {
            if (failing)
                request.Fail("no account on this device");
            else
                request.Complete(id);
        });
        return request;
    }
    bool IsSignedIn() const override { return !playerId_.empty(); }
    const std::string& PlayerId() const override { return playerId_; }

private:
    std::string playerId_;
};

constexpr const char* kOneCPU = R"({"cpuList":[{"model":"X1","obj":{"manufacturer":"Maker","model":"X1"}}]})";

// Hands the loading scene of the run in use its cloud client, its sign-in and a catalogue.
inline void SetUpLoadingScene(std::shared_ptr<platform::CloudDatabase> cloud,
                              std::shared_ptr<ScriptedGameServices> gameServices,
                              std::string catalogue = kOneCPU) {
    pcw::LoadingSceneHub& setup = pcw::LoadingSceneHubSetup();
    setup.settings = [catalogue] {
        pcw::DataBaseSettings s;
        s.hardwareController = [catalogue] { return std::optional<std::string>(catalogue); };
        return s;
    };
    setup.services = {};
    setup.services.cloud = std::move(cloud);
    setup.services.gameServices = std::move(gameServices);
}

struct StartUpFixture : ::testing::Test {
    std::shared_ptr<platform::CloudTree> tree = std::make_shared<platform::CloudTree>();
    std::shared_ptr<platform::CloudDatabase> cloud = platform::CloudDatabase::Create(tree);
    std::shared_ptr<ScriptedGameServices> gameServices = std::make_shared<ScriptedGameServices>();
    testing_support::Harness h{testing_support::HarnessOptions{}};

    StartUpFixture() { SetUpLoadingScene(cloud, gameServices); }

    engine::KeyValueStore& store() { return h.engine().store(); }
    int scene() { return h.engine().activeScene().buildIndex(); }

    // Starts the loading scene and runs its first frames.
    void Start() {
        h.engine().LoadSceneNow(pcw::kLoadingScene);
        h.Frames(2);
    }
    // Runs frames until the scene is the given one, for at most the given game seconds.
    bool AdvanceUntilScene(int index, double seconds = 5) {
        for (double t = 0; t < seconds && scene() != index; t += 1.0 / 60)
            h.Frames(1);
        return scene() == index;
    }

    void PutNode(const std::vector<std::string>& path, const std::string& json) {
        std::string error;
        auto node = platform::ParseCloudJson(json, error);
        ASSERT_TRUE(node) << error;
        tree->Set(path, *node);
    }
    std::string Node(const std::vector<std::string>& path) const {
        return platform::DataSnapshot("", tree->Get(path)).GetRawJsonValue();
    }

    std::optional<pcw::User> StoredUser() { return pcw::JSON::From<pcw::User>(store().GetString("User")); }
    // A whole record stored on the device, as an earlier run left it.
    pcw::User StoreRecord(const std::string& name, int avatar = 1) {
        pcw::User user(name, avatar);
        store().SetString("User", pcw::JSON::To(user));
        store().SetString("UserHash", user.userHash);
        return user;
    }
};

} // namespace start_up_test
