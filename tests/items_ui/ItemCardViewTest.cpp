// The card's 3D view: made only when energy saving is off and only for the nine kinds with a model,
// the group and model the item picks, the camera spot, and the picture it draws offscreen.
#include "engine/ui/Graphic.h"
#include "engine/world/Camera.h"
#include "engine/world/World3D.h"
#include "items_ui/HWItemRendererHandler.h"
#include "room/GameSettingsController.h"
#include "tests/items_ui/ItemCardTestSupport.h"

namespace {

using namespace item_card_test;
using pcw::HWContextMenu;
using pcw::HWContextMenuMode;
using pcw::HWItemRendererHandler;

using CardView = CardFixture;

// Opens a card for the item and lets 0.4 s pass before handing it back. Cards opened earlier stay
// open, and Card() takes the last one under the canvas, so the result is the new card even when a
// test opens several in a row.
template <class T> pcw::HWContextMenuController* Open(CardView& f, const T& item) {
    HWContextMenu(item, HWContextMenuMode::Overview);
    f.h.Advance(0.4);
    return f.Card();
}

TEST_F(CardView, EnergySavingShowsTheIconAndAffectsOnlyCardsOpenedAfterwards) {
    auto& settings = pcw::GameSettingsController::activeGameSettings();
    settings.energySaving = true;
    // This card stays open while the second one is opened below, so the two can be compared after
    // the setting has changed.
    pcw::HWContextMenuController* saving = Open(*this, First<pcw::CPU>());
    EXPECT_EQ(saving->HWItemRendererInstance.get(), nullptr);
    EXPECT_TRUE(h.IsShown(kCard + "/HWContextMenuPanel/Picture/HWIcon"));
    EXPECT_FALSE(h.IsShown(kCard + "/HWContextMenuPanel/Picture/RawIcon"));

    settings.energySaving = false;
    pcw::HWContextMenuController* viewing = Open(*this, First<pcw::CPU>());
    ASSERT_NE(viewing->renderer(), nullptr);
    EXPECT_EQ(saving->HWItemRendererInstance.get(), nullptr) << "the open card keeps its icon";
    EXPECT_FALSE(viewing->HWIcon->gameObject()->activeSelf());
    EXPECT_TRUE(viewing->RawIcon->gameObject()->activeSelf());
    // The same texture object is expected, not an equal one: the card's RawIcon shows what its own
    // renderer draws.
    EXPECT_EQ(viewing->RawIcon->renderTexture, viewing->renderer()->texture());
    EXPECT_EQ(viewing->HWItemRendererInstance->parent(), nullptr) << "a scene object of its own";

    // The view goes with its card.
    engine::Ref<engine::GameObject> view(viewing->HWItemRendererInstance.get());
    // The view has no parent, so it would not go just because the card's own objects do. The Ref
    // is taken before Close and turns false once its object is destroyed. After the second that
    // follows, the viewing pointer must not be used any more.
    viewing->Close();
    h.Advance(1);
    EXPECT_FALSE(view);
}

TEST_F(CardView, GreaseSystemsAndProgramsNeverMakeAView) {
    pcw::GameSettingsController::activeGameSettings().energySaving = false;
    // Energy saving is off here, so a missing view can come from the kind of item alone. The three
    // cards stay open side by side.
    EXPECT_EQ(Open(*this, First<pcw::ThermalGrease>())->HWItemRendererInstance.get(), nullptr);
    EXPECT_EQ(Open(*this, First<pcw::OS>())->HWItemRendererInstance.get(), nullptr);
    EXPECT_EQ(Open(*this, First<pcw::OSProgram>())->HWItemRendererInstance.get(), nullptr);
    // Card() is now the program's card, the last of the three opened.
    EXPECT_FALSE(Card()->RawIcon->gameObject()->activeSelf());
    EXPECT_TRUE(Card()->HWIcon->gameObject()->activeSelf());
}

TEST_F(CardView, EachKindPicksItsGroupAndModel) {
    pcw::GameSettingsController::activeGameSettings().energySaving = false;
    // santa and plain are copies of the same catalogue item with the same iconIndex 2. They differ
    // in the manufacturer alone, so "2_SANTA" against "2" shows what the manufacturer does to the
    // model's name.
    pcw::VideoCard santa = First<pcw::VideoCard>();
    santa.manufacturer = "SANTA";
    santa.iconIndex = 2;
    pcw::VideoCard plain = First<pcw::VideoCard>();
    plain.iconIndex = 2;
    // For a processor the manufacturer joins the index in the name: 3 and "RMD" give "3_RMD".
    pcw::CPU cpu = First<pcw::CPU>();
    cpu.iconIndex = 3;
    cpu.manufacturer = "RMD";
    pcw::PCCase pcCase = First<pcw::PCCase>();
    pcCase.iconIndex = 4;
    pcw::Cooler cooler = First<pcw::Cooler>();
    cooler.iconIndex = 42; // past the models: the first one, logged

    struct Case {
        pcw::HWContextMenuController* card;
        const char* group;
        const char* model;
    };
    // The entries of a braced list are evaluated from first to last, so the cards open in this
    // order. All five are open at once, and each is checked through its own renderer.
    const Case cases[] = {
        {Open(*this, santa), "VideoCards", "2_SANTA"},
        {Open(*this, plain), "VideoCards", "2"},
        {Open(*this, cpu), "CPU", "3_RMD"},
        {Open(*this, pcCase), "BodyTypes", "4"},
        {Open(*this, cooler), "Cooler", "0"},
    };
    for (const Case& c : cases) {
        engine::GameObject* model = c.card->renderer()->shownModel();
        ASSERT_NE(model, nullptr) << c.model;
        EXPECT_EQ(model->name, c.model);
        EXPECT_EQ(model->parent()->name, c.group);
        EXPECT_TRUE(model->activeInHierarchy());
        // Each activeSelf adds 0 or 1. A sum of 1 means that the group checked above is the one
        // switched on, with no model of another group in the same picture.
        int groupsShown = 0;
        for (const auto& group : c.card->renderer()->Plane->children())
            groupsShown += group->activeSelf();
        EXPECT_EQ(groupsShown, 1);
    }
    // For the plain card the index 2 is also the position in the group. A model with a
    // manufacturer in its name, put in front of "2", would shift it and break this.
    EXPECT_EQ(cases[1].card->renderer()->Plane->Find("VideoCards")->Child(2),
              cases[1].card->renderer()->shownModel())
        << "position 2 of the group";
    // A count of exactly one also shows that the fallback is logged once for the opening and not
    // again in later frames.
    EXPECT_EQ(h.log().Count("[HW ITEM RENDERER] No model 42 in \"Cooler\""), 1u);
}

TEST_F(CardView, TheCameraTakesTheFirstSpotOfItsGroupAndStaysWithoutOne) {
    pcw::GameSettingsController::activeGameSettings().energySaving = false;
    // Opening the card has already rendered the item once. The test then replaces the spots and
    // calls Render itself, which must work again on a view in use.
    HWItemRendererHandler* view = Open(*this, First<pcw::RAM>())->renderer();
    // Two spots carry the same group: the search ends at the first, so the camera goes to {1, 2,
    // 3} and not to {9, 9, 9}. The new list has no entry for HDD, which the next Render relies on.
    view->cameraOptions = {{"RAM", {1, 2, 3}}, {"RAM", {9, 9, 9}}};
    view->Render("RAM", 0);
    EXPECT_EQ(view->Camera->transform.localPosition, (engine::Vector3{1, 2, 3}));
    view->Render("HDD", 1);
    EXPECT_EQ(view->Camera->transform.localPosition, (engine::Vector3{1, 2, 3})) << "no spot for HDD";
    // An unknown group clears the shown model; the one from the HDD call before must not stay.
    view->Render("NoSuchGroup", 0);
    EXPECT_EQ(view->shownModel(), nullptr);
}

TEST_F(CardView, TheViewDrawsItsModelOffscreenAndNotIntoTheMainView) {
    pcw::GameSettingsController::activeGameSettings().energySaving = false;
    HWItemRendererHandler* view = Open(*this, First<pcw::VideoCard>())->renderer();
    // One draw is looked at from two sides: the picture held by the view's texture, which must
    // contain the model's faces, and the command list of the window, which must contain that
    // picture as a single texture and no polygons.
    const engine::DrawList& frame = h.Draw();
    const auto picture = view->texture()->picture();
    ASSERT_TRUE(picture);
    EXPECT_GT(picture->commands.size(), 20u) << "the card's faces";
    EXPECT_EQ(picture->width, view->texture()->width());
    size_t polygons = 0, textures = 0;
    for (const auto& c : frame.commands) {
        polygons += c.kind == engine::DrawCommand::Kind::Polygon;
        textures += c.kind == engine::DrawCommand::Kind::Texture;
    }
    EXPECT_EQ(polygons, 0u) << "the scene has no 3D of its own; the model stays in its picture";
    EXPECT_EQ(textures, 1u);
    // Nothing changes in the view: the picture stands, and the window keeps its copy.
    const uint64_t version = view->texture()->version();
    // The version tells whether the picture was drawn again. Three frames and another draw with
    // nothing moved must leave it alone, so an open card does not cost a 3D drawing per frame.
    h.Frames(3);
    h.Draw();
    EXPECT_EQ(view->texture()->version(), version);
}

TEST_F(CardView, ItemsWithMissingPartsOpenWithABlankOrTheFirstModel) {
    pcw::GameSettingsController::activeGameSettings().energySaving = false;
    pcw::CPU cpu = First<pcw::CPU>();
    // The name is built from the index as it stands, which gives "-5_INTOL". No model has that
    // name, so the group's first one is shown and the missing name is logged.
    cpu.iconIndex = -5;
    cpu.thermalGrease = pcw::ThermalGrease();
    pcw::Cooler cooler = First<pcw::Cooler>();
    cooler.suppSockets.clear();
    pcw::PCCase bare = First<pcw::PCCase>();
    // An empty supply together with integratedPS off gives a case with no supply of either sort.
    bare.ps = pcw::PowerSupply();
    bare.integratedPS = false;

    EXPECT_EQ(Open(*this, cpu)->renderer()->shownModel()->name, "0_INTOL") << "no model -5_INTOL: the first";
    EXPECT_EQ(h.log().Count("[HW ITEM RENDERER] No model \"-5_INTOL\""), 1u);
    EXPECT_NE(Open(*this, cooler)->renderer()->shownModel(), nullptr);
    EXPECT_NE(Open(*this, bare)->renderer()->shownModel(), nullptr);
    // A default-made item has neither a name nor an icon of its own, yet the card must still open:
    // the icon turns fully transparent and the header holds a single space.
    pcw::HWContextMenuController* grease = Open(*this, pcw::ThermalGrease());
    EXPECT_EQ(grease->HWIcon->color.a, 0.f) << "no drawn icon: a blank";
    EXPECT_EQ(grease->HeaderText->text, " ");
}

} // namespace
