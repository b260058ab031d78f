// Shapes filled by spans: polygons with their one-pixel fringe, rounded-rectangle coverage, and
// the renderer's reuse of corner pieces and 3D layers.
#include "app/frontend/Raster.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "app/frontend/Renderer.h"
#include "engine/Log.h"

namespace {

using app::PixelArea;
using app::PixelBox;
using app::Rgba;
using Point = std::array<float, 2>;

// Opaque, with 128 in each colour channel. A red fill over it moves the red channel from 128
// towards 255, so the fringe can be read from red alone.
constexpr uint32_t kGrey = 0xFF808080u;

// Owns the pixels and the area that points into them. A copy's area would still point at the
// source's buffer, so pass a Canvas by reference and don't resize pixels.
struct Canvas {
    std::vector<uint32_t> pixels;
    PixelArea area;
    Canvas(int w, int h, uint32_t fill, bool opaque) : pixels(static_cast<size_t>(w * h), fill) {
        area.pixels = pixels.data();
        // Counted in pixels, not bytes: At multiplies it by y to index 32-bit values.
        area.pitch = w;
        area.box = {0, 0, w, h};
        area.opaque = opaque;
    }
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y * area.pitch + x)]; }
    int Red(int x, int y) const { return static_cast<int>((At(x, y) >> 16) & 0xFF); }
};

// How far a pixel centre lies outside the axis-aligned square [x0, x1] x [y0, y1].
float Outside(float x0, float y0, float x1, float y1, int px, int py) {
    const float x = static_cast<float>(px) + 0.5f, y = static_cast<float>(py) + 0.5f;
    // At most one of the two differences is positive, and the 0 takes over between the edges.
    // Pixel 9 has its centre at 9.5, so against a left edge at 10.25 dx is 0.75; diagonally off a
    // corner both parts count.
    const float dx = std::max({x0 - x, x - x1, 0.f}), dy = std::max({y0 - y, y - y1, 0.f});
    return std::sqrt(dx * dx + dy * dy);
}

TEST(RasterTest, PolygonIsSolidInsideWithAOnePixelFringeWhicheverItsWinding) {
    // The same rectangle walked both ways round. Its top and bottom run exactly through pixel
    // centres: row 10 (centre 10.5) counts as inside, while row 9 is a full pixel away and must
    // stay untouched. Only the left and right edges leave a partial fringe.
    const std::vector<Point> windings[] = {
        {{10.25f, 10.5f}, {30.25f, 10.5f}, {30.25f, 25.5f}, {10.25f, 25.5f}},
        {{10.25f, 25.5f}, {30.25f, 25.5f}, {30.25f, 10.5f}, {10.25f, 10.5f}},
    };
    for (const auto& pts : windings) {
        Canvas c(48, 40, kGrey, true);
        ASSERT_TRUE(app::FillConvexPolygon(c.area, pts.data(), pts.size(), Rgba{255, 0, 0, 255}, c.area.box));
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 48; ++x) {
                // Along the middle rows, column 9 is 0.75 outside and should read about 128 + 127
                // * 0.25 = 160; column 30 is 0.25 outside and should read about 223. The corner
                // coordinates are exact in binary, so comparing with 0 and 1 is reliable.
                const float out = Outside(10.25f, 10.5f, 30.25f, 25.5f, x, y);
                const int red = c.Red(x, y);
                if (out == 0) {
                    EXPECT_EQ(c.At(x, y), 0xFFFF0000u) << x << "," << y;
                } else if (out >= 1) {
                    EXPECT_EQ(c.At(x, y), kGrey) << x << "," << y;
                } else {
                    // The fringe fades with the distance: red over grey, in proportion.
                    EXPECT_NEAR(red, 128 + (255 - 128) * (1 - out), 2) << x << "," << y;
                }
            }
    }
}

TEST(RasterTest, SliverTipsGrowNoSpikesAndDegenerateShapesDrawNothing) {
    Canvas c(200, 40, kGrey, true);
    // A long needle, its tips a fraction of a degree wide.
    const std::vector<Point> needle = {{5, 20}, {195, 19.5f}, {195, 20.5f}};
    ASSERT_TRUE(app::FillConvexPolygon(c.area, needle.data(), needle.size(), Rgba{0, 0, 0, 255}, c.area.box));
    // The tip is at x = 5, and its edges lie only about 0.3 degrees apart. Pushing both edges out
    // by a pixel until they met would put the new tip some 380 pixels further left, so columns 0
    // to 2 would show it.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 5 - 2; ++x)
            EXPECT_EQ(c.At(x, y), kGrey) << "beyond the tip: " << x << "," << y;
    // The needle stays between y = 19.5 and 20.5, so rows 16 and 24 already lie beyond any
    // one-pixel fringe; 0 and 39 are the canvas borders.
    for (int x = 0; x < 200; ++x)
        for (int y : {0, 16, 24, 39})
            EXPECT_EQ(c.At(x, y), kGrey) << x << "," << y;

    Canvas d(20, 20, kGrey, true);
    const std::vector<Point> line = {{0, 5}, {19, 5}, {10, 5}};
    // Four points but only two distinct places, so there is no area, just as with the three points
    // on one line above.
    const std::vector<Point> repeats = {{3, 3}, {3, 3}, {3, 3}, {8, 3}};
    EXPECT_FALSE(app::FillConvexPolygon(d.area, line.data(), line.size(), Rgba{0, 0, 0, 255}, d.area.box));
    EXPECT_FALSE(
        app::FillConvexPolygon(d.area, repeats.data(), repeats.size(), Rgba{0, 0, 0, 255}, d.area.box));
    // The false result alone isn't enough: a fringe drawn around a shape without area would show
    // here.
    for (uint32_t p : d.pixels)
        EXPECT_EQ(p, kGrey);
}

TEST(RasterTest, ClipAndTranslucencyOverAnEmptyLayer) {
    // Starts fully transparent and not opaque, so the fill has to work out the alpha as well as
    // the colour.
    Canvas c(40, 40, 0, false);
    const std::vector<Point> square = {{0, 0}, {40, 0}, {40, 40}, {0, 40}};
    const PixelBox clip{10, 10, 20, 20};
    ASSERT_TRUE(app::FillConvexPolygon(c.area, square.data(), square.size(), Rgba{0, 0, 255, 128}, clip));
    EXPECT_EQ(c.At(5, 5), 0u) << "outside the clip";
    // Blue stays at 255 beside an alpha of 128: the layer holds straight colour. Premultiplied
    // storage would give a blue of 128.
    EXPECT_EQ(c.At(15, 15), 0x800000FFu) << "half a blue over nothing is half a blue";
    ASSERT_TRUE(app::FillConvexPolygon(c.area, square.data(), square.size(), Rgba{255, 0, 0, 128}, clip));
    // Alpha becomes 0.5 + 0.5 * 0.5 = 0.75, or about 192. Red contributes 0.5 of that and blue
    // 0.25, hence 255 * 2/3 = 170 and 255 / 3 = 85.
    const uint32_t twice = c.At(15, 15);
    EXPECT_NEAR(static_cast<int>(twice >> 24), 192, 1) << "two halves cover three quarters";
    EXPECT_NEAR(static_cast<int>((twice >> 16) & 0xFF), 170, 2) << "the later red weighs two thirds";
    EXPECT_NEAR(static_cast<int>(twice & 0xFF), 85, 2);
}

TEST(RasterTest, RoundedCoverageFadesOverAPixelAtTheOutline) {
    // The numbers are left, top, right, bottom, corner radius and outline width, where a width of
    // 0 means filled. The centre is therefore (30, 25).
    const app::RoundedShape filled{10, 10, 50, 40, 8, 0};
    const app::RoundedShape ring{10, 10, 50, 40, 8, 3};
    const app::RoundedShape hairline{10, 10, 50, 40, 0, 0.5f};
    struct Case {
        const char* where;
        const app::RoundedShape& shape;
        float x, y, cover;
    };
    // Cover is 0.5 on the outline and reaches 1 or 0 half a pixel to either side. The top left arc
    // is centred on (18, 18) with radius 8: (11, 11) is 9.9 away, so outside, and (14, 14) is 5.7
    // away, so well inside. The ring spans x = 10 to 13 at its left side.
    const Case cases[] = {
        {"centre", filled, 30, 25, 1},
        {"on the left edge", filled, 10, 25, 0.5f},
        {"half a pixel in", filled, 10.5f, 25, 1},
        {"half a pixel out", filled, 9.5f, 25, 0},
        {"past the rounded corner", filled, 11, 11, 0},
        {"in the corner's arc", filled, 14, 14, 1},
        {"ring centre", ring, 30, 25, 0},
        {"on the ring", ring, 11.5f, 25, 1},
        {"ring's inner edge", ring, 13, 25, 0.5f},
        {"hairline peaks at its width", hairline, 10.25f, 25, 0.5f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(app::Coverage(c.shape, c.x, c.y), c.cover, 0.02f) << c.where;
}

class RendererReuseTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        surface.reset(SDL_CreateRGBSurfaceWithFormat(0, 320, 200, 32, SDL_PIXELFORMAT_ARGB8888));
        // The software renderer writes into the surface's own memory, so the surface must outlive
        // it, and Draw can read the result straight from there.
        sdl = SDL_CreateSoftwareRenderer(surface.get());
        ASSERT_TRUE(sdl);
        renderer = std::make_unique<app::Renderer>(sdl, SDL_PIXELFORMAT_ARGB8888);
    }
    void TearDown() override {
        // Must go before the SDL renderer, which owns any textures made through it. The surface is
        // freed later, with the fixture.
        renderer.reset();
        SDL_DestroyRenderer(sdl);
    }
    std::vector<uint32_t> Draw(const engine::DrawList& list) {
        renderer->Draw(list);
        // SDL may queue drawing commands; without the flush the pixels could still show the state
        // before this draw.
        SDL_RenderFlush(sdl);
        const auto* p = static_cast<const uint32_t*>(surface->pixels);
        // Copies the picture, so later draws don't change it. Taking w * h values in one run
        // relies on rows without padding, which holds for 320 pixels of four bytes.
        return {p, p + surface->w * surface->h};
    }
    app::SurfacePtr surface;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<app::Renderer> renderer;
};

TEST_F(RendererReuseTest, ButtonsOfOneSizeShareTheirCornerPieces) {
    engine::DrawList list;
    list.width = 320;
    list.height = 200;
    for (int i = 0; i < 40; ++i) {
        engine::DrawCommand c;
        c.kind = engine::DrawCommand::Kind::Rect;
        // Eight columns and five rows, 38 apart, so the 34 by 30 buttons never overlap and the
        // last ends at (302, 184), inside the target.
        c.rect = {static_cast<float>(i % 8) * 38 + 2, static_cast<float>(i / 8) * 38 + 2, 34, 30};
        c.radius = 8;
        c.color = engine::Color::RGBA8(40, 90, 200);
        list.commands.push_back(c);
    }
    Draw(list);
    // Without sharing, 40 buttons would need 160 corner pieces.
    EXPECT_LE(renderer->cachedShapeTextures(), 4u) << "four corners, whatever the count";
}

TEST_F(RendererReuseTest, TheSame3DViewIsCopiedFromItsLayerAndAChangeRedrawsIt) {
    engine::DrawList list;
    list.width = 320;
    list.height = 200;
    engine::DrawCommand face;
    face.kind = engine::DrawCommand::Kind::Polygon;
    face.color = engine::Color::RGBA8(200, 60, 60);
    face.points = {{20, 20}, {200, 40}, {120, 180}};
    list.commands.push_back(face);
    engine::DrawCommand panel;
    panel.kind = engine::DrawCommand::Kind::Rect;
    panel.rect = {150, 100, 120, 60};
    panel.radius = 10;
    panel.color = engine::Color{1, 1, 1, 0.8f};
    list.commands.push_back(panel);

    const auto first = Draw(list);
    EXPECT_EQ(renderer->reusedLayers(), 0);
    EXPECT_EQ(Draw(list), first);
    // The count is for the latest draw, not a running total: it falls back to 0 once the view
    // changes.
    EXPECT_EQ(renderer->reusedLayers(), 1);

    // Moves one corner of the polygon and leaves the panel alone, so only a comparison of the
    // points themselves can notice the change.
    list.commands[0].points[1] = {240, 40};
    const auto moved = Draw(list);
    EXPECT_EQ(renderer->reusedLayers(), 0);
    EXPECT_NE(moved, first);
    // What a renderer without history draws.
    app::SurfacePtr fresh = app::RenderToSurface(list);
    ASSERT_TRUE(fresh);
    const auto* p = static_cast<const uint32_t*>(fresh->pixels);
    EXPECT_EQ(moved, std::vector<uint32_t>(p, p + fresh->w * fresh->h));
}

TEST_F(RendererReuseTest, AChanging3DViewIsFilledIntoTheTargetAndASettledOneIsKeptInItsLayer) {
    // Hands the renderer the surface behind its SDL renderer, which is what lets it fill a
    // changing view directly.
    renderer->SetTarget(surface.get());
    engine::DrawList list;
    list.width = 320;
    list.height = 200;
    list.clear = engine::Color::RGBA8(20, 30, 40);
    engine::DrawCommand face;
    face.kind = engine::DrawCommand::Kind::Polygon;
    face.color = engine::Color::RGBA8(200, 60, 60);
    face.points = {{20, 20}, {200, 40}, {120, 180}};
    list.commands.push_back(face);
    // This translucent face overlaps the first, and the panel overlaps both, so direct filling
    // must blend in the same order and to the same values as the layer does.
    face.color = engine::Color{0.2f, 0.8f, 0.3f, 0.6f};
    face.points = {{150, 10}, {300, 60}, {180, 150}};
    list.commands.push_back(face);
    engine::DrawCommand panel;
    panel.kind = engine::DrawCommand::Kind::Rect;
    panel.rect = {150, 100, 120, 60};
    panel.radius = 10;
    panel.color = engine::Color{1, 1, 1, 0.8f};
    list.commands.push_back(panel);
    engine::DrawList moved = list;
    moved.commands[0].points[1] = {240, 44};

    // What a renderer that draws every view through its layer shows.
    auto throughLayer = [](const engine::DrawList& l) {
        app::SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 320, 200, 32, SDL_PIXELFORMAT_ARGB8888));
        SDL_Renderer* sr = SDL_CreateSoftwareRenderer(s.get());
        {
            // Scoped so that it is destroyed before the SDL renderer it draws with. It gets no
            // target, so it can't fill directly.
            app::Renderer r(sr, SDL_PIXELFORMAT_ARGB8888);
            r.Draw(l);
            SDL_RenderFlush(sr);
        }
        SDL_DestroyRenderer(sr);
        const auto* p = static_cast<const uint32_t*>(s->pixels);
        return std::vector<uint32_t>(p, p + 320 * 200);
    };
    const auto expected = throughLayer(list), expectedMoved = throughLayer(moved);
    // If both views looked alike, the steps below couldn't tell a stale layer from a fresh one.
    ASSERT_NE(expected, expectedMoved);

    struct Step {
        const engine::DrawList* list;
        int direct, reused;
    };
    // Both counts at 0 mean that the view was drawn into its layer in that step. The order
    // matters, as each expectation depends on the view drawn before it and on what the layer
    // holds.
    const Step steps[] = {
        {&list, 1, 0},  {&moved, 1, 0},                // changing: straight into the target
        {&moved, 0, 0},                                // the same again: into its layer
        {&moved, 0, 1},                                // and copied from there on
        {&list, 1, 0},  {&list, 0, 0},  {&list, 0, 1}, // the layer now holds the first
        {&moved, 1, 0},                                // which leaves the second changing
    };
    int i = 0;
    for (const Step& step : steps) {
        // The pictures must match exactly whichever way the view took, so switching between the
        // ways can't show as a flicker.
        EXPECT_EQ(Draw(*step.list), step.list == &list ? expected : expectedMoved) << "step " << i;
        EXPECT_EQ(renderer->directLayers(), step.direct) << "step " << i;
        EXPECT_EQ(renderer->reusedLayers(), step.reused) << "step " << i;
        ++i;
    }
}

} // namespace
