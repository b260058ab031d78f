/*
 * Checks how item data is turned into buttons and tiles, how colours are looked up, how a case
 * mesh is painted and how a second controller gives way to the first. The fixture loads a scene
 * holding the prefab registry, the controller and a list. The button and tile tests call a
 * Generate method, which fills a template, and then copy that template into the list. The button
 * template is shared, so a copy has to be taken before the next build overwrites it. The colour
 * tests compare lookups with the tables of the scene's controller.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/RarityColors.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/ui/UIBuilder.h"
#include "engine/world/MeshBox.h"
#include "shell/GameController.h"
#include "shell/PrefabsController.h"
#include "tests/support/Harness.h"

using namespace engine;
using pcw::GameController;
using pcw::PrefabsController;
using testing_support::Harness;

namespace {

constexpr int kScene = 43;

// A screen with the registry, the colour tables and a list to copy item buttons into.
class GameControllerTest : public ::testing::Test {
protected:
    // Everything the tests need is created inside the scene builder, so it exists only once the
    // load below has run.
    GameControllerTest() {
        h.engine().scenes().Register(kScene, "Lists", [](Scene&) {
            Canvas* canvas = CreateCanvas("Canvas");
            GameObject* list = CreateUIObject("List", canvas->gameObject());
            RectTransform::Of(list)->Stretch();
            list->AddComponent<HorizontalLayoutGroup>()->childForceExpandWidth = false;
            pcw::CreatePrefabsController();
            pcw::CreateGameController();
        });
        // An ASSERT macro returns from its function and cannot be used in a constructor, so a
        // failed load is recorded here and the body goes on.
        EXPECT_TRUE(h.engine().LoadSceneNow(kScene));
        h.Frames(1);
    }
    GameObject* List() { return h.engine().Find("Canvas/List"); }
    // Copies at once, so the result holds whatever the template shows at this moment.
    GameObject* Copy(pcw::Prefab* prefab) {
        return PrefabsController::InstantiatePrefab(prefab, List(), false);
    }
    // A missing path gives an empty string, so the comparison fails with a readable message. An
    // object that is found must carry a Text.
    static std::string NameOn(GameObject* o, const std::string& path) {
        GameObject* t = o->Find(path);
        return t ? t->GetComponent<Text>()->text : "";
    }
    // An empty path means the object itself. A path that is not found gives null, and callers use
    // the result directly, so they must pass paths that exist.
    static Image* ImageOn(GameObject* o, const std::string& path) {
        GameObject* t = path.empty() ? o : o->Find(path);
        return t ? t->GetComponent<Image>() : nullptr;
    }

    Harness h;
};

pcw::CPU MakeCPU() {
    pcw::CPU cpu;
    cpu.manufacturer = "Vexon";
    cpu.model = "K7 Storm";
    cpu.iconIndex = 3;
    cpu.rarity = pcw::Rarity::Rare;
    return cpu;
}

// The card has two makers, so a test can tell which one the name uses and which one the icon uses.
pcw::VideoCard MakeCard() {
    pcw::VideoCard card;
    card.manufacturer = "Orbitek";
    card.chipManufacturer = "Nuvia";
    card.model = "RX 9";
    card.iconIndex = 2;
    card.rarity = pcw::Rarity::Santa;
    return card;
}

TEST_F(GameControllerTest, ButtonsBuiltAndCopiedInTurnKeepTheirOwnNameIconAndColour) {
    // The name is maker, space, model. The icon file is index, underscore, maker, so 3 and Vexon
    // give 3_Vexon in the CPU folder. Rare is entry 2 of the colour table.
    GameObject* first = Copy(GameController::GenerateHWButtonPrefab(MakeCPU()));
    // The first copy already exists, so this build must not change it even though both come from
    // the same template.
    GameObject* second = Copy(GameController::GenerateHWButtonPrefab(MakeCard()));
    ASSERT_TRUE(first && second);
    h.Frames(1);

    EXPECT_EQ(NameOn(first, "ShortName"), "Vexon K7 Storm");
    EXPECT_EQ(ImageOn(first, "Icon")->sprite.path, "Sprites/Inventory/HWIcons/CPU/3_Vexon");
    EXPECT_EQ(ImageOn(first, "")->color, GameController::kRarityColors[2]);

    EXPECT_EQ(NameOn(second, "ShortName"), "Orbitek RX 9");
    // Named after the chip maker, not the board maker.
    EXPECT_EQ(ImageOn(second, "Icon")->sprite.path, "Sprites/Inventory/HWIcons/GPU/2_Nuvia");
    // Santa is entry 5 of the rarity table.
    EXPECT_EQ(ImageOn(second, "")->color, GameController::kRarityColors[5]);

    // Copies made only after the second build both show the second item.
    GameController::GenerateHWButtonPrefab(MakeCPU());
    pcw::Prefab* template_ = GameController::GenerateHWButtonPrefab(MakeCard());
    GameObject* late1 = Copy(template_);
    GameObject* late2 = Copy(template_);
    EXPECT_EQ(NameOn(late1, "ShortName"), "Orbitek RX 9");
    EXPECT_EQ(NameOn(late2, "ShortName"), "Orbitek RX 9");
    // The builder hands back the registry's own template, not a copy.
    EXPECT_EQ(template_, PrefabsController::hwButton());
}

TEST_F(GameControllerTest, EachKindOfButtonTakesItsIconFromItsOwnFolder) {
    using Build = std::function<pcw::Prefab*()>;
    std::vector<std::tuple<const char*, Build, std::string>> cases;
    // Takes the item by value and stores another copy in the closure, so each case keeps its own
    // data until the loop runs it. It works for any item type that has these three fields. Index
    // and maker are the same each time, so only the folder tells the cases apart; the GPU folder
    // is covered by the test above.
    auto hardware = [&](const char* kind, auto item, std::string expected) {
        item.manufacturer = "Kestrel";
        item.model = "M1";
        item.iconIndex = 7;
        cases.emplace_back(
            kind, [item] { return GameController::GenerateHWButtonPrefab(item); }, expected);
    };
    hardware("case", pcw::PCCase{}, "Sprites/Inventory/HWIcons/CASE/7_Kestrel");
    hardware("board", pcw::MotherBoard{}, "Sprites/Inventory/HWIcons/MB/7_Kestrel");
    hardware("cpu", pcw::CPU{}, "Sprites/Inventory/HWIcons/CPU/7_Kestrel");
    hardware("ram", pcw::RAM{}, "Sprites/Inventory/HWIcons/RAM/7_Kestrel");
    hardware("hdd", pcw::HDD{}, "Sprites/Inventory/HWIcons/HDD/7_Kestrel");
    hardware("ssd", pcw::SSD{}, "Sprites/Inventory/HWIcons/SSD/7_Kestrel");
    hardware("supply", pcw::PowerSupply{}, "Sprites/Inventory/HWIcons/PS/7_Kestrel");
    hardware("cooler", pcw::Cooler{}, "Sprites/Inventory/HWIcons/COOLER/7_Kestrel");
    hardware("grease", pcw::ThermalGrease{}, "Sprites/Inventory/HWIcons/TG/7_Kestrel");
    pcw::OS os = pcw::OS::LINUX;
    // Systems and programs have no maker or index to set here, so the expected path comes from the
    // item itself.
    cases.emplace_back(
        "os", [os] { return GameController::GenerateHWButtonPrefab(os); }, os.iconSprite());
    pcw::OSProgram program = pcw::OSProgram::CHROME;
    cases.emplace_back(
        "program", [program] { return GameController::GenerateHWButtonPrefab(program); },
        program.iconSprite());

    for (const auto& [kind, build, expected] : cases) {
        SCOPED_TRACE(kind);
        // Building and copying happen in one step, before the next case overwrites the template.
        GameObject* copy = Copy(build());
        ASSERT_TRUE(copy);
        EXPECT_EQ(ImageOn(copy, "Icon")->sprite.path, expected);
    }
    // Both spellings of the cooler folder find the same file.
    pcw::Cooler cooler;
    // The icon index stays at its default of 0, hence 0_Kestrel. The resolved files are compared
    // because the item and the button builder may spell the folder differently.
    cooler.manufacturer = "Kestrel";
    EXPECT_EQ(Resources::Resolve("Sprites/Inventory/HWIcons/COOLER/0_Kestrel", Resources::ImageExtensions()),
              Resources::Resolve(cooler.iconSprite(), Resources::ImageExtensions()));
}

TEST_F(GameControllerTest, ATileColoursItsThreeImagesAndShowsTheItem) {
    GameObject* tile = Copy(GameController::GenerateHWItemPrefab(MakeCard()));
    ASSERT_TRUE(tile);
    EXPECT_EQ(NameOn(tile, "HWButton/ShortName"), "Orbitek RX 9");
    EXPECT_EQ(ImageOn(tile, "HWButton/Icon")->sprite.path, MakeCard().iconSprite());
    // All three images take the colour of the one rarity: the button's background and both marks.
    for (const char* path : {"HWButton", "HWButton/Mark", "HWButton/TradeMark/Mark"})
        EXPECT_EQ(ImageOn(tile, path)->color, GameController::kRarityColors[5]) << path;
}

TEST_F(GameControllerTest, TablesHaveOneDistinctEntryPerValueAndCheckTheirIndex) {
    GameController* gc = GameController::GetGameControllerInstance();
    ASSERT_TRUE(gc);
    EXPECT_EQ(gc->rarityColors.size(), 7u);
    EXPECT_EQ(gc->userLevelColors.size(), 10u);
    EXPECT_EQ(gc->pcCaseColors.size(), 9u);
    // A std::set needs an ordering, which a tuple supplies. Two colours count as the same only if
    // all four channels are equal.
    auto key = [](Color c) { return std::make_tuple(c.r, c.g, c.b, c.a); };
    std::set<std::tuple<float, float, float, float>> cases, rarities;
    for (Color c : gc->pcCaseColors)
        cases.insert(key(c));
    for (Color c : gc->rarityColors)
        rarities.insert(key(c));
    // Nine entries and nine distinct keys mean no duplicate. With two equal colours, a search by
    // colour would stop at the first and return the wrong index for the second.
    EXPECT_EQ(cases.size(), 9u) << "the workshop finds a colour by its first index";
    EXPECT_EQ(rarities.size(), 7u);
    // A preset's id is its position in the list, so the third entry must have id 2. Inserting or
    // reordering presets means renumbering them.
    for (size_t i = 0; i < gc->roomPresets.size(); ++i)
        EXPECT_EQ(gc->roomPresets[i].id, static_cast<int>(i));

    // Innovation is 6, the last of seven entries, and Gradient is 8, the last of nine, so both
    // lookups reach the very end of their table.
    EXPECT_EQ(GameController::RarityColor(pcw::Rarity::Innovation), gc->rarityColors[6]);
    EXPECT_EQ(GameController::PCCaseColorOf(pcw::PCCaseColor::Gradient), gc->pcCaseColors[8]);
    // -1 lies below every table. 10 is just past the user level table, whose last index is 9, and
    // also past the two shorter ones.
    for (int odd : {-1, 10, 1000}) {
        SCOPED_TRACE(odd);
        EXPECT_EQ(GameController::RarityColor(static_cast<pcw::Rarity>(odd)), GameController::kDefaultColor);
        EXPECT_EQ(GameController::PCCaseColorOf(static_cast<pcw::PCCaseColor>(odd)),
                  GameController::kDefaultColor);
        EXPECT_EQ(GameController::UserLevelColor(odd), GameController::kDefaultColor);
    }

    // Items read the scene's table.
    gc->rarityColors[2] = Color::RGBA8(1, 2, 3);
    // Both lookups see the changed entry 2 at once, so neither may work from a colour stored
    // earlier.
    EXPECT_EQ(MakeCPU().rarityColor(), Color::RGBA8(1, 2, 3));
    EXPECT_EQ(pcw::RarityColors::ForRarity(pcw::Rarity::Rare), Color::RGBA8(1, 2, 3));
}

TEST_F(GameControllerTest, AGradientCaseIsNeverTintedAndAPlainOneIs) {
    GameController* gc = GameController::GetGameControllerInstance();
    GameObject* box = GameObject::Create("Case");
    auto* mesh = box->AddComponent<MeshBox>();
    // Slot 1 is the one painted; slot 0 is there to show that painting leaves its neighbours
    // alone.
    mesh->materials = {Material::Solid(Color::RGBA8(90, 90, 90)),
                       Material::Solid(Color::RGBA8(255, 255, 255))};
    const int slot = 1;

    GameController::PaintCase(*mesh, slot, pcw::PCCaseColor::Gradient);
    EXPECT_TRUE(mesh->MaterialOf(slot).gradient);
    EXPECT_EQ(mesh->MaterialOf(slot).gradientTop, gc->gradientMaterial.gradientTop);
    EXPECT_EQ(mesh->MaterialOf(slot).gradientBottom, gc->gradientMaterial.gradientBottom);
    // Painting the gradient again over a tinted slot still gives the bare gradient.
    GameController::PaintCase(*mesh, slot, pcw::PCCaseColor::Blue);
    GameController::PaintCase(*mesh, slot, pcw::PCCaseColor::Gradient);
    EXPECT_EQ(mesh->MaterialOf(slot).gradientTop, gc->gradientMaterial.gradientTop);

    // Back to a plain colour: no gradient left, tinted with the colour.
    GameController::PaintCase(*mesh, slot, pcw::PCCaseColor::Pink);
    EXPECT_FALSE(mesh->MaterialOf(slot).gradient);
    // Pink is entry 6. The colour must match the table exactly, with nothing left over from the
    // gradient.
    EXPECT_EQ(mesh->MaterialOf(slot).color, gc->pcCaseColors[6]);
    EXPECT_EQ(mesh->MaterialOf(0).color, Color::RGBA8(90, 90, 90)) << "other slots stay";
}

TEST_F(GameControllerTest, InternetFollowsTheDeviceSetting) {
    EXPECT_TRUE(GameController::InternetIsAvailable());
    // The setting is read on each call, so the change shows without a frame in between.
    h.engine().device().SetInternetReachable(false);
    EXPECT_FALSE(GameController::InternetIsAvailable());
}

TEST_F(GameControllerTest, ASecondControllerRemovesItselfAndTheFirstStays) {
    GameController* first = GameController::GetGameControllerInstance();
    ASSERT_TRUE(first);
    // Marks the first controller, so the last check would notice if another one had taken its
    // place.
    first->WorldShopDiscount = 0.5f;
    pcw::CreateGameController();
    pcw::CreateGameController();
    // The two extra controllers need frames to run before they are gone and the tag count is back
    // to one.
    h.Frames(2);
    EXPECT_EQ(h.engine().FindAllWithTag(GameController::kTag).size(), 1u);
    EXPECT_EQ(GameController::GetGameControllerInstance(), first);
    EXPECT_FLOAT_EQ(GameController::GetWorldShopDiscount(), 0.5f);
}

} // namespace
