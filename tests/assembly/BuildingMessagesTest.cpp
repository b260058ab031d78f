/*
 * Checks the messages the workshop shows when a part is refused or doubtful. A test queues
 * messages by building BuildingExceptionPanel temporaries from a BuildingTask, or by an Install
 * that the PC model refuses, then advances the harness clock and reads the panel's objects by
 * path. The shown message stays at the head of the queue until it is closed, and the next one
 * appears after the old panel has hidden, so the steps run as queue, wait, check, close, wait.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/assembly/WorkshopTestSupport.h"

namespace pcw {
namespace {

using V = std::vector<std::string>;

struct BuildingMessagesTest : assembly_test::WorkshopFixture {
    BuildingMessagesTest() { Open(BuildingMode::Builder); }

    // Joins the panel's path with the name of the kind, which works because the panel's children
    // are named exactly as BuildingExceptionName spells them.
    std::string Kind(BuildingException kind) {
        return panel + "/Window/ExceptionsPanel/" + BuildingExceptionName(kind);
    }
    // The kinds whose child is shown: exactly one while a message is open.
    V ShownKinds() {
        V out;
        if (engine::GameObject* kinds = h.Find(panel + "/Window/ExceptionsPanel"))
            for (const auto& child : kinds->children())
                if (child->activeSelf()) out.push_back(child->name);
        return out;
    }
    // A closed panel can stay in the tree for a while with its destruction pending; it is left out
    // of the count, so a hiding panel and its successor do not count as two.
    int Panels() {
        int n = 0;
        for (const auto& child : h.Find("Canvas")->children())
            n += child->name == BuildingExceptionPanel::kTemplate && !child->pendingDestroy() ? 1 : 0;
        return n;
    }
    // Null when no panel stands, so a caller that may find none has to check before using the
    // result.
    BuildingExceptionPanelController* Shown() {
        engine::GameObject* p = h.Find(panel);
        return p ? p->GetComponent<BuildingExceptionPanelController>() : nullptr;
    }
};

TEST_F(BuildingMessagesTest, QueuedMessagesShowOneAtATimeInOrder) {
    BuildingExceptionPanel{BuildingTask(BuildingException::MBRAMSizeLimit).SetWarning().SetArgs({"32GB"})};
    BuildingExceptionPanel{BuildingTask(BuildingException::CPURAMSizeLimit).SetWarning().SetArgs({"64GB"})};
    BuildingExceptionPanel{BuildingTask(BuildingException::RAMModelDifference).SetWarning()};
    h.Advance(0.3);
    EXPECT_EQ(Panels(), 1);
    // All three are still queued although one is on screen: a message leaves the queue at its
    // close, not when it is shown.
    EXPECT_EQ(queue().size(), 3u);
    for (const char* expected : {"MBRAMSizeLimit", "CPURAMSizeLimit", "RAMModelDifference"}) {
        SCOPED_TRACE(expected);
        EXPECT_EQ(ShownKinds(), (V{expected}));
        ASSERT_TRUE(h.Tap(panel + "/Window/CloseButton"));
        h.Advance(0.4); // the closed panel's hide clip ends
    }
    EXPECT_TRUE(queue().empty());
    EXPECT_EQ(Panels(), 0);
}

TEST_F(BuildingMessagesTest, ASecondCloseOfTheSameMessageDoesNothing) {
    BuildingExceptionPanel{
        BuildingTask(BuildingException::WrongSocket).SetError().SetArgs({"AM4", "LGA 1151"})};
    BuildingExceptionPanel{BuildingTask(BuildingException::PSVCPowerError).SetError()};
    BuildingExceptionPanel{BuildingTask(BuildingException::PSSATAPowerError).SetError()};
    h.Advance(0.3);
    BuildingExceptionPanelController* first = Shown();
    ASSERT_TRUE(first);
    first->Close();
    first->Close(); // a second tap while it hides
    // Three went in and one came out. Had the second Close also taken an entry, the size would be
    // 1 and PSVCPowerError would be lost unseen.
    EXPECT_EQ(queue().size(), 2u);
    EXPECT_EQ(queue()[0].exception, BuildingException::PSVCPowerError);
    h.Advance(0.4);
    EXPECT_EQ(Panels(), 1);
    EXPECT_EQ(ShownKinds(), (V{"PSVCPowerError"}));
}

TEST_F(BuildingMessagesTest, EachKindFillsItsValueFieldsFromTheArguments) {
    struct Case {
        BuildingException kind;
        bool warning;
        std::optional<V> args;
        const char* value1; // null: the kind has no such field
        const char* value2;
    };
    using E = BuildingException;
    const Case cases[] = {
        {E::WrongSocket, false, V{"AM4", "LGA 1151"}, "AM4", "LGA 1151"},
        {E::MBRAMType, false, V{"DDR3", "DDR4"}, "DDR3", "DDR4"},
        {E::MotherBoardFormFactor, false, V{"MICRO ATX"}, nullptr, "MICRO ATX"},
        {E::RAMCountLimit, false, V{"2"}, nullptr, "2"},
        {E::MBRAMSizeLimit, true, V{"16GB"}, nullptr, "16GB"},
        {E::PCIESlotsLimit, false, V{"1"}, nullptr, "1"},
        {E::SSDM2Limit, false, V{"0"}, nullptr, "0"},
        {E::PSCPUPowerError, false, V{"8+8 pin"}, nullptr, "8+8 pin"},
        {E::CoolerNotSupportedSocket, false, V{"AM4"}, "AM4", nullptr},
        // A short or absent argument list leaves the field empty.
        {E::WrongSocket, false, V{"AM4"}, "AM4", ""},
        {E::HDDSATALimit, false, std::nullopt, nullptr, ""},
        {E::InstallComponentBeforeContinuing, false, std::nullopt, nullptr, nullptr},
        {E::VideoCardModelDifference, true, std::nullopt, nullptr, nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(BuildingExceptionName(k.kind));
        BuildingTask task(k.kind);
        k.warning ? task.SetWarning() : task.SetError();
        if (k.args) task.SetArgs(*k.args);
        BuildingExceptionPanel{task};
        h.Advance(0.3);
        const std::string child = Kind(k.kind);
        EXPECT_EQ(ShownKinds(), (V{BuildingExceptionName(k.kind)}));
        EXPECT_EQ(h.IsShown(panel + "/Window/WarningIndicator"), k.warning);
        EXPECT_EQ(h.IsShown(panel + "/Window/WarningMainText"), k.warning);
        EXPECT_EQ(h.IsShown(panel + "/Window/ErrorIndicator"), !k.warning);
        EXPECT_EQ(h.IsShown(panel + "/Window/ErrorMainText"), !k.warning);
        EXPECT_FALSE(h.TextOf(child + "/Text").empty());
        // A null expectation means the child must not exist, while an empty string means it exists
        // with no text: HDDSATALimit has a Value2 that stays blank.
        EXPECT_EQ(h.Find(child + "/Value1") != nullptr, k.value1 != nullptr);
        EXPECT_EQ(h.Find(child + "/Value2") != nullptr, k.value2 != nullptr);
        if (k.value1) {
            EXPECT_EQ(h.TextOf(child + "/Value1"), k.value1);
        }
        if (k.value2) {
            EXPECT_EQ(h.TextOf(child + "/Value2"), k.value2);
        }
        // The message has to be closed and hidden before the next case, or the next one would wait
        // in the queue behind it.
        Shown()->Close();
        h.Advance(0.4);
    }
}

// The texts the PC model makes for its checks reach the panel as they are.
TEST_F(BuildingMessagesTest, TheModelsCheckResultsShowTheirTexts) {
    PC& pc = c().ActivePC;
    pc.pcCase = pc_samples::Tower();
    MotherBoard board = pc_samples::Board();
    // The board wants 20+4 pin and the supply gives 20, so the supply is refused and Value2 names
    // the board's connector.
    board.mbPower = MBPower::MBP_20_4;
    pc.motherBoard = board;
    PowerSupply supply = pc_samples::Supply();
    supply.mbPower = MBPower::MBP_20;
    EXPECT_FALSE(Install(supply));
    h.Advance(0.3);
    EXPECT_EQ(ShownKinds(), (V{"PSMBPowerError"}));
    EXPECT_EQ(h.TextOf(Kind(BuildingException::PSMBPowerError) + "/Value2"), "20+4 pin");
    Shown()->Close();
    h.Advance(0.4);

    CPU cpu = pc_samples::Processor();
    // The refused supply left the board in place, so the processor is checked against it. Value1
    // is the board's socket and Value2 the processor's.
    cpu.socket = Socket::AM4;
    EXPECT_FALSE(Install(cpu));
    h.Advance(0.3);
    EXPECT_EQ(h.TextOf(Kind(BuildingException::WrongSocket) + "/Value1"), "LGA 1151");
    EXPECT_EQ(h.TextOf(Kind(BuildingException::WrongSocket) + "/Value2"), "AM4");
    EXPECT_EQ(h.TextOf(Kind(BuildingException::WrongSocket) + "/Text"),
              "The processor does not fit the motherboard's socket.");
}

} // namespace
} // namespace pcw
