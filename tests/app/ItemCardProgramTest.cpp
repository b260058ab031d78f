// The item card as a player reaches it: in the room, the disassembly list of the PC on the desk opens
// a part's card, OK closes it, and the record is left as it was; and the card's 3D view as the window
// draws it (offscreen, with the renderer the window uses).
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "app/frontend/Renderer.h"
#include "core/HWPattern.h"
#include "engine/KeyValueStore.h"
#include "items_ui/HWContextMenuShowcase.h"
#include "room/GameSettingsController.h"
#include "tests/app/ProgramRun.h"
#include "tests/support/Harness.h"

namespace {

namespace fs = std::filesystem;

struct ItemCardProgram : pcw::program_run::ProgramRun {
    // A registered player, then the room fixture's saved game with three PCs in its place.
    void PlayerWithThreePCs() {
        Register("Workshop_Ann");
        if (HasFatalFailure()) return;
        StartFrom("tests/room/data/three-pcs.user.json");
    }
};

TEST_F(ItemCardProgram, ADisassemblyPartOpensItsCardAndOkLeavesTheRecordAsItWas) {
    PlayerWithThreePCs();
    ASSERT_EQ(Run("wait 3\n"
                  "drag 1 PCTable\n"
                  "wait 2.5\n"
                  "tap Canvas/PCContextMenu/Info/Actions/DisassembleButton\n"
                  "wait 0.8\n"
                  "tap Canvas/DisassemblePanel/Window/List/Viewport/Content/HWButton\n"
                  "wait 1\n"
                  "tap Canvas/HWContextMenu/HWContextMenuPanel/OKButton\n"
                  "wait 0.8\n"
                  "tap Canvas/DisassemblePanel/Window/CloseButton\n"
                  "wait 0.8\n"),
              0)
        << err;
    // Looking takes nothing apart: the three PCs are still there.
    const std::string after = Stored("User");
    for (const char* pc : {"hJYB7", "fBSzd", "hPsZO"})
        EXPECT_NE(after.find(std::string("\"hwHash\":\"") + pc + "\""), std::string::npos) << pc;
    EXPECT_EQ(err.find("[ITEM CARD]"), std::string::npos) << "the card logs only what goes wrong";
}

// The card's view through the window's renderer: the picture under the card is the model, not a
// flat ground.
TEST(ItemCardPicture, TheViewIsDrawnUnderTheCardInTheWindowsRenderer) {
    testing_support::Harness h;
    engine::Engine::CurrentScope use(h.engine());
    ASSERT_TRUE(pcw::LoadHWDBFromFile(fs::path(PCW_SOURCE_ASSETS) / "catalogue.json"));
    pcw::GameSettingsController::activeGameSettings().energySaving = false;
    h.engine().LoadScene(pcw::kItemCardShowcaseScene);
    h.Frames(2);
    ASSERT_TRUE(pcw::OpenShowcaseCard(4)); // a video card
    h.Advance(1);
    const engine::DrawList& list = h.Draw();
    const engine::DrawCommand* view = nullptr;
    for (const auto& c : list.commands)
        if (c.kind == engine::DrawCommand::Kind::Texture) view = &c;
    ASSERT_NE(view, nullptr);
    app::SurfacePtr surface = app::RenderToSurface(list);
    ASSERT_TRUE(surface);
    std::set<uint32_t> colours;
    const int x0 = static_cast<int>(view->rect.x), y0 = static_cast<int>(view->rect.y);
    for (int y = y0; y < y0 + static_cast<int>(view->rect.h); y += 2)
        for (int x = x0; x < x0 + static_cast<int>(view->rect.w); x += 2) {
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                                y * surface->pitch);
            colours.insert(row[x] & 0xFFFFFFu);
        }
    EXPECT_GT(colours.size(), 12u) << "shaded faces of the model over the ground";
}

// The window keeps the view's picture as a texture and rasterises it again only when it changes.
TEST(ItemCardPicture, TheWindowRasterisesTheViewOnlyWhenItsPictureChanges) {
    testing_support::Harness h;
    engine::Engine::CurrentScope use(h.engine());
    ASSERT_TRUE(pcw::LoadHWDBFromFile(fs::path(PCW_SOURCE_ASSETS) / "catalogue.json"));
    pcw::GameSettingsController::activeGameSettings().energySaving = false;
    h.engine().LoadScene(pcw::kItemCardShowcaseScene);
    h.Frames(2);
    ASSERT_TRUE(pcw::OpenShowcaseCard(2)); // a processor
    h.Advance(1);

    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    const engine::DrawList& first = h.Draw();
    app::SurfacePtr surface(
        SDL_CreateRGBSurfaceWithFormat(0, first.width, first.height, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface.get());
    ASSERT_NE(sdl, nullptr);
    {
        app::Renderer renderer(sdl, surface->format->format);
        renderer.Draw(h.Draw());
        h.Frames(2);
        renderer.Draw(h.Draw());
        EXPECT_EQ(renderer.picturesRasterised(), 1) << "the same picture, drawn from its texture";
        engine::GameObject* view = h.engine().Find("HWItemRenderer");
        ASSERT_NE(view, nullptr);
        view->Find("Plane")->transform.SetLocalEulerAngles({0, 40, 0});
        renderer.Draw(h.Draw());
        EXPECT_EQ(renderer.picturesRasterised(), 2) << "a turned model is a new picture";
    }
    SDL_DestroyRenderer(sdl);
}

} // namespace
