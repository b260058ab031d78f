// Two players in one process: two engines side by side on one shared in-memory cloud, each
// registering through its own loading scene. Every run keeps its own record, hash, catalogue and
// cloud node, and the game's static call forms read the run of the engine in use.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/HardWareDB.h"
#include "core/JSON.h"
#include "platform/CloudDatabase.h"
#include "player/DataBaseController.h"
#include "player/User.h"
#include "room/MainController.h"
#include "shell/TutorialController.h"
#include "startup/LoadingScene.h"
#include "tests/startup/StartUpTestSupport.h"

namespace pcw {
namespace {

using start_up_test::ScriptedGameServices;

const std::string kPanel = "Canvas/RegistrationPanel/Window/";
const std::string kNickname = kPanel + "NicknameStep/NicknameInputField";
const std::string kNext = kPanel + "NicknameStep/NextButton";

constexpr const char* kTwoCPUs = R"({"cpuList":[{"model":"X1","obj":{"manufacturer":"Maker","model":"X1"}},)"
                                 R"({"model":"X2","obj":{"manufacturer":"Maker","model":"X2"}}]})";

// One player: an engine of its own, its own client of the shared tree and its own sign-in.
struct Player {
    Player(const std::shared_ptr<platform::CloudTree>& tree, const std::string& id, const char* catalogue) {
        signIn->id = id;
        const auto use = h.Use();
        start_up_test::SetUpLoadingScene(platform::CloudDatabase::Create(tree), signIn, catalogue);
    }
    int scene() { return h.engine().activeScene().buildIndex(); }

    std::shared_ptr<ScriptedGameServices> signIn = std::make_shared<ScriptedGameServices>();
    testing_support::Harness h;
};

// The frames of the two engines alternate, as two programs running at once would.
void BothFor(Player& a, Player& b, double seconds) {
    for (double t = 0; t < seconds; t += 1.0 / 60) {
        a.h.Frames(1);
        b.h.Frames(1);
    }
}

TEST(TwoPlayers, TwoEnginesSideBySideRegisterTwoPlayersWhoEachSeeOnlyTheirOwnRecord) {
    const auto tree = std::make_shared<platform::CloudTree>();
    Player ann(tree, "PLAYER-ANN", start_up_test::kOneCPU);
    Player bob(tree, "PLAYER-BOB", kTwoCPUs);

    ann.h.engine().LoadSceneNow(kLoadingScene);
    bob.h.engine().LoadSceneNow(kLoadingScene);
    BothFor(ann, bob, 0.1);
    ASSERT_TRUE(ann.h.IsShown("Canvas/RegistrationPanel"));
    ASSERT_TRUE(bob.h.IsShown("Canvas/RegistrationPanel"));

    ASSERT_TRUE(ann.h.Type(kNickname, "ann"));
    ASSERT_TRUE(bob.h.Type(kNickname, "bob"));
    ASSERT_TRUE(ann.h.Tap(kNext));
    ASSERT_TRUE(bob.h.Tap(kNext));
    BothFor(ann, bob, 0.6);
    ASSERT_TRUE(bob.h.Tap(kPanel + "AvatarStep/Avatars/Avatar5"));
    ASSERT_TRUE(ann.h.Tap(kPanel + "AvatarStep/Avatars/Avatar2"));
    for (double t = 0; t < 5 && (ann.scene() != 1 || bob.scene() != 1); t += 1.0 / 60)
        BothFor(ann, bob, 1.0 / 60);
    ASSERT_EQ(ann.scene(), 1);
    ASSERT_EQ(bob.scene(), 1);

    // Each run holds its own record, hash and catalogue; the device stores of the two differ.
    struct Seen {
        std::string name;
        int avatar = -1;
        std::string hash;
        std::string recordHash;
        std::string storedHash;
        std::string node;
        std::size_t cpus = 0;
    };
    auto seen = [](Player& p) {
        const auto use = p.h.Use();
        Seen s;
        const User* user = DataBaseController::localUser();
        if (!user) return s;
        s.name = user->userName;
        s.avatar = user->avatarId;
        s.hash = DataBaseController::userHash();
        s.recordHash = user->userHash;
        s.storedHash = p.h.engine().store().GetString("UserHash");
        s.node = DataBaseController::GetUserReference().PathText();
        s.cpus = HardWareDB::cpus().size();
        return s;
    };
    const Seen a = seen(ann);
    const Seen b = seen(bob);
    EXPECT_EQ(a.name, "ann");
    EXPECT_EQ(a.avatar, 2);
    EXPECT_EQ(b.name, "bob");
    EXPECT_EQ(b.avatar, 5);
    ASSERT_EQ(a.hash.size(), 25u);
    ASSERT_EQ(b.hash.size(), 25u);
    EXPECT_NE(a.hash, b.hash);
    for (const Seen* s : {&a, &b}) {
        EXPECT_EQ(s->recordHash, s->hash) << s->name;
        EXPECT_EQ(s->storedHash, s->hash) << s->name;
        EXPECT_EQ(s->node, "/Kestrix/Users/" + s->hash) << s->name;
    }
    EXPECT_EQ(a.cpus, 1u);
    EXPECT_EQ(b.cpus, 2u);
    EXPECT_EQ(JSON::From<User>(ann.h.engine().store().GetString("User"))->userName, "ann");
    EXPECT_EQ(JSON::From<User>(bob.h.engine().store().GetString("User"))->userName, "bob");

    // Each writes its record to its own node through its own hub; the shared tree holds both, and
    // each reads back its own.
    for (Player* p : {&ann, &bob}) {
        const auto use = p->h.Use();
        DataBaseController::GetUserReference().SetRawJsonValueAsync(
            JSON::To(*DataBaseController::localUser()));
    }
    BothFor(ann, bob, 0.1);
    auto nameAt = [&tree](const std::string& hash) {
        const std::string json =
            platform::DataSnapshot("", tree->Get({"Kestrix", "Users", hash})).GetRawJsonValue();
        const std::optional<User> user = JSON::From<User>(json);
        return user ? user->userName : "<none>";
    };
    EXPECT_EQ(nameAt(a.hash), "ann");
    EXPECT_EQ(nameAt(b.hash), "bob");
    std::string annRead, bobRead;
    for (auto [p, out] : {std::pair{&ann, &annRead}, std::pair{&bob, &bobRead}}) {
        const auto use = p->h.Use();
        // A structured binding captured by an init-capture: clang 14 cannot capture one by name.
        DataBaseController::GetUserReference().GetValueAsync().Then(
            [out = out](const platform::DataSnapshot& node) {
                *out = node.Child("userName").GetRawJsonValue();
            });
    }
    BothFor(ann, bob, 0.1);
    EXPECT_EQ(annRead, "\"ann\"");
    EXPECT_EQ(bobRead, "\"bob\"");

    // What one run changes through a static call form stays in that run.
    {
        const auto use = ann.h.Use();
        MainController::activePCIndex() = 0;
        TutorialController::isPlaying() = true;
    }
    {
        const auto use = bob.h.Use();
        EXPECT_EQ(MainController::activePCIndex(), -1);
        EXPECT_FALSE(TutorialController::isPlaying());
    }
    const auto use = ann.h.Use();
    EXPECT_EQ(MainController::activePCIndex(), 0);
    EXPECT_TRUE(TutorialController::isPlaying());
}

} // namespace
} // namespace pcw
