// Drawing a frame offscreen with the software renderer, as the window does.
#include "app/frontend/Renderer.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>

#include "engine/Log.h"

namespace {

namespace fs = std::filesystem;
using engine::Color;
using engine::DrawCommand;
using engine::DrawList;
using engine::Rect;

// Copies four bytes and unpacks them by the surface's format, so it needs a format of four bytes
// per pixel; other surfaces must be converted first. There is no bounds check: x and y must lie on
// the surface.
SDL_Color At(SDL_Surface* s, int x, int y) {
    SDL_Color c{};
    const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
    Uint32 v = 0;
    std::memcpy(&v, row + x * s->format->BytesPerPixel, sizeof v);
    SDL_GetRGBA(v, s->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

// Adds up the red, green and blue differences, giving 0 to 765. Alpha is left out, so a wrong
// alpha goes unnoticed here.
int Distance(SDL_Color a, Color b) {
    auto ch = [](float v) { return static_cast<int>(std::lround(v * 255)); };
    return std::abs(a.r - ch(b.r)) + std::abs(a.g - ch(b.g)) + std::abs(a.b - ch(b.b));
}

// The tolerance is for the sum of the channels: 12 allows 4 in each or 12 in a single one, and 0
// demands the exact colour.
bool Near(SDL_Color a, Color b, int tolerance = 12) {
    return Distance(a, b) <= tolerance;
}

// An outline of 0 gives a filled shape, any other value a ring of that width; a radius of 0 keeps
// the corners square.
DrawCommand RectCmd(Rect r, Color c, float radius = 0, float outline = 0) {
    DrawCommand d;
    d.kind = DrawCommand::Kind::Rect;
    d.rect = r;
    d.color = c;
    d.radius = radius;
    d.outline = outline;
    return d;
}

// Leaves bold and the spans at their defaults; tests that need them set them on the returned
// command.
DrawCommand TextCmd(Rect r, std::string text, Color c, float size, engine::TextAlign align,
                    bool wrap = true) {
    DrawCommand d;
    d.kind = DrawCommand::Kind::Text;
    d.rect = r;
    d.text = std::move(text);
    d.color = c;
    d.fontSize = size;
    d.align = align;
    d.wrap = wrap;
    return d;
}

// The path travels in the command's text field. The white colour leaves the image's own colours as
// they are, and fill is the share of the width to show, counted from the left.
DrawCommand ImageCmd(Rect r, std::string path, float fill = 1) {
    DrawCommand d;
    d.kind = DrawCommand::Kind::Image;
    d.rect = r;
    d.text = std::move(path);
    d.color = Color{1, 1, 1, 1};
    d.fill = fill;
    return d;
}

// Limits the commands that follow it in the list, until another clip command; an empty rectangle
// lifts the limit.
DrawCommand ClipCmd(Rect r) {
    DrawCommand d;
    d.kind = DrawCommand::Kind::Clip;
    d.rect = r;
    return d;
}

class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        std::random_device rd;
        // The random suffix keeps test processes that run at the same time out of each other's
        // files.
        dir_ = fs::temp_directory_path() / ("pcw-render-" + std::to_string(rd()));
        fs::create_directories(dir_);
        app::Fonts fonts;
        // A fatal failure in SetUp keeps the test body from running, so a machine without the font
        // reports this message instead of puzzling pixel counts.
        ASSERT_TRUE(fonts.available()) << "no DejaVu font: install fonts-dejavu-core";
    }
    void TearDown() override {
        std::error_code ec;
        // With an error code, a failed removal doesn't throw and so can't fail a test that has
        // passed.
        fs::remove_all(dir_, ec);
    }
    DrawList List(int w, int h) {
        DrawList l;
        l.width = w;
        l.height = h;
        l.clear = kClear;
        return l;
    }
    // Pixels of the colour (within tolerance) inside r, or outside it when outside is set.
    static int Count(SDL_Surface* s, Rect r, Color c, bool outside, int tolerance = 40) {
        int n = 0;
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x) {
                // Tests the pixel's centre, so a box with whole-number edges takes exactly its own
                // pixels: {50, 50, 120, 30} covers columns 50 to 169.
                bool in = r.Contains(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                // With outside false this counts where in is true, with outside true where in is
                // false.
                if (in != outside && Near(At(s, x, y), c, tolerance)) ++n;
            }
        return n;
    }

    // Counts each pixel that isn't exactly the clear colour, even the faintest edge of a glyph. It
    // only means ink if the list was cleared with kClear and holds nothing but the text.
    static int CountInk(SDL_Surface* s, Rect r, bool outside) {
        int n = 0;
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x) {
                bool in = r.Contains(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                if (in != outside && !Near(At(s, x, y), kClear, 0)) ++n;
            }
        return n;
    }

    static constexpr Color kClear = Color::RGBA8(236, 239, 244);
    fs::path dir_;
};

TEST_F(RendererTest, PanelButtonLabelAndPolygonReachThePng) {
    const Color panel = Color::RGBA8(255, 255, 255);
    const Color button = Color::RGBA8(40, 90, 200);
    const Color label = Color::RGBA8(255, 220, 0);
    const Color face = Color::RGBA8(40, 170, 80);
    const Rect buttonRect{60, 60, 200, 60};
    DrawList list = List(400, 300);
    list.commands.push_back(RectCmd({20, 20, 360, 260}, panel, 12));
    list.commands.push_back(RectCmd(buttonRect, button, 8));
    DrawCommand text = TextCmd(buttonRect, "Buy now", label, 24, engine::TextAlign::Center);
    text.bold = true;
    list.commands.push_back(text);
    DrawCommand poly;
    poly.kind = DrawCommand::Kind::Polygon;
    poly.color = face;
    // Lies on the panel but clear of the button, so each sample point below has one known colour.
    poly.points = {{300, 180}, {370, 260}, {280, 260}};
    list.commands.push_back(poly);

    const fs::path png = dir_ / "frame.png";
    std::string error;
    ASSERT_TRUE(app::RenderToPng(list, png, &error)) << error;
    app::SurfacePtr s(IMG_Load(png.string().c_str()));
    ASSERT_TRUE(s) << IMG_GetError();
    ASSERT_EQ(s->w, 400);
    ASSERT_EQ(s->h, 300);
    // The loader picks the surface format by the file, and that may be three bytes per pixel,
    // while At needs four.
    app::SurfacePtr img(SDL_ConvertSurfaceFormat(s.get(), SDL_PIXELFORMAT_ARGB8888, 0));

    SDL_Color first = At(img.get(), 0, 0);
    EXPECT_TRUE(Near(first, kClear, 3));
    EXPECT_TRUE(Near(At(img.get(), 40, 200), panel, 3));
    EXPECT_TRUE(Near(At(img.get(), 310, 240), face, 3));
    EXPECT_TRUE(Near(At(img.get(), 70, 65), button, 3)); // a button corner, off the label

    // The label is drawn inside the button, and its colour shows nowhere else.
    const Rect inner{buttonRect.x + 8, buttonRect.y + 8, buttonRect.w - 16, buttonRect.h - 16};
    int offButton = 0;
    for (int y = static_cast<int>(inner.y); y < inner.y + inner.h; ++y)
        for (int x = static_cast<int>(inner.x); x < inner.x + inner.w; ++x)
            if (!Near(At(img.get(), x, y), button, 20)) ++offButton;
    EXPECT_GT(offButton, 100);
    EXPECT_GT(Count(img.get(), buttonRect, label, false), 50);
    // A loose tolerance of 40 is still far from the panel, the button and the polygon, so only a
    // label that strays from its button can be counted here.
    EXPECT_EQ(Count(img.get(), buttonRect, label, true), 0);
}

// Everything but the text is the clear colour, so any other pixel is ink.
TEST_F(RendererTest, LongTextShrinksIntoItsBox) {
    const Color ink = Color::RGBA8(200, 30, 30);
    const Rect box{50, 50, 120, 30};
    DrawList list = List(300, 200);
    // Wrapping is off, so the text can't escape into a second line; a smaller size is the only way
    // into the 120 pixels.
    list.commands.push_back(
        TextCmd(box, "A label too long for its box", ink, 28, engine::TextAlign::Left, false));
    app::SurfacePtr s = app::RenderToSurface(list);
    ASSERT_TRUE(s);
    EXPECT_GT(CountInk(s.get(), box, false), 50);
    EXPECT_EQ(CountInk(s.get(), box, true), 0);
    // It shrank only as far as needed: the ink spans most of the box's width.
    int left = s->w, right = 0;
    // Finds the leftmost and rightmost ink. With none at all, left stays at the surface's width
    // and right at 0, and the difference turns negative and fails the check below.
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            if (!Near(At(s.get(), x, y), kClear, 0)) left = std::min(left, x), right = std::max(right, x);
    EXPECT_GT(right - left, 100);
}

TEST_F(RendererTest, TextThatCannotFitIsClippedToItsBox) {
    const Color ink = Color::RGBA8(20, 20, 160);
    const Rect box{40, 40, 60, 16};
    std::string wall;
    // 400 words can't fit into 60 by 16 pixels at a readable size, so shrinking alone won't do and
    // the box itself has to cut the text.
    for (int i = 0; i < 400; ++i)
        wall += "word ";
    DrawList list = List(200, 200);
    list.commands.push_back(TextCmd(box, wall, ink, 20, engine::TextAlign::Center));
    app::SurfacePtr s = app::RenderToSurface(list);
    ASSERT_TRUE(s);
    // Some ink must remain: dropping the whole text would also keep the outside clean.
    EXPECT_GT(CountInk(s.get(), box, false), 20);
    EXPECT_EQ(CountInk(s.get(), box, true), 0);
}

TEST_F(RendererTest, ImageFillKeepsTheLeftPart) {
    const fs::path file = dir_ / "red.png";
    app::SurfacePtr red(SDL_CreateRGBSurfaceWithFormat(0, 20, 20, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_FillRect(red.get(), nullptr, SDL_MapRGBA(red->format, 220, 0, 0, 255));
    ASSERT_EQ(IMG_SavePNG(red.get(), file.string().c_str()), 0);

    DrawList list = List(200, 100);
    // Half of 100 pixels from x = 10 puts the cut at x = 60. The samples at 55 and 65 sit on
    // either side of it, and 105 checks the far end of the box.
    list.commands.push_back(ImageCmd({10, 10, 100, 50}, file.string(), 0.5f));
    app::SurfacePtr s = app::RenderToSurface(list);
    ASSERT_TRUE(s);
    EXPECT_TRUE(Near(At(s.get(), 20, 35), Color::RGBA8(220, 0, 0), 3));
    EXPECT_TRUE(Near(At(s.get(), 55, 35), Color::RGBA8(220, 0, 0), 3));
    EXPECT_TRUE(Near(At(s.get(), 65, 35), kClear, 3));
    EXPECT_TRUE(Near(At(s.get(), 105, 35), kClear, 3));
}

TEST_F(RendererTest, MissingSpriteIsAPlaceholderTile) {
    const std::string path = "Sprites/NoSuchIcon";
    DrawList list = List(200, 100);
    // No such file is provided, so the renderer has to fall back to a tile whose colour comes from
    // the path.
    list.commands.push_back(ImageCmd({20, 20, 80, 60}, path));
    app::SurfacePtr s = app::RenderToSurface(list);
    ASSERT_TRUE(s);
    // Near a corner, off the label: the tile's colour from the path.
    EXPECT_TRUE(Near(At(s.get(), 32, 30), engine::PlaceholderColor(path), 6));
    EXPECT_TRUE(Near(At(s.get(), 150, 50), kClear, 3));
    // The label shows on the tile.
    int off = 0;
    // The window stays 10 pixels inside the tile, which spans (20, 20) to (100, 80), so neither
    // the background nor the tile's edge is mistaken for the label.
    for (int y = 30; y < 70; ++y)
        for (int x = 30; x < 90; ++x)
            if (!Near(At(s.get(), x, y), engine::PlaceholderColor(path), 20)) ++off;
    EXPECT_GT(off, 20);
}

TEST_F(RendererTest, ClipLimitsLaterCommandsUntilEnded) {
    const Color red = Color::RGBA8(220, 0, 0), blue = Color::RGBA8(0, 0, 220);
    DrawList list = List(100, 100);
    list.commands.push_back(ClipCmd({0, 0, 50, 50}));
    list.commands.push_back(RectCmd({0, 0, 100, 100}, red));
    // Ends the clip. Without it the blue rectangle at (80, 80) would be cut away entirely, as it
    // lies outside the first 50 by 50 pixels.
    list.commands.push_back(ClipCmd({}));
    list.commands.push_back(RectCmd({80, 80, 10, 10}, blue));
    app::SurfacePtr s = app::RenderToSurface(list);
    ASSERT_TRUE(s);
    EXPECT_TRUE(Near(At(s.get(), 25, 25), red, 3));
    // This point and the next are inside the red rectangle but beyond the clip, one to the right
    // and one below.
    EXPECT_TRUE(Near(At(s.get(), 75, 25), kClear, 3));
    EXPECT_TRUE(Near(At(s.get(), 25, 75), kClear, 3));
    EXPECT_TRUE(Near(At(s.get(), 85, 85), blue, 3));
}

TEST_F(RendererTest, OutlinesTranslucencyAndBadShapes) {
    const Color dark = Color::RGBA8(20, 20, 20);
    DrawList list = List(200, 100);
    // The 3 pixel outline covers x = 10 to 13 on the left, so the sample at 11 hits the ring and
    // the one at (40, 40) falls in the hollow.
    list.commands.push_back(RectCmd({10, 10, 60, 60}, dark, 6, 3));
    list.commands.push_back(RectCmd({100, 10, 60, 60}, Color{0, 0, 0, 0.5f}));
    // Shapes that mean nothing are skipped, not drawn as garbage.
    list.commands.push_back(RectCmd({NAN, 0, 50, 50}, dark));
    // A negative width, so there is nothing to fill.
    list.commands.push_back(RectCmd({0, 80, -40, 10}, dark));
    DrawCommand line;
    line.kind = DrawCommand::Kind::Polygon;
    line.color = dark;
    // All three points have y = 90, so the shape has no area; row 90 is scanned below for any
    // trace of it.
    line.points = {{0, 90}, {200, 90}, {100, 90}};
    list.commands.push_back(line);
    DrawCommand huge;
    huge.kind = DrawCommand::Kind::Polygon;
    huge.color = dark;
    // Coordinates this large, or infinite, don't fit an int, and converting them would be
    // undefined behaviour; the shape has to be rejected before that.
    huge.points = {{1e30f, 1e30f}, {INFINITY, 0}, {0, 0}};
    list.commands.push_back(huge);
    app::SurfacePtr s = app::RenderToSurface(list);
    ASSERT_TRUE(s);
    EXPECT_TRUE(Near(At(s.get(), 40, 40), kClear, 3)); // hollow
    EXPECT_TRUE(Near(At(s.get(), 11, 40), dark, 6));   // the ring
    SDL_Color half = At(s.get(), 130, 40);
    // Black at half opacity over the clear colour's red of 236 leaves 236 / 2 = 118.
    EXPECT_NEAR(half.r, 118, 4);
    for (int x = 0; x < 200; x += 7)
        EXPECT_TRUE(Near(At(s.get(), x, 90), kClear, 3)) << x;
}

// Layouts are checked against the font's own measures.
struct LayoutCase {
    const char* name;
    std::string text;
    float w, h, size;
    bool wrap;
    // A range instead of an exact count, because where the lines break depends on the font's
    // measures.
    int minLines, maxLines;
    // Whether the layout must choose a size below the requested one; if not, it must keep that
    // size exactly.
    bool shrinks;
    // False when the text is too much even at the size the layout ends up with. Its size limits
    // are still checked then, but not its extent or its words.
    bool fits;
};

// Builds on RendererTest for its SetUp, which stops each case early when the font is missing.
class TextLayoutTest : public RendererTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(TextLayoutTest, LinesStayInTheBox) {
    const LayoutCase& c = GetParam();
    app::Fonts fonts;
    app::TextLayout l = app::LayoutText(fonts, c.text, c.w, c.h, c.size, false, c.wrap);
    EXPECT_GE(static_cast<int>(l.lines.size()), c.minLines);
    EXPECT_LE(static_cast<int>(l.lines.size()), c.maxLines);
    EXPECT_EQ(l.fits, c.fits);
    if (c.shrinks)
        EXPECT_LT(l.px, static_cast<int>(c.size));
    else
        EXPECT_EQ(l.px, static_cast<int>(c.size));
    // Holds for the text that doesn't fit as well: shrinking stops at this size and the rest is
    // cut.
    EXPECT_GE(l.px, app::kSmallestTextPx);
    if (c.fits) {
        EXPECT_LE(l.height, static_cast<int>(c.h));
        for (const auto& line : l.lines)
            EXPECT_LE(line.width, static_cast<int>(c.w)) << line.text;
        // Nothing is lost: the words come back in order.
        std::string joined;
        // Lines are joined without a separator, and spaces are removed from both sides, since a
        // break may swallow the space it falls on. Line feeds are removed only from the expected
        // text, so one left inside a line fails the comparison.
        for (const auto& line : l.lines)
            joined += line.text;
        std::string expected = c.text;
        std::erase(expected, ' ');
        std::erase(expected, '\n');
        std::erase(joined, ' ');
        EXPECT_EQ(joined, expected);
    }
}

// Each word is followed by a space, the last one too, so Words(2000) is 10000 characters with a
// possible break after each word.
std::string Words(int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s += "word ";
    return s;
}

// The less obvious cases: a single word wider than the box is broken inside the word, line feeds
// still split the text when wrapping is off, and wrapped text shrinks when its lines are too tall
// together. The last case shrinks and still doesn't fit. The names become parts of test names, so
// they hold only letters.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextLayoutTest,
    ::testing::Values(LayoutCase{"Short", "Buy", 200, 40, 20, true, 1, 1, false, true},
                      LayoutCase{"Wraps", "The quick brown fox jumps over the lazy dog", 120, 200, 16, true,
                                 3, 6, false, true},
                      LayoutCase{"NoWrapShrinks", "The quick brown fox jumps over the lazy dog", 250, 30, 16,
                                 false, 1, 1, true, true},
                      LayoutCase{"LongWordBreaks", "Supercalifragilisticexpialidocious", 60, 200, 16, true, 3,
                                 12, false, true},
                      LayoutCase{"Newlines", "Line one\nLine two", 300, 100, 16, false, 2, 2, false, true},
                      LayoutCase{"WrapShrinksToFitHeight", "The quick brown fox jumps over the lazy dog", 100,
                                 40, 18, true, 2, 5, true, true},
                      LayoutCase{"TooMuchIsCut", Words(2000), 100, 50, 16, true, 1, 12, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RendererTest, TextCacheKeepsToItsLimit) {
    app::SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 200, 100, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_Renderer* sr = SDL_CreateSoftwareRenderer(surface.get());
    ASSERT_TRUE(sr) << SDL_GetError();
    {
        // Scoped so that the renderer and its cached textures are gone before the SDL renderer is
        // destroyed.
        app::Renderer r(sr);
        r.SetTextCacheLimit(4);
        DrawList list = List(200, 100);
        // Ten different texts against a limit of 4. They are drawn in the clear colour, as only
        // the number of textures matters here.
        for (int i = 0; i < 10; ++i)
            list.commands.push_back(TextCmd({0, static_cast<float>(i * 10), 200, 10},
                                            "Row " + std::to_string(i), kClear, 9, engine::TextAlign::Left));
        // What one frame shows stays, whatever the limit.
        r.Draw(list);
        // All ten are in use by this frame, so none may be dropped yet; the limit applies to texts
        // that the current frame doesn't show.
        EXPECT_EQ(r.cachedTextTextures(), 10u);
        for (int frame = 0; frame < 20; ++frame) {
            // Replaces the whole list with one new text per frame. Without eviction the cache
            // would grow from 10 to 30; instead it must be down to 4 after the first of these
            // frames.
            list.commands = {TextCmd({0, 0, 200, 20}, "Frame " + std::to_string(frame), kClear, 12,
                                     engine::TextAlign::Left)};
            r.Draw(list);
            EXPECT_LE(r.cachedTextTextures(), 4u);
        }
    }
    SDL_DestroyRenderer(sr);
}

} // namespace

namespace {

TEST_F(RendererTest, StyledTextDrawsEachRunInItsOwnColour) {
    const Color red = Color::RGBA8(220, 20, 20), blue = Color::RGBA8(20, 40, 220);
    const Rect box{20, 20, 360, 60};
    DrawList list = List(400, 100);
    DrawCommand text = TextCmd(box, "REDREDRED BLUEBLUE", Color::RGBA8(0, 0, 0), 32, engine::TextAlign::Left);
    // Joined together, the spans spell the command's text. The command's own black must give way
    // to the colour of each span.
    text.spans = {{"REDREDRED", red, true}, {" BLUEBLUE", blue, false}};
    list.commands.push_back(text);
    app::SurfacePtr s = app::RenderToSurface(list);
    ASSERT_TRUE(s);
    // The edges start at the far ends, so if one colour were missing the order check would pass by
    // itself; the two counts below rule that out.
    int reds = 0, blues = 0, redRight = 0, blueLeft = s->w;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            SDL_Color p = At(s.get(), x, y);
            // The comma keeps both actions under the one condition, so only red pixels move
            // redRight.
            if (Near(p, red, 40)) ++reds, redRight = std::max(redRight, x);
            if (Near(p, blue, 40)) ++blues, blueLeft = std::min(blueLeft, x);
        }
    EXPECT_GT(reds, 50);
    EXPECT_GT(blues, 50);
    EXPECT_LT(redRight, blueLeft) << "the runs follow each other on the line";
}

} // namespace
