#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "items_ui/OverviewController.h"
#include "room/MainCameraController.h"
#include "shell/RayCastController.h"
#include "tests/room/RoomTestSupport.h"

namespace pcw {
namespace {

using pc_samples::Flash;
using pc_samples::Stick;

const std::string kPanel = "Canvas/OverviewPanel";
const std::string kContent = kPanel + "/Window/List/Viewport/Content";

struct OverviewTest : room_test::RoomFixture {
    OverviewTest() {
        PC a = SamplePC("A");
        a.RAMs = {Stick("RAM-A1"), Stick("RAM-A2", "Kingly", 16)};
        a.HDDs.clear();
        a.SSDs = {Flash("SSD-A1")};
        PC b = SamplePC("B");
        b.powerSupply.reset();
        b.videoCards.clear();
        user().inventory->pc = {a, b};
    }
    OverviewController* OpenFor(int pcIndex) {
        MainController::activePCIndex() = pcIndex;
        MainCameraController::Find()->SetPCContextState();
        MainController::Find()->OpenPCMenuEntry("OverviewButton");
        h.Advance(0.5);
        engine::GameObject* o = h.Find(kPanel);
        return o ? o->GetComponent<OverviewController>() : nullptr;
    }
    std::vector<std::string> Shown() {
        std::vector<std::string> names;
        if (engine::GameObject* content = h.Find(kContent))
            for (int i = 0; i < content->childCount(); ++i)
                names.push_back(content->Child(i)->Find("ShortName")->GetComponent<engine::Text>()->text);
        return names;
    }
};

TEST_F(OverviewTest, ThePCMenuOpensTheOverviewOfThePartsThePCHas) {
    OpenRoom();
    const PC a = user().inventory->pc[0];
    const PC b = user().inventory->pc[1];
    ASSERT_TRUE(OpenFor(0));
    // Case, board, CPU, two sticks, the card, the SSD, supply, cooler: nine buttons.
    EXPECT_EQ(Shown(), (std::vector<std::string>{
                           a.pcCase->shortName(), a.motherBoard->shortName(), a.cpu->shortName(),
                           a.RAMs[0].shortName(), a.RAMs[1].shortName(), a.videoCards[0].shortName(),
                           a.SSDs[0].shortName(), a.powerSupply->shortName(), a.cooler->shortName()}));
    ASSERT_TRUE(h.Tap(kPanel + "/Window/CloseButton"));
    h.Advance(0.5);
    EXPECT_FALSE(h.Find(kPanel));

    // A PC without a supply or a card lists the rest.
    OverviewController* panel = OpenFor(1);
    ASSERT_TRUE(panel);
    const std::vector<std::string> rest{b.pcCase->shortName(), b.motherBoard->shortName(),
                                        b.cpu->shortName(),    b.RAMs[0].shortName(),
                                        b.HDDs[0].shortName(), b.cooler->shortName()};
    EXPECT_EQ(Shown(), rest);
    panel->ShowItems();
    EXPECT_EQ(Shown(), rest) << "shown again, each part once";
    // A part's card only shows the part: OK, no action; the record is as it was.
    const std::string saved = this->saved();
    ASSERT_TRUE(h.driver().TapObject(h.Find(kContent)->Child(0)).empty());
    h.Advance(0.5);
    const std::string card = "Canvas/HWContextMenu/HWContextMenuPanel/";
    EXPECT_TRUE(h.IsShown(card + "OKButton"));
    EXPECT_FALSE(h.IsShown(card + "SellButton"));
    ASSERT_TRUE(h.Tap(card + "OKButton"));
    h.Advance(0.5);
    EXPECT_FALSE(h.Find("Canvas/HWContextMenu"));
    EXPECT_TRUE(h.IsShown(kPanel));
    EXPECT_EQ(this->saved(), saved) << "the overview changes nothing";
}

// The panel holds taps on 3D objects off while it is open and gives the switch back as it found it.
TEST_F(OverviewTest, ClosingRestoresTheTapSwitch) {
    OpenRoom();
    for (bool heldElsewhere : {false, true}) {
        if (heldElsewhere) RayCastController::DisableRayCasts();
        const bool before = RayCastController::RayCastsEnabled();
        OverviewController* panel = OpenFor(0);
        ASSERT_TRUE(panel);
        EXPECT_FALSE(RayCastController::RayCastsEnabled());
        panel->Close();
        panel->Close(); // a second tap during the hide clip
        h.Advance(0.5);
        EXPECT_EQ(RayCastController::RayCastsEnabled(), before) << heldElsewhere;
        if (heldElsewhere) RayCastController::EnableRayCasts();
    }
    EXPECT_TRUE(RayCastController::RayCastsEnabled());
}

// Bound to a PC that then leaves the list, the panel shows nothing rather than another PC's parts.
TEST_F(OverviewTest, APCThatLeftTheListShowsNothing) {
    OpenRoom();
    OverviewController* panel = OpenFor(0);
    ASSERT_TRUE(panel);
    auto& pcs = user().inventory->pc;
    pcs.erase(pcs.begin());
    panel->ShowItems();
    EXPECT_TRUE(Shown().empty());
    EXPECT_FALSE(panel->ActivePC());
}

} // namespace
} // namespace pcw
