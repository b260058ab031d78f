// Two players (two engines) on one in-process tree, each client with its own scripted faults.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "platform/CloudDatabase.h"
#include "tests/support/Harness.h"

using namespace platform;
using testing_support::Harness;

namespace {

DatabaseReference Chat(const std::shared_ptr<CloudDatabase>& db) {
    return db->Root().Child("Kestrix").Child("Dialogs").Child("7").Child("messages");
}

struct TwoPlayers : ::testing::Test {
    std::shared_ptr<CloudTree> tree = std::make_shared<CloudTree>();
    Harness ann, bob;
    std::shared_ptr<CloudDatabase> annDb = Make(ann), bobDb = Make(bob);
    std::vector<std::string> bobHeard;
    std::vector<engine::Engine*> heardIn;

    std::shared_ptr<CloudDatabase> Make(Harness& h) {
        const auto use = h.Use();
        return CloudDatabase::Create(tree);
    }
    void BobListens() {
        const auto use = bob.Use();
        Chat(bobDb).AddChildAddedListener({}, [this](const DataSnapshot& s) {
            bobHeard.push_back(s.Key());
            heardIn.push_back(&engine::Engine::Current());
        });
    }
    Request<bool> AnnSends(int order) {
        const auto use = ann.Use();
        return Chat(annDb)
            .Child("m" + std::to_string(order))
            .SetRawJsonValueIfAbsentAsync(R"({"text":"hi"})");
    }
};

// A stalled stream holds the events, a slow one delays them; either way they come in write order,
// with the listening player's engine in use.
TEST_F(TwoPlayers, HeldAndDelayedEventsArriveInWriteOrder) {
    BobListens();
    bob.Frames(1);
    bobDb->SetEventsHeld(true);
    for (int i = 0; i < 5; ++i)
        AnnSends(i);
    ann.Frames(1);
    bob.Frames(3);
    EXPECT_TRUE(bobHeard.empty()) << "held";

    bobDb->SetDelayFrames(2);
    bobDb->SetEventsHeld(false);
    AnnSends(5);
    ann.Frames(1);
    bob.Frames(2);
    EXPECT_TRUE(bobHeard.empty()) << "still delayed";
    bob.Frames(1);
    EXPECT_EQ(bobHeard, (std::vector<std::string>{"m0", "m1", "m2", "m3", "m4", "m5"}));
    for (auto* e : heardIn)
        EXPECT_EQ(e, &bob.engine());
}

// Faults are per client: one player's failing writes leave the other's untouched; a lost reply
// leaves the change made and the request unanswered; silence makes no change.
TEST_F(TwoPlayers, FaultsOfOneClientLeaveTheOtherAlone) {
    BobListens();
    bob.Frames(1);
    bobDb->SetFaultRule([](CloudDatabase::Operation op, const std::vector<std::string>&) {
        return op == CloudDatabase::Operation::Write ? CloudDatabase::Fault::Fail
                                                     : CloudDatabase::Fault::None;
    });
    Request<bool> bobs;
    {
        const auto use = bob.Use();
        bobs = Chat(bobDb).Child("m0").SetRawJsonValueIfAbsentAsync(R"({"text":"bob"})");
    }
    auto anns = AnnSends(0);
    ann.Frames(1);
    bob.Frames(1);
    EXPECT_TRUE(bobs.IsFaulted());
    ASSERT_TRUE(anns.IsCompleted());
    EXPECT_TRUE(*anns.value()) << "ann's write won: bob's never reached the store";

    annDb->SetFaultRule([](CloudDatabase::Operation, const std::vector<std::string>&) {
        return CloudDatabase::Fault::LoseReply;
    });
    auto lost = AnnSends(1);
    ann.Frames(3);
    EXPECT_FALSE(lost.IsDone()) << "the answer is lost";
    EXPECT_TRUE(tree->Get({"Kestrix", "Dialogs", "7", "messages", "m1"})) << "but the change was made";

    annDb->SetFaultRule([](CloudDatabase::Operation, const std::vector<std::string>&) {
        return CloudDatabase::Fault::Silence;
    });
    auto silent = AnnSends(2);
    ann.Frames(3);
    bob.Frames(1);
    EXPECT_FALSE(silent.IsDone());
    EXPECT_FALSE(tree->Get({"Kestrix", "Dialogs", "7", "messages", "m2"}));
    EXPECT_EQ(bobHeard, (std::vector<std::string>{"m0", "m1"}));
}

// A listener added while writes are under way reports the state once and then only what is newer:
// nothing twice, nothing lost.
TEST_F(TwoPlayers, AListenerAddedDuringWritesHearsEachValueOnce) {
    bobDb->SetDelayFrames(2);
    AnnSends(0);
    ann.Frames(1);
    bobDb->SetEventsHeld(true);
    AnnSends(1);
    ann.Frames(1);
    BobListens(); // its first report holds what is there when it runs
    AnnSends(2);
    ann.Frames(1);
    bob.Frames(4);
    bobDb->SetEventsHeld(false);
    bob.Frames(4);
    EXPECT_EQ(bobHeard, (std::vector<std::string>{"m0", "m1", "m2"}));
}

} // namespace
