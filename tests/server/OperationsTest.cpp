// The trade acceptance on the documents it reads: the checks, the exchange, and what a refusal leaves.
#include <gtest/gtest.h>

#include "Operations.h"

using namespace server;

namespace {

// The first string is the hash that names her node, Kestrix/Users/ann, and that a reply's sender
// must carry; the second is her sign-in id.
const Player kAnn{"ann", "ann-sid"}; // accepts
// Documents are keyed by their path joined with slashes. This is the first three parts of the
// offer path; the rest, messages/m4, is looked up inside the document.
const char* kDialog = "Kestrix/Dialogs/7";

// The price travels with the hash, so a comparison with a whole Item also shows that a moved item
// arrives complete and not as a bare hash.
Json Item(const char* hash) {
    return Json{{"hwHash", hash}, {"price", 10}};
}

// Bob's offer m4 in dialog 7: gives his board b1, asks for Ann's memory a1.
struct TradeFixture : ::testing::Test {
    // AcceptTrade works on this map in place, so the tests read its effects here after the call.
    std::map<std::string, Json> docs;
    Path offer{"Kestrix", "Dialogs", "7", "messages", "m4"};
    Json args;

    // The table tests call this again before each case. It assigns all three documents and the
    // arguments afresh, so what one case damaged doesn't reach the next.
    void SetUp() override {
        const Json bob = {{"userName", "bob"}, {"userHash", "bob"}, {"avatarId", 2}};
        const Json ann = {{"userName", "ann"}, {"userHash", "ann"}, {"avatarId", 1}};
        docs[kDialog] = Normalised(
            Json{{"messages",
                  {{"m3", {{"order", 3}, {"sender", ann}, {"messageType", 0}, {"messageText", "hi"}}},
                   {"m4",
                    {{"order", 4},
                     {"sender", bob},
                     {"messageType", 2},
                     {"trade",
                      {{"status", 0}, {"inItems", {{"mb", {"b1"}}}}, {"outItems", {{"ram", {"a1"}}}}}}}}}}});
        // The offered b1 sits in the middle, at key 1, so taking it out would leave keys 0 and 2
        // unless the list is numbered again.
        docs["Kestrix/Users/bob"] = Normalised(
            Json{{"inventory", {{"mb", {Item("b0"), Item("b1"), Item("b2")}}}}, {"userName", "bob"}});
        // a1 is her only memory, so the trade empties that kind, while the cpu must stay. The
        // reference to dialog 7 is what makes the dialog hers: without it the answer is 403.
        docs["Kestrix/Users/ann"] = Normalised(
            Json{{"inventory", {{"ram", {Item("a1")}}, {"cpu", {Item("a2")}}}},
                 {"dialogReferences", {{"dialogReference", {{{"userName", "bob"}, {"reference", 7}}}}}}});
        // The reply is sent with order 0, yet it ends up stored as m5 with order 5: the number
        // comes from the operation, not from the caller.
        args = {{"partner", "bob"},
                {"result", {{"order", 0}, {"sender", ann}, {"messageType", 2}, {"trade", {{"status", 1}}}}}};
    }
    // Gives null when the player holds nothing of that kind, which is how an emptied list shows.
    Json Inv(const char* hash, const char* kind) {
        return At(docs["Kestrix/Users/" + std::string(hash)], {"inventory", kind});
    }
};

TEST_F(TradeFixture, AcceptingMovesBothSidesAndReplacesTheOffer) {
    const Outcome o = AcceptTrade(kAnn, offer, args, docs);
    ASSERT_EQ(o.status, 200) << o.error;
    EXPECT_EQ(o.value, (Json{{"accepted", true}, {"key", "m5"}}));
    // The lists stay lists (keyed 0..n-1) after an entry leaves from their middle.
    EXPECT_EQ(Inv("bob", "mb"), Normalised(Json{Item("b0"), Item("b2")}));
    // Bob had no memory list before, so this one is created with its first entry at key 0.
    EXPECT_EQ(Inv("bob", "ram"), Normalised(Json{Item("a1")}));
    EXPECT_EQ(Inv("ann", "mb"), Normalised(Json{Item("b1")}));
    // Ann's last memory left, and an emptied list is not kept as an empty object: the key itself
    // goes.
    EXPECT_TRUE(Inv("ann", "ram").is_null());
    EXPECT_EQ(Inv("ann", "cpu"), Normalised(Json{Item("a2")}));
    EXPECT_EQ(At(docs["Kestrix/Users/bob"], {"userName"}), "bob") << "the rest of the node stays";
    // The offer is gone and the answer stands under the next key, 4 + 1 = 5, while the older m3 is
    // untouched.
    EXPECT_TRUE(At(docs[kDialog], {"messages", "m4"}).is_null());
    EXPECT_EQ(At(docs[kDialog], {"messages", "m5", "order"}), 5);
    EXPECT_EQ(At(docs[kDialog], {"messages", "m5", "trade"}), (Json{{"status", 1}}));
    EXPECT_EQ(At(docs[kDialog], {"messages", "m5", "sender", "userHash"}), "ann");
    EXPECT_FALSE(At(docs[kDialog], {"messages", "m3"}).is_null());
}

// A trade that can't be carried out is still answered with 200: the offer is used up and a
// declining reply takes its place. That sets it apart from the refusals in the next test, which
// leave the offer standing.
TEST_F(TradeFixture, AnItemNoLongerHeldDeclinesWithoutMovingAny) {
    struct Case {
        const char* what;
        const char* node;
        Path at;
        // What is put at the place named above; a null value removes what is there.
        Json value;
    } cases[] = {
        {"the offered board gone", "Kestrix/Users/bob", {"inventory", "mb", "1"}, Json()},
        {"the asked memory gone", "Kestrix/Users/ann", {"inventory"}, Json()},
        {"the asked memory named twice", kDialog, {"messages", "m4", "trade", "outItems", "ram", "1"}, "a1"},
        {"the board asked as a cpu",
         kDialog,
         {"messages", "m4", "trade", "inItems"},
         Json{{"cpu", {{"0", "b1"}}}}},
    };
    for (const auto& c : cases) {
        SetUp();
        // The path is relative to the document, so it is used from its first key, index 0.
        PutAt(docs[c.node], c.at, 0, c.value);
        // Copied after the damage, so the comparison is with what AcceptTrade was given. Both
        // sides are checked though only one is at fault, because a half-made exchange would lose
        // or double an item.
        const Json bob = docs["Kestrix/Users/bob"], ann = docs["Kestrix/Users/ann"];
        const Outcome o = AcceptTrade(kAnn, offer, args, docs);
        ASSERT_EQ(o.status, 200) << c.what << ": " << o.error;
        EXPECT_EQ(o.value["accepted"], false) << c.what;
        EXPECT_EQ(docs["Kestrix/Users/bob"], bob) << c.what;
        EXPECT_EQ(docs["Kestrix/Users/ann"], ann) << c.what;
        EXPECT_TRUE(At(docs[kDialog], {"messages", "m4"}).is_null()) << c.what;
        // Status 2 marks the declined trade, where the accepted one above has 1 and the open offer
        // 0.
        EXPECT_EQ(At(docs[kDialog], {"messages", "m5", "trade", "status"}), 2) << c.what;
    }
}

// The codes fall into three groups: 400 for a request wrong in itself, 403 for one this player may
// not make, and 409 when the documents no longer hold an open offer that can be answered.
TEST_F(TradeFixture, ARefusalChangesNothing) {
    const Path worldChat{"Kestrix", "Dialogs", "-1", "messages", "m4"};
    // The key has a number but not the leading m of a message key.
    const Path notAKey{"Kestrix", "Dialogs", "7", "messages", "x4"};
    const Path notADialog{"Kestrix", "Users", "bob", "inventory", "m4"};
    struct Case {
        const char* what;
        const char* node; // null: the documents as set up
        Path at;
        Json value;
        Path offerPath;
        const char* partner;
        const char* resultBy;
        int status;
    } cases[] = {
        {"withdrawn meanwhile", kDialog, {"messages", "m4"}, Json(), offer, "bob", "ann", 409},
        {"answered already", kDialog, {"messages", "m4", "trade", "status"}, 1, offer, "bob", "ann", 409},
        {"a text, not an offer", kDialog, {"messages", "m4", "messageType"}, 0, offer, "bob", "ann", 409},
        {"offered by another",
         kDialog,
         {"messages", "m4", "sender", "userHash"},
         "cid",
         offer,
         "bob",
         "ann",
         409},
        {"the next key taken", kDialog, {"messages", "m5"}, Json{{"order", 5}}, offer, "bob", "ann", 409},
        {"not a dialog of hers", "Kestrix/Users/ann", {"dialogReferences"}, Json(), offer, "bob", "ann", 403},
        {"a result from another", nullptr, {}, Json(), offer, "bob", "bob", 403},
        {"the world chat", nullptr, {}, Json(), worldChat, "bob", "ann", 403},
        {"her own offer", nullptr, {}, Json(), offer, "ann", "ann", 400},
        {"not a message key", nullptr, {}, Json(), notAKey, "bob", "ann", 400},
        {"outside the dialogs", nullptr, {}, Json(), notADialog, "bob", "ann", 400},
    };
    for (const auto& c : cases) {
        SetUp();
        if (c.node) PutAt(docs[c.node], c.at, 0, c.value);
        args["partner"] = c.partner;
        args["result"]["sender"]["userHash"] = c.resultBy;
        // Taken after the case's own change, so equality below means that AcceptTrade wrote
        // nothing at all.
        const auto before = docs;
        const Outcome o = AcceptTrade(kAnn, c.offerPath, args, docs);
        EXPECT_EQ(o.status, c.status) << c.what;
        EXPECT_EQ(docs, before) << c.what;
        // These cases can be judged from the player, path and arguments alone. TradeNodes sees no
        // documents, so it must turn them down too, by naming none.
        if (c.status == 400) {
            EXPECT_TRUE(TradeNodes(kAnn, c.offerPath, args).empty()) << c.what;
        }
    }
}

// The vectors are compared in order: the dialog, then the accepting player, then the partner.
TEST(TradeNodesTest, TheDialogAndBothPlayersNodes) {
    EXPECT_EQ(TradeNodes(kAnn, {"Kestrix", "Dialogs", "7", "messages", "m4"}, Json{{"partner", "bob"}}),
              (std::vector<std::string>{"Kestrix/Dialogs/7", "Kestrix/Users/ann", "Kestrix/Users/bob"}));
    // A partner name with a slash would lead to a deeper path, Kestrix/Users/a/b, so no nodes are
    // named for it.
    EXPECT_TRUE(
        TradeNodes(kAnn, {"Kestrix", "Dialogs", "7", "messages", "m4"}, Json{{"partner", "a/b"}}).empty());
}

} // namespace
