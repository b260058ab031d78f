/*
 * Drives the disassemble panel through real taps in a generated room and checks the inventory, the
 * saved text and the room afterwards. The fixture fills the inventory first and then opens the
 * room, and OpenFor brings up the panel for one PC by its index. Confirming moves the hardware
 * into the inventory lists, removes the PC, saves the record and rebuilds the cases. Refused PCs
 * leave the record as it was, and a changed inventory must not lead the panel to a different PC.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "core/JSON.h"
#include "room/DisassembleController.h"
#include "room/MainCameraController.h"
#include "shell/ItemCard.h"
#include "shell/LanguageTranslator.h"
#include "tests/room/RoomTestSupport.h"

namespace pcw {
namespace {

using pc_samples::Flash;
using pc_samples::Stick;

// PC A gets two sticks, two cards and two SSDs so that lists with more than one part are covered.
// B and C stay plain and show what happens to the neighbours.
struct DisassemblyTest : room_test::RoomFixture {
    DisassemblyTest() {
        PC a = SamplePC("A");
        a.RAMs = {Stick("RAM-A1"), Stick("RAM-A2")};
        // A worn part lets the tests tell the moved record from a fresh one. 61.5 is exact in a
        // float, so it can be compared with plain equality.
        a.RAMs[1].wear = 61.5f;
        a.videoCards.push_back(pc_samples::Card("VC-A2"));
        a.SSDs = {Flash("SSD-A1"), Flash("SSD-A2", true)};
        // The PC needs an installed system, or the later check that no software reaches the
        // inventory would prove nothing.
        a.softWare.os.osName = "LINUX";
        user().inventory->pc = {a, SamplePC("B"), SamplePC("C")};
        // A stick already in the inventory shows whether returned parts are added behind it or
        // replace it.
        user().inventory->ram = {Stick("RAM-OLD")};
        OpenRoom();
    }

    // The room's disassemble action on the PC lying on the desk.
    void OpenFor(int pcIndex) {
        // The index comes first because the calls after it work on the active PC.
        MainController::activePCIndex() = pcIndex;
        MainCameraController::Find()->SetPCContextState();
        MainController::Find()->DisassembleActivePC();
        h.Advance(0.5); // shown
    }
    std::vector<std::string> PCHashes() {
        std::vector<std::string> out;
        for (const PC& pc : user().inventory->pc)
            out.push_back(pc.hwHash);
        return out;
    }
    template <class T> static std::vector<std::string> Hashes(const std::vector<T>& items) {
        std::vector<std::string> out;
        for (const T& item : items)
            out.push_back(item.hwHash);
        return out;
    }
    const std::string panel = "Canvas/DisassemblePanel";
};

// Rows follow the part order in the comment below, counted from 0: row 0 is the case, rows 3 and 4
// are the sticks, and row 10 is the supply. Tapping 0, 4 and 10 must therefore report CASE1A,
// RAM-A2 and PSU01A.
TEST_F(DisassemblyTest, ThePanelListsEveryHardwarePartAndEachOpensItsOwnCard) {
    OpenFor(0);
    ASSERT_TRUE(h.IsShown(panel));
    EXPECT_FALSE(RayCastController::RayCastsEnabled());
    engine::GameObject* content = h.Find(panel + "/Window/List/Viewport/Content");
    ASSERT_TRUE(content);
    // Case, board, processor, two sticks, two cards, one disk, two SSDs, supply, cooler.
    ASSERT_EQ(content->childCount(), 12);

    std::vector<std::string> opened;
    // Replaces the card's opener, so a tap records the hash of the part it was given. The visit
    // reads hwHash whatever the part type is.
    ItemCard::open() = [&](ItemRef item, int mode) {
        EXPECT_EQ(mode, ItemCard::kOverviewMode);
        std::visit([&](auto* part) { opened.push_back(part->hwHash); }, item);
    };
    auto tap = [&](int i) {
        const std::string error = h.driver().TapObject(content->Child(i));
        ASSERT_TRUE(error.empty()) << error;
        h.Frames(1);
    };
    tap(0);
    tap(4);
    // Row 10 is out of reach until the list is scrolled, and a tap needs its target in view.
    ASSERT_TRUE(h.Scroll(panel + "/Window/List", -10)); // the third row
    tap(10);
    EXPECT_EQ(opened, (std::vector<std::string>{"CASE1A", "RAM-A2", "PSU01A"}));
}

TEST_F(DisassemblyTest, DisassemblyReturnsEveryPartUnchangedRemovesThePCAndRebuildsTheRoom) {
    // A copy, not a reference: the PC is erased from the vector during the test, and its parts are
    // compared with this copy later.
    const PC before = user().inventory->pc[0];
    OpenFor(0);
    ASSERT_TRUE(h.Tap(panel + "/Window/SellButton"));
    h.Advance(0.5);

    const Inventory& inv = *user().inventory;
    EXPECT_EQ(PCHashes(), (std::vector<std::string>{"PC-B", "PC-C"}));
    EXPECT_EQ(Hashes(inv.pcCase), (std::vector<std::string>{"CASE1A"}));
    EXPECT_EQ(Hashes(inv.mb), (std::vector<std::string>{"MB001A"}));
    EXPECT_EQ(Hashes(inv.cpu), (std::vector<std::string>{"CPU01A"}));
    // The old stick stays first and the returned ones follow in their order in the PC. That order
    // is what makes ram[2] the worn stick below.
    EXPECT_EQ(Hashes(inv.ram), (std::vector<std::string>{"RAM-OLD", "RAM-A1", "RAM-A2"}));
    EXPECT_EQ(Hashes(inv.vc), (std::vector<std::string>{"VC001A", "VC-A2"}));
    EXPECT_EQ(Hashes(inv.hdd), (std::vector<std::string>{"HDD01A"}));
    EXPECT_EQ(Hashes(inv.ssd), (std::vector<std::string>{"SSD-A1", "SSD-A2"}));
    EXPECT_EQ(Hashes(inv.ps), (std::vector<std::string>{"PSU01A"}));
    EXPECT_EQ(Hashes(inv.cool), (std::vector<std::string>{"COOL1A"}));
    // The very records: every field as it was in the PC.
    EXPECT_EQ(JSON::To(inv.ram[2]), JSON::To(before.RAMs[1]));
    EXPECT_EQ(inv.ram[2].wear, 61.5f);
    EXPECT_EQ(JSON::To(inv.ssd[1]), JSON::To(before.SSDs[1]));
    // Software goes with the PC.
    EXPECT_TRUE(inv.os.empty());
    EXPECT_TRUE(inv.osP.empty());
    // The stored text must equal the whole record after the change, so a save made before the PC
    // was removed or before the parts were added would fail.
    EXPECT_EQ(saved(), JSON::To(user()));

    // Two cases at the first two places, no PC on the desk, the room view, the panel gone.
    ASSERT_EQ(TableController::pcCases().size(), 2u);
    // Case names are list positions. B was case 1 and is now case 0, which shows that the room was
    // rebuilt and not just stripped of one case.
    EXPECT_EQ(TableController::pcCases()[0]->name, "0");
    EXPECT_EQ(TableController::pcCases()[1]->name, "1");
    EXPECT_EQ(MainController::activePCIndex(), -1);
    EXPECT_TRUE(MainCameraController::Find()->MainState);
    EXPECT_FALSE(h.Find(panel));
    EXPECT_TRUE(RayCastController::RayCastsEnabled());
}

// A customer's PC and a PC that is mining are refused, each with its reason, and nothing changes.
class DisassemblyRefusalTest : public DisassemblyTest, public ::testing::WithParamInterface<bool> {};

// The parameter picks the reason: true makes PC B mine, false makes it a customer's. The panel
// opens either way, and the refusal comes only when the button is tapped.
TEST_P(DisassemblyRefusalTest, IsToldAndNothingChanges) {
    const bool mining = GetParam();
    if (mining)
        user().inventory->pc[1].miningInfo.active = true;
    else
        user().inventory->pc[1].source = HWSourceType::GivenByTask;
    // Taken after the flag is set, so the later comparison sees only what the refused action
    // itself might change.
    const std::string record = JSON::To(user());
    OpenFor(1);
    ASSERT_TRUE(h.Tap(panel + "/Window/SellButton"));
    h.Frames(2);
    EXPECT_TRUE(h.IsShown("Canvas/PopupDialog"));
    EXPECT_EQ(h.TextOf("Canvas/PopupDialog/Window/Text"),
              LanguageTranslator::TranslateByKey(mining ? "popupErrorStopMining"
                                                        : "popupErrorDisassembleAnotherPC"));
    EXPECT_EQ(JSON::To(user()), record);
    EXPECT_EQ(TableController::pcCases().size(), 3u);
    EXPECT_TRUE(h.IsShown(panel));

    // The popup is closed before the panel under it, and scene ray casts are expected back once
    // both are gone.
    ASSERT_TRUE(h.Tap("Canvas/PopupDialog/Window/OkButton"));
    h.Advance(0.5);
    ASSERT_TRUE(h.Tap(panel + "/Window/CloseButton"));
    h.Advance(0.5);
    EXPECT_FALSE(h.Find(panel));
    EXPECT_TRUE(RayCastController::RayCastsEnabled());
}
INSTANTIATE_TEST_SUITE_P(CustomersAndMining, DisassemblyRefusalTest, ::testing::Bool());

// The inventory changes while the panel is open, without a room rebuild, so the index used at
// opening may be stale. In the first case B is opened at index 1 and A is erased: B is now at 0
// and C at 1. Going by index would take C apart, whereas going by hash returns CASE1B and leaves
// PC-C.
TEST_F(DisassemblyTest, ThePanelFindsItsPCByHashAndNeverTakesApartAnother) {
    struct Case {
        const char* name;
        int opened;
        std::function<void(std::vector<PC>&)> meanwhile;
        std::vector<std::string> left;
        std::vector<std::string> casesReturned;
    } cases[] = {
        {"an earlier PC went: the same PC at its new place",
         1,
         [](std::vector<PC>& pcs) { pcs.erase(pcs.begin()); },
         {"PC-C"},
         {"CASE1B"}},
        {"the PC itself went: nothing",
         1,
         [](std::vector<PC>& pcs) { pcs.erase(pcs.begin() + 1); },
         {"PC-A", "PC-C"},
         {}},
        {"another PC took its place: nothing",
         2,
         [](std::vector<PC>& pcs) { pcs[2] = room_test::RoomFixture::SamplePC("D"); },
         {"PC-A", "PC-B", "PC-D"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same three PCs and no loose cases, because the case before it
        // changed both. The room is generated again so that its cases match the new list.
        user().inventory->pc = {SamplePC("A"), SamplePC("B"), SamplePC("C")};
        user().inventory->pcCase.clear();
        MainController::Find()->GenerateRoom();
        OpenFor(c.opened);
        c.meanwhile(user().inventory->pc);
        ASSERT_TRUE(h.Tap(panel + "/Window/SellButton"));
        EXPECT_EQ(PCHashes(), c.left);
        EXPECT_EQ(Hashes(user().inventory->pcCase), c.casesReturned);
        // A panel left open would stand in the way of the next case, so it is closed if it is
        // still there.
        if (h.Find(panel)) {
            ASSERT_TRUE(h.Tap(panel + "/Window/CloseButton"));
        }
        h.Advance(0.5);
    }
}

} // namespace
} // namespace pcw
