#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/JSON.h"
#include "engine/Engine.h"
#include "engine/ui/UIBuilder.h"
#include "player/CommandRunner.h"
#include "player/DataBaseController.h"
#include "player/RewardCommand.h"
#include "player/User.h"
#include "tests/core/PCSamples.h"
#include "tests/player/PlayerTestSupport.h"

namespace pcw {
namespace {

// A paid repair of one memory stick, found by its hash: the player pays, the stick's wear goes.
class RepairStickCommand final : public Command {
public:
    RepairStickCommand(std::string hash, double price) : hash_(std::move(hash)), price_(price) {}

    std::string Key() const override { return "RepairStick:" + hash_; }
    CommandCheck Check(const User& user) const override {
        if (!Find(user)) return CommandCheck::Gone();
        if (!user.currency->CanWithdrawUSD(price_)) return CommandCheck::Refuse("popupErrorNotEnoughMoney");
        return CommandCheck::Ok();
    }
    void Execute(User& user) override {
        user.currency->WithdrawUSD(price_);
        const_cast<RAM*>(Find(user))->wear = 0;
    }

private:
    const RAM* Find(const User& user) const {
        for (const RAM& stick : user.inventory->ram)
            if (stick.hwHash == hash_) return &stick;
        return nullptr;
    }
    std::string hash_;
    double price_;
};

// A player with 500 dollars and two worn sticks; the store counts its writes.
struct CommandRunnerTest : player_test::HubFixture {
    CommandRunnerTest() {
        User ann("ann", 0);
        ann.inventory->ram = {pc_samples::Stick("RAM-1"), pc_samples::Stick("RAM-2")};
        ann.inventory->ram[0].wear = 40;
        ann.inventory->ram[1].wear = 70;
        DataBaseController::SetLocalUser(std::move(ann));
        store->writes.clear();
    }
    CommandRunner& runner() { return CommandRunner::Of(h.engine()); }
    User& user() { return *DataBaseController::localUser(); }
    std::string record() { return JSON::To(user()); }
    std::string saved() { return h.engine().store().GetString("User"); }
    int saves() { return store->writes["User"]; }
    float wear(size_t i) { return user().inventory->ram[i].wear; }
    // An owner for listeners and started commands.
    engine::GameObject* Owner(const std::string& name) { return engine::GameObject::Create(name); }
};

TEST_F(CommandRunnerTest, ACommandTappedTwiceInOneFrameChangesTheRecordOnce) {
    engine::GameObject* canvas = engine::CreateCanvas()->gameObject();
    engine::Button* repair = engine::CreateButton(canvas, "Repair", "Repair");
    engine::RectTransform::Of(repair->gameObject())->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 100});
    std::vector<CommandStatus> statuses;
    repair->onClick.AddListener(
        [&] { statuses.push_back(runner().Run(RepairStickCommand("RAM-1", 100)).status); });
    h.Frames(1);

    ASSERT_TRUE(h.driver().TapObject(repair->gameObject()).empty());
    ASSERT_TRUE(h.driver().TapObject(repair->gameObject()).empty());
    h.Frames(1);
    // The second check would pass (the stick is there, the money too): only the pending key stops it.
    EXPECT_EQ(statuses, (std::vector<CommandStatus>{CommandStatus::Done, CommandStatus::Pending}));
    EXPECT_EQ(user().currency->USD(), 400.0);
    EXPECT_EQ(wear(0), 0.0f);
    EXPECT_EQ(saves(), 1);

    // A tap in a later frame is a new command.
    ASSERT_TRUE(h.Tap("Canvas/Repair"));
    EXPECT_EQ(statuses.back(), CommandStatus::Done);
    EXPECT_EQ(user().currency->USD(), 300.0);
    EXPECT_EQ(saves(), 2);
}

TEST_F(CommandRunnerTest, ACommandWhoseTargetLeftTheRecordBeforeItRanChangesNothing) {
    int heard = 0;
    runner().Listen(Owner("Screen"), [&](const Command&) { ++heard; });
    // Meanwhile the stick left the record (sold, traded, taken by another panel).
    user().inventory->ram.erase(user().inventory->ram.begin());
    const std::string before = record();
    EXPECT_EQ(runner().Run(RepairStickCommand("RAM-1", 100)).status, CommandStatus::Gone);
    EXPECT_EQ(record(), before);
    EXPECT_EQ(saves(), 0);
    EXPECT_EQ(heard, 0);

    // The other stick moved to the front: it is found by its hash, and only it changes.
    EXPECT_TRUE(runner().Run(RepairStickCommand("RAM-2", 100)).done());
    ASSERT_EQ(user().inventory->ram.size(), 1u);
    EXPECT_EQ(wear(0), 0.0f);
    EXPECT_EQ(heard, 1);
}

TEST_F(CommandRunnerTest, AStartedCommandHoldsItsKeyAndFindsItsTargetAgainWhenItFinishes) {
    engine::GameObject* panel = Owner("Panel");
    // Waiting for an ad: a second start and a direct run of the same command both do nothing.
    PendingCommand first = runner().Start(std::make_unique<RepairStickCommand>("RAM-1", 100), panel);
    ASSERT_TRUE(first.active());
    EXPECT_EQ(first.startResult().status, CommandStatus::Pending);
    EXPECT_FALSE(runner().Start(std::make_unique<RepairStickCommand>("RAM-1", 100), panel).active());
    h.Frames(1);
    EXPECT_EQ(runner().Run(RepairStickCommand("RAM-1", 100)).status, CommandStatus::Pending);
    EXPECT_EQ(saves(), 0);

    // The reply comes: it runs once; a second, late reply changes nothing.
    EXPECT_TRUE(first.Finish().done());
    EXPECT_EQ(first.Finish().status, CommandStatus::Pending);
    EXPECT_EQ(user().currency->USD(), 400.0);
    EXPECT_EQ(saves(), 1);

    // The stick left while the ad ran: the reply finds nothing to act on.
    h.Frames(1);
    PendingCommand second = runner().Start(std::make_unique<RepairStickCommand>("RAM-2", 100), panel);
    ASSERT_TRUE(second.active());
    user().inventory->ram.pop_back();
    const std::string before = record();
    EXPECT_EQ(second.Finish().status, CommandStatus::Gone);
    EXPECT_EQ(record(), before);
    EXPECT_EQ(saves(), 1);
    EXPECT_FALSE(runner().IsPending("RepairStick:RAM-2"));

    // A panel that goes away lets its key go, and its handle runs nothing.
    PendingCommand third = runner().Start(std::make_unique<RepairStickCommand>("RAM-1", 100), panel);
    ASSERT_TRUE(runner().IsPending("RepairStick:RAM-1"));
    engine::DestroyImmediate(panel);
    EXPECT_FALSE(runner().IsPending("RepairStick:RAM-1"));
    EXPECT_EQ(third.Finish().status, CommandStatus::Pending);
    EXPECT_EQ(user().currency->USD(), 400.0);
}

TEST_F(CommandRunnerTest, TheRecordIsSavedOncePerExecutedCommandAndTheLevelUpActionSeesTheSavedRecord) {
    std::string seenByLevelUp;
    user().stats->OnLevelUp([&] { seenByLevelUp = saved(); });
    struct Step {
        const char* name;
        std::function<CommandResult()> run;
        CommandStatus status;
        int saves;
    } steps[] = {
        {"too dear", [&] { return runner().Run(RepairStickCommand("RAM-1", 1000)); }, CommandStatus::Refused,
         0},
        {"nothing to repair", [&] { return runner().Run(RepairStickCommand("RAM-9", 1)); },
         CommandStatus::Gone, 0},
        {"a repair", [&] { return runner().Run(RepairStickCommand("RAM-1", 100)); }, CommandStatus::Done, 1},
        {"the other stick", [&] { return runner().Run(RepairStickCommand("RAM-2", 50)); },
         CommandStatus::Done, 2},
        {"the same again this frame", [&] { return runner().Run(RepairStickCommand("RAM-2", 50)); },
         CommandStatus::Pending, 2},
        // Two levels in one gain: their money, the order limit and the experience in one save.
        {"experience across two levels", [&] { return runner().Run(RewardCommand("Order", {.EXP = 3000})); },
         CommandStatus::Done, 3},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        EXPECT_EQ(step.run().status, step.status);
        EXPECT_EQ(saves(), step.saves);
        EXPECT_EQ(saved(), record()) << "the store holds the record as it is";
    }
    EXPECT_EQ(user().stats->userLevel.name, "SKILLED");
    EXPECT_EQ(user().currency->USD(), 500.0 - 100 - 50 + 200 + 300);
    EXPECT_EQ(user().orders->concurrentOrdersLimit, 5);
    EXPECT_EQ(seenByLevelUp, record()) << "the level-up action runs after the save";
}

TEST_F(CommandRunnerTest, AFailingCheckChangesNothingAndReturnsItsPopupKey) {
    int heard = 0;
    runner().Listen(Owner("Screen"), [&](const Command&) { ++heard; });
    const std::string before = record();
    const CommandResult refused = runner().Run(RepairStickCommand("RAM-1", 500.01));
    EXPECT_EQ(refused.status, CommandStatus::Refused);
    EXPECT_EQ(refused.popupKey, "popupErrorNotEnoughMoney");
    EXPECT_EQ(record(), before);
    EXPECT_EQ(saves(), 0);
    EXPECT_EQ(heard, 0);
    // A refused start holds nothing and says why.
    PendingCommand start = runner().Start(std::make_unique<RepairStickCommand>("RAM-1", 600), Owner("Panel"));
    EXPECT_FALSE(start.active());
    EXPECT_EQ(start.startResult().popupKey, "popupErrorNotEnoughMoney");
    // Nothing ran, so nothing is pending: the affordable repair runs in the same frame.
    EXPECT_TRUE(runner().Run(RepairStickCommand("RAM-1", 500)).done());
    EXPECT_EQ(user().currency->USD(), 0.0);
}

TEST_F(CommandRunnerTest, ListenersOfADestroyedOwnerAreNotCalled) {
    engine::GameObject* gone = Owner("ClosedPanel");
    engine::GameObject* open = Owner("OpenPanel");
    std::vector<std::string> heard;
    runner().Listen(gone, [&](const Command& c) { heard.push_back("closed " + c.Key()); });
    runner().Listen(open, [&](const Command& c) { heard.push_back("open " + c.Key()); });
    engine::Destroy(gone);
    h.Frames(1);
    ASSERT_TRUE(runner().Run(RepairStickCommand("RAM-1", 1)).done());
    EXPECT_EQ(heard, (std::vector<std::string>{"open RepairStick:RAM-1"}));

    // A whole record put in is told too, under its own key.
    runner().Put(User("bob", 1));
    EXPECT_EQ(heard.back(), std::string("open ") + CommandRunner::kPutRecordKey);
    EXPECT_EQ(user().userName, "bob");
    EXPECT_EQ(saved(), record());
}

} // namespace
} // namespace pcw
