// Whole screens drawn offscreen, compared with the pictures the original renderer (triangle fans
// and strips through SDL's geometry) drew of the same draw lists: the span renderer must look
// the same, up to small anti-aliasing differences along edges.
//
// PCW_RENDER_OUT=DIR writes each picture there (to look at, or to replace a reference after a
// deliberate change of look).
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "app/GameRegistry.h"
#include "app/frontend/Renderer.h"
#include "core/PC.h"
#include "engine/KeyValueStore.h"
#include "player/DataBaseController.h"
#include "player/User.h"
#include "room/MainController.h"
#include "room/PCCaseController.h"
#include "room/PCMenu.h"
#include "tests/support/Harness.h"

namespace {

namespace fs = std::filesystem;
using namespace pcw;

constexpr int kWidth = 1280, kHeight = 720;

// How far a picture may stray: the mean of each pixel's largest channel difference, and the
// share of pixels that differ by more than a faint fringe would.
constexpr double kMeanLimit = 1.5;
constexpr int kFarApart = 64;
constexpr double kFarShareLimit = 0.006;

struct Screen {
    const char* name;
    std::function<void(testing_support::Harness&)> build;
    friend void PrintTo(const Screen& s, std::ostream* os) { *os << s.name; }
};

// Eight PCs in the room, as a saved game would bring them.
void RoomWithEightPCs(testing_support::Harness& h) {
    User u("Ann", 1);
    u.tutorialPassed = true;
    u.accountInfo->privacyPolicyAccepted = true;
    u.property->roomId = 3;
    for (int i = 0; i < 8; ++i) {
        PC pc;
        PCCase c;
        c.hwHash = "C" + std::to_string(i);
        c.prefabIndex = i % 4;
        c.color = static_cast<PCCaseColor>(i % 9);
        pc.pcCase = c;
        u.inventory->pc.push_back(pc);
    }
    h.engine().store().SetInt(MainController::UpdateBonusKey(), 1);
    DataBaseController::SetLocalUser(std::move(u));
    h.engine().LoadSceneNow(MainController::kBuildIndex);
    h.Frames(240);
}

void PCMenuOnTheDesk(testing_support::Harness& h) {
    RoomWithEightPCs(h);
    MainController::activePCIndex() = 3;
    h.Find("3")->GetComponent<PCCaseController>()->SetState(PCCaseController::State::OnTable);
    EnterPCView();
    h.Frames(240);
}

void Demo(testing_support::Harness& h) {
    h.engine().LoadSceneNow(kDemoScene);
    h.Frames(60);
}

class RenderCompareTest : public ::testing::TestWithParam<Screen> {};

TEST_P(RenderCompareTest, LooksAsTheTriangleRendererDrewIt) {
    const Screen& screen = GetParam();
    testing_support::Harness h;
    h.engine().SetScreenSize(kWidth, kHeight);
    screen.build(h);
    engine::DrawList list;
    h.engine().BuildDrawList(list);
    app::SurfacePtr drawn = app::RenderToSurface(list);
    ASSERT_TRUE(drawn);
    if (const char* out = std::getenv("PCW_RENDER_OUT"); out && *out) {
        ASSERT_TRUE(app::SaveSurfacePng(drawn.get(), fs::path(out) / (std::string(screen.name) + ".png")));
    }

    const fs::path file = fs::path(PCW_TEST_DATA) / (std::string("render-") + screen.name + ".png");
    app::SurfacePtr loaded(IMG_Load(file.string().c_str()));
    ASSERT_TRUE(loaded) << file << ": " << IMG_GetError();
    app::SurfacePtr expected(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    app::SurfacePtr actual(SDL_ConvertSurfaceFormat(drawn.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    ASSERT_EQ(expected->w, actual->w);
    ASSERT_EQ(expected->h, actual->h);
    double sum = 0;
    long far = 0;
    for (int y = 0; y < actual->h; ++y) {
        const auto* a = reinterpret_cast<const uint8_t*>(actual->pixels) + y * actual->pitch;
        const auto* e = reinterpret_cast<const uint8_t*>(expected->pixels) + y * expected->pitch;
        for (int x = 0; x < actual->w * 4; x += 4) {
            int d = 0;
            for (int c = 0; c < 3; ++c)
                d = std::max(d, std::abs(a[x + c] - e[x + c]));
            sum += d;
            far += d > kFarApart;
        }
    }
    const double n = static_cast<double>(actual->w) * actual->h;
    EXPECT_LE(sum / n, kMeanLimit) << screen.name;
    EXPECT_LE(static_cast<double>(far) / n, kFarShareLimit) << screen.name;
}

INSTANTIATE_TEST_SUITE_P(Screens, RenderCompareTest,
                         ::testing::Values(Screen{"room", RoomWithEightPCs},
                                           Screen{"pc-menu", PCMenuOnTheDesk}, Screen{"demo", Demo}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             std::replace(n.begin(), n.end(), '-', '_');
                             return n;
                         });

} // namespace
