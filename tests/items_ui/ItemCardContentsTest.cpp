// The card's contents: the rows of every kind with their labels, values and units, the rule for
// repeated labels and empty values, the header, wear bar, stars, purpose row and the rows' fade-in.
#include <utility>
#include <vector>

#include "core/HardWareDB.h"
#include "engine/Device.h"
#include "engine/Resources.h"
#include "engine/anim/Animation.h"
#include "engine/ui/Graphic.h"
#include "items_ui/HWContextMenuRows.h"
#include "shell/GameController.h"
#include "tests/items_ui/ItemCardTestSupport.h"

namespace {

using namespace item_card_test;
using pcw::HWContextMenu;
using pcw::HWContextMenuMode;
using Rows = std::vector<std::pair<std::string, std::string>>;

using CardContents = CardFixture;

Rows RowsOf(const pcw::HWSpecificationsList& list) {
    Rows out;
    for (const auto& r : list.GetSpecificationsList())
        out.emplace_back(r.key, r.value);
    return out;
}

// What the open card shows, row by row (the purpose row as its label and the purpose shown).
Rows CardRows(pcw::HWContextMenuController& card) {
    Rows out;
    for (auto& ref : card.hwSpecifications) {
        engine::GameObject* row = ref.get();
        // A row without the child reads as an empty text instead of failing here; the comparison
        // with the expected rows then shows what is missing.
        auto text = [row](const char* child) {
            engine::GameObject* o = row->Find(child);
            return o ? o->GetComponent<engine::Text>()->text : std::string();
        };
        if (row->name == "HWPurpose") {
            std::string shown;
            // The names of the active purposes are joined, so a row with two lit by mistake reads
            // "GamesWork" and does not match "Games".
            for (const char* p : {"Games", "Work", "Mining"})
                if (row->Find(p)->activeSelf()) shown += p;
            out.emplace_back(text("Key"), shown);
        } else {
            out.emplace_back(text("Key"), text("Value"));
        }
    }
    return out;
}

// Opens a card for the item, compares its rows and closes it again. The second after Close() lets
// the hide clip end, so the next call does not find this card. ASSERT_NE returns from this helper
// alone, so the calling test goes on to the next kind after a failure.
template <class T> void ExpectCard(CardContents& f, const T& item, const Rows& rows) {
    HWContextMenu(item, HWContextMenuMode::Overview);
    pcw::HWContextMenuController* card = f.Card();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(CardRows(*card), rows) << pcw::HeaderTextOf(item);
    card->Close();
    f.h.Advance(1);
}

// First<T>() supplies the item of each kind, and the whole row list is compared, so an extra,
// missing or moved row fails as well as a wrong text. Boards, processors and video cards end with
// the purpose row; the other kinds have none.
TEST_F(CardContents, EveryKindShowsItsRowsInOrderWithTheirLabelsAndUnits) {
    ExpectCard(*this, First<pcw::PCCase>(),
               {{"Manufacturer", "AEROCOL"},
                {"Model", "Bolt Classic"},
                {"Built-in PSU", "True"},
                {"Power supply", "AEROCOL Built-in 350W"},
                {"Form factors", "ATX"},
                {"", "MICRO ATX"},
                {"", "MINI ATX"},
                {"", "MINI ITX"}});
    ExpectCard(*this, First<pcw::MotherBoard>(),
               {{"Socket", "LGA 775"},
                {"Form factor", "MICRO ATX"},
                {"RAM type", "DDR2"},
                {"Max. RAM size", "4GB"},
                {"PCIe x16 slots", "1"},
                {"Board power", "20 + 4 pin"},
                {"CPU power", "4 pin"},
                {"Chipset", "INTEL G41"},
                {"RAM slots", "2"},
                {"SATA ports", "4"},
                {"M.2 slots", "0"},
                {"Max. RAM frequency", "800MHz"},
                {"Purpose", "Games"}});
    // "None" for the iGPU is a value of its own, not the "No" that stands for an empty value.
    ExpectCard(*this, First<pcw::CPU>(),
               {{"Cores", "2"},
                {"Threads", "2"},
                {"Socket", "LGA 775"},
                {"Frequency", "1800MHz"},
                {"Turbo frequency", "1800MHz"},
                {"iGPU", "None"},
                {"Lithography", "65nm"},
                {"Cache", "1MB"},
                {"TDP", "65W"},
                {"Max. temperature", "71.4°C"},
                {"Purpose", "Games"}});
    ExpectCard(*this, First<pcw::VideoCard>(),
               {{"Core clock", "589MHz"},
                {"Memory clock", "800MHz"},
                {"Memory type", "GDDR2"},
                {"Memory size", "512MB"},
                {"Bus width", "64bit"},
                {"Power connectors", "None"},
                {"Purpose", "Games"}});
    // The expected FSB figure is eight times the memory clock: 667 x 8 = 5336.
    ExpectCard(*this, First<pcw::RAM>(),
               {{"Manufacturer", "GODRAM"},
                {"Model", "Aegis DDR2-667 512M"},
                {"RAM type", "DDR2"},
                {"Memory size", "512MB"},
                {"Memory clock", "667MHz"},
                {"FSB", "5336MB/s"},
                {"Voltage", "1.8V"},
                {"Timings", "4-4-4-12"}});
    ExpectCard(*this, First<pcw::HDD>(),
               {{"Manufacturer", "SGATE"},
                {"Model", "Skystore 80GB"},
                {"Memory size", "80GB"},
                {"Form factor", "\"3.5"},
                {"Spindle speed", "7200RPM"}});
    ExpectCard(*this, First<pcw::SSD>(),
               {{"Manufacturer", "INTOL"},
                {"Model", "Keystone 300 60GB"},
                {"Memory size", "60GB"},
                {"Form factor", "\"2.5"},
                {"Memory cells", "MLC"}});
    ExpectCard(*this, First<pcw::PowerSupply>(),
               {{"Manufacturer", "ZALMVN"},
                {"Model", "Steady Classic 300W"},
                {"Power", "300W"},
                {"CPU power", "4 pin"},
                {"Board power", "20 pin"},
                {"SATA ports", "2"},
                {"PCIe 6+2 plugs", "0"}});
    ExpectCard(*this, First<pcw::Cooler>(),
               {{"Manufacturer", "INTOL"},
                {"Model", "Stock Cooler 775"},
                {"Cooler type", "Box Cooler"},
                {"Sockets", "LGA 775"},
                {"Max. cooling TDP", "65W"}});
    ExpectCard(
        *this, First<pcw::ThermalGrease>(),
        {{"Manufacturer", "COOLERMOSTER"}, {"Model", "CryoGel Basic"}, {"Thermal conductivity", "0.80"}});
    ExpectCard(*this, First<pcw::OS>(),
               {{"System", "WINDOWS"}, {"Version", "HOME"}, {"Architecture", "x64"}, {"Licence", "1 YEAR"}});
    ExpectCard(*this, First<pcw::OSProgram>(),
               {{"Program", "AVAST"}, {"Version", "BASIC"}, {"Licence", "1 MONTH"}});
}

TEST_F(CardContents, ALabelShowsOnItsFirstRowOnlyAndAnEmptyValueReadsNo) {
    pcw::HWSpecificationsList list;
    // The rows are chosen for the edges of the rules. A repeated label goes blank, but "socket"
    // counts as a new one because case matters. Empty text, blanks alone and no value at all read
    // "No", while " x " keeps its spaces: blanks count towards an empty value but are not trimmed
    // away.
    list.Add("Socket", "LGA 775");
    list.Add("Socket", "AM3+");
    list.Add("Version", "");
    list.Add("Model", "   ");
    list.Add("Power", "20 + 4 pin");
    list.Add("Other", std::nullopt);
    list.Add("socket", " x ");
    EXPECT_EQ(RowsOf(list), (Rows{{"Socket", "LGA 775"},
                                  {"", "AM3+"},
                                  {"Version", "No"},
                                  {"Model", "No"},
                                  {"Power", "20 + 4 pin"},
                                  {"Other", "No"},
                                  {"socket", " x "}}));

    // A cooler for three sockets, a case without a supply and a board for two memory generations.
    pcw::Cooler cooler = First<pcw::Cooler>();
    // Three sockets give three rows between the three fixed rows above and the cooling TDP below,
    // 3 + 3 + 1 = 7; the label stands at index 3, and indexes 4 and 5 are blank. With no sockets
    // the four fixed rows are left.
    cooler.suppSockets = {pcw::Socket::LGA775, pcw::Socket::LGA1150, pcw::Socket::AM3};
    const Rows coolerRows = RowsOf(pcw::SpecificationRows(cooler));
    ASSERT_EQ(coolerRows.size(), 7u);
    EXPECT_EQ(coolerRows[3].first, "Sockets");
    EXPECT_EQ(coolerRows[4].first, "");
    EXPECT_EQ(coolerRows[5].first, "");
    EXPECT_EQ(coolerRows[6].first, "Max. cooling TDP");
    cooler.suppSockets.clear();
    EXPECT_EQ(RowsOf(pcw::SpecificationRows(cooler)).size(), 4u) << "no sockets: no socket row";

    pcw::PCCase bare = First<pcw::PCCase>();
    // The default PowerSupply has no name to show, so the row stays in its place and reads "No"
    // instead of being left out as the socket row is.
    bare.integratedPS = false;
    bare.ps = pcw::PowerSupply();
    const Rows caseRows = RowsOf(pcw::SpecificationRows(bare));
    EXPECT_EQ(caseRows[2], (std::pair<std::string, std::string>{"Built-in PSU", "False"}));
    EXPECT_EQ(caseRows[3], (std::pair<std::string, std::string>{"Power supply", "No"}));

    pcw::MotherBoard board = First<pcw::MotherBoard>();
    // A board for two generations gives one row with the joint name, not a row for each; index 2
    // is the RAM type.
    board.ramType = pcw::SupportedRAMType(pcw::RAMType::DDR3_4);
    EXPECT_EQ(RowsOf(pcw::SpecificationRows(board))[2].second, "DDR3_4");
}

TEST_F(CardContents, StarsWearAndHeaderFollowTheItem) {
    // Star i, counted from 0, is filled by rating - i held between 0 and 1. For 3.5 that gives 1,
    // 1, 1, 0.5 and 0; 7.5 fills all five and -2 fills none. The fractions used are exact in
    // binary, so the float lists can be compared with ==.
    const struct {
        float rating;
        std::vector<float> fills;
    } stars[] = {
        {0, {0, 0, 0, 0, 0}},       {5, {1, 1, 1, 1, 1}},    {4.25f, {1, 1, 1, 1, 0.25f}},
        {3.5f, {1, 1, 1, 0.5f, 0}}, {7.5f, {1, 1, 1, 1, 1}}, {-2, {0, 0, 0, 0, 0}},
    };
    for (const auto& c : stars)
        EXPECT_EQ(pcw::StarFills(c.rating, 5), c.fills) << c.rating;

    pcw::CPU cpu = First<pcw::CPU>();
    cpu.rating = 4.25f;
    // Wear is a percentage and the bar a fraction: 37.5 / 100 = 0.375.
    cpu.wear = 37.5f;
    cpu.rarity = pcw::Rarity::UnReal;
    HWContextMenu(cpu, HWContextMenuMode::Overview);
    pcw::HWContextMenuController* card = Card();
    std::vector<float> shown;
    for (auto& star : card->Stars)
        shown.push_back(star->fillAmount);
    EXPECT_EQ(shown, (std::vector<float>{1, 1, 1, 1, 0.25f}));
    EXPECT_FLOAT_EQ(card->WearScale->fillAmount, 0.375f);
    EXPECT_EQ(card->HeaderText->text, "INTOL Axion 2-220");
    EXPECT_EQ(card->HeaderPanel->color, pcw::GameController::RarityColor(pcw::Rarity::UnReal));
    EXPECT_EQ(card->HWIcon->sprite.path, "Sprites/Inventory/HWIcons/CPU/6_INTOL");
    EXPECT_FALSE(card->HWIcon->sprite.placeholder) << "the drawn icon";

    // Opened over the processor's card, which was not closed; Card() has to give the newer one for
    // these checks to hold.
    HWContextMenu(First<pcw::OS>(), HWContextMenuMode::Overview);
    EXPECT_FLOAT_EQ(Card()->WearScale->fillAmount, 1.f) << "software shows a full bar";
    EXPECT_EQ(Card()->HeaderText->text, "WINDOWS HOME");

    // Both spellings of the cooler folder find the drawn icon.
    for (const char* folder : {"Cooler", "COOLER"})
        EXPECT_FALSE(
            engine::Resources::LoadSprite(std::string("Sprites/Inventory/HWIcons/") + folder + "/6_INTOL")
                .placeholder)
            << folder;
}

// Sets its own delays so that the timing is known: row k starts at 0.5 + 0.25 x (k - 1) seconds.
// The looks at 0.45, 0.55, 0.80 and on to 2.05 lie 0.05 s away from the due times, so a small
// frame step does not tip the result, while a row that starts a whole step early or late changes
// the count.
TEST_F(CardContents, RowsFadeInOneAfterAnotherOnTheCardsClock) {
    HWContextMenu(First<pcw::VideoCard>(), HWContextMenuMode::Overview);
    pcw::HWContextMenuController* card = Card();
    // Stops the fade-in that came with opening the card, or two runs would play the rows' clips
    // and spoil the count.
    card->StopAllRoutines();
    card->specificationLinesStartAnimationDelay = 0.5f;
    card->specificationLinesAnimationDelay = 0.25f;
    card->StartSpecificationLinesAnimation();
    const size_t n = card->hwSpecifications.size();
    ASSERT_EQ(n, 7u) << "six rows and the purpose row";
    // Counts the rows that have played a clip at all, so a row still counts after its fade ends.
    auto started = [&] {
        size_t k = 0;
        for (auto& row : card->hwSpecifications)
            k += !row->GetComponent<engine::Animation>()->clipsPlayed().empty();
        return k;
    };
    for (auto& row : card->hwSpecifications)
        EXPECT_EQ(row->GetComponent<engine::CanvasGroup>()->alpha, 0.f);
    h.Advance(0.45);
    EXPECT_EQ(started(), 0u);
    for (size_t k = 1; k <= n; ++k) {
        h.Advance(k == 1 ? 0.1 : 0.25);
        EXPECT_EQ(started(), k) << "at row " << k;
    }
    EXPECT_EQ(card->hwSpecifications.back()->name, "HWPurpose") << "the purpose row last";
    h.Advance(1);
    for (auto& row : card->hwSpecifications)
        EXPECT_EQ(row->GetComponent<engine::CanvasGroup>()->alpha, 1.f);
}

TEST_F(CardContents, MoneyReadsWithAPointAndTwoDecimalsInEveryCulture) {
    // German numbers use a decimal comma, which would show if the text followed the device's
    // culture. Where that culture is not found, the same checks run in the current one.
    if (auto german = engine::Culture::Find("de-DE")) h.engine().device().SetCulture(*german);
    EXPECT_EQ(pcw::DollarText(129), "$129.00");
    EXPECT_EQ(pcw::DollarText(1234.5), "$1234.50");
    EXPECT_EQ(pcw::DollarText(0.005), "$0.01");
    // An offer built through this constructor shows 3 % less than the price passed in. Offers
    // whose price field is set directly show it unchanged, as 12.5 shows $12.50 in the modes test.
    pcw::HWProduct<pcw::SSD> offer(200.f, First<pcw::SSD>());
    HWContextMenu(offer, [] {});
    EXPECT_EQ(h.TextOf(kPanel + "BuyButton/Text"), "$194.00") << "0.97 x 200";
}

} // namespace
