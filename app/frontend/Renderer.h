#pragma once
// Draws an engine::DrawList with an SDL_Renderer in the game's flat style: anti-aliased rounded
// rectangles, polygons, text with SDL2_ttf that wraps and shrinks to fit its box, sprites found
// by engine::Resources (PNG) or their placeholder tiles, and clipping. The window and the
// offscreen rendering used by tests share this code, so a test sees what a player sees.
//
// Nothing is drawn as triangles, which SDL's software rasteriser pays by bounding box: a rounded
// rectangle is rectangle fills plus cached corner pieces (white, coverage in alpha, tinted when
// drawn), and each run of polygons (the 3D view) is filled by spans into one streaming texture,
// kept while the same polygons come again.
//
// Text sits centred vertically in its box (labels, buttons); the command's alignment places each
// line horizontally. An Image's fill keeps the left part of the sprite (fill 0.25: the left quarter).
#include <SDL.h>
#include <SDL_ttf.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/frontend/Raster.h"
#include "engine/DrawList.h"
#include "engine/Resources.h"

namespace app {

// Fonts by pixel size and weight, opened from the first font file found on the system.
class Fonts {
public:
    Fonts();
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // The font at this pixel size; null when no font file was found.
    TTF_Font* Get(int px, bool bold);
    bool available() const { return !regular_.empty(); }
    // Where the fonts are looked for, first match wins.
    static std::vector<std::filesystem::path> Candidates(bool bold);
    // Closes the least recently used fonts beyond the limit.
    void Trim(size_t keep);

private:
    struct Entry {
        TTF_Font* font = nullptr;
        uint64_t lastUse = 0;
    };
    std::filesystem::path regular_, bold_;
    std::unordered_map<int, Entry> open_; // key: px * 2 + bold
    uint64_t uses_ = 0;
    bool ttfStarted_ = false;
};

struct TextLine {
    std::string text;
    int width = 0;
};

struct TextLayout {
    int px = 0; // the font size used
    int lineHeight = 0;
    int width = 0, height = 0; // of the whole block
    bool fits = true;          // false: even the smallest size overflows, so the block is clipped
    std::vector<TextLine> lines;
};

// The smallest size text shrinks to; below it, text would no longer be read.
constexpr int kSmallestTextPx = 7;

// Breaks the text into lines (at '\n', and at spaces to keep within the width when wrap is on;
// a word wider than the box is broken between characters) and picks the largest size, at most
// fontSize, at which the block fits the box.
TextLayout LayoutText(Fonts& fonts, std::string_view text, float boxWidth, float boxHeight, float fontSize,
                      bool bold, bool wrap);

class Renderer {
public:
    // targetFormat: the pixel format drawn into, when known (a software renderer on a surface);
    // else the window's, else ARGB8888. Opaque layers use it, so copying them needs no conversion.
    explicit Renderer(SDL_Renderer* renderer, Uint32 targetFormat = SDL_PIXELFORMAT_UNKNOWN);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Clears to the list's colour and draws its commands back to front.
    void Draw(const engine::DrawList& list);
    // The surface the SDL renderer draws into, when it is a software one (its window's surface, or
    // the surface it was made for); null: unknown. A 3D view that changes from frame to frame is
    // then filled straight into it, which spares copying its layer over the whole screen.
    void SetTarget(SDL_Surface* surface) { target_ = surface; }

    Fonts& fonts() { return fonts_; }
    size_t cachedTextTextures() const { return text_.size(); }
    // Rendered text lines kept between frames; the least recently used go first.
    void SetTextCacheLimit(size_t entries) { textLimit_ = entries < 1 ? 1 : entries; }
    size_t cachedShapeTextures() const { return shapes_.size(); }
    // Polygon runs of the last frame drawn again from their texture, unchanged.
    int reusedLayers() const { return reusedLayers_; }
    // 3D views of the last frame filled straight into the target (0 or 1).
    int directLayers() const { return directLayers_; }
    // Offscreen pictures rasterised since the renderer was made (a picture shown again unchanged
    // is not counted).
    int picturesRasterised() const { return picturesRasterised_; }

private:
    struct TextTexture {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        uint64_t lastUse = 0;
    };
    struct CachedLayout {
        TextLayout layout;
        uint64_t lastUse = 0;
    };
    struct ImageEntry {
        SDL_Texture* texture = nullptr; // null: draw the placeholder (or nothing, for no sprite)
        int w = 0, h = 0;
        engine::Sprite sprite;
        uint64_t lastUse = 0;
    };

    void DrawRect(const engine::DrawCommand& c);
    void DrawText(const engine::DrawCommand& c);
    void DrawSpans(const engine::DrawCommand& c);
    void DrawTextIn(const engine::Rect& box, const std::string& text, float fontSize, bool bold,
                    engine::TextAlign align, bool wrap, engine::Color color);
    void DrawImage(const engine::DrawCommand& c);
    // A camera's offscreen picture, scaled into the command's rect; rasterised again only when
    // its version changes.
    void DrawPicture(const engine::DrawCommand& c);
    // The pixels that drawing can reach now: the output within the clip.
    PixelBox Visible() const;
    void DrawRounded(const engine::Rect& r, float radius, float outline, SDL_Color color);
    // A coverage piece of a rounded shape at (x, y): local is the shape relative to that corner.
    void DrawShapePiece(int corner, const RoundedShape& local, int x, int y, int w, int h, SDL_Color color);
    // Polygons [first, last) of the list, drawn as one layer.
    void DrawPolygons(const engine::DrawList& list, size_t first, size_t last, size_t layer);
    // The 3D view of signature sig, over the whole box, filled straight into the target; false
    // (nothing drawn) when the target cannot take it.
    bool FillTarget(const std::vector<float>& sig, PixelBox box);
    void SetClip(const engine::Rect& r);
    // Clips to r inside the current clip until RestoreClip; false (and no change) when nothing
    // would show.
    bool PushClip(const SDL_Rect& r);
    void RestoreClip();

    const TextLayout& Layout(const std::string& text, const engine::Rect& box, float fontSize, bool bold,
                             bool wrap);
    TextTexture* LineTexture(const std::string& line, int px, bool bold, engine::Color color);
    ImageEntry& Image(const std::string& path);
    // The picture's src part scaled to w x h, made on first use.
    SDL_Texture* Scaled(const std::string& path, ImageEntry& img, SDL_Rect src, int w, int h);
    void Evict();

    struct ShapeKey {
        std::array<int32_t, 8> v{};
        bool operator==(const ShapeKey&) const = default;
    };
    struct ShapeKeyHash {
        size_t operator()(const ShapeKey& k) const {
            uint64_t h = 1469598103934665603ull;
            for (int32_t x : k.v)
                h = (h ^ static_cast<uint32_t>(x)) * 1099511628211ull;
            return static_cast<size_t>(h);
        }
    };
    struct ShapeTexture {
        SDL_Texture* texture = nullptr;
        uint64_t lastUse = 0;
    };
    struct ScaledImage {
        SDL_Texture* texture = nullptr;
        uint64_t lastUse = 0;
    };
    struct PictureTexture {
        SDL_Texture* texture = nullptr;
        uint64_t version = 0;
        uint64_t lastUse = 0;
    };
    struct Layer {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        bool opaque = false;
        std::vector<float> signature; // what it holds; empty: nothing to reuse
    };

    SDL_Renderer* renderer_;
    Fonts fonts_;
    uint64_t frame_ = 0;
    bool hasClip_ = false;
    SDL_Rect clip_{};
    std::unordered_map<std::string, TextTexture> text_;
    std::unordered_map<std::string, CachedLayout> layouts_;
    std::unordered_map<std::string, ImageEntry> images_;
    size_t textLimit_ = 1024;
    size_t textBytes_ = 0;
    std::unordered_map<ShapeKey, ShapeTexture, ShapeKeyHash> shapes_;
    std::unordered_map<std::string, ScaledImage> scaled_;
    std::vector<Layer> layers_;
    std::unordered_map<uint64_t, PictureTexture> pictures_; // by picture id
    std::vector<float> signature_;                          // scratch
    SDL_Surface* target_ = nullptr;
    // What the 3D view filled straight into the target last held; the same again means the view
    // stopped changing, so it goes to its layer to be copied from there on.
    std::vector<float> directSignature_;
    Uint32 opaqueFormat_ = SDL_PIXELFORMAT_ARGB8888;
    bool drewSomething_ = false; // this frame, since the clear
    bool wholeLayer_ = false;    // the first layer covers the screen in place of the clear
    bool covered_ = false;       // and it did
    int outW_ = 1, outH_ = 1;
    int reusedLayers_ = 0;
    int directLayers_ = 0;
    int picturesRasterised_ = 0;
};

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Draws one list into a new surface of the list's size with SDL's software renderer: no window
// and no display are needed (it works with SDL_VIDEODRIVER=dummy). Null on failure, with a log line.
SurfacePtr RenderToSurface(const engine::DrawList& list);
// The same, written as a PNG file; on failure returns false and says why in error.
bool RenderToPng(const engine::DrawList& list, const std::filesystem::path& file,
                 std::string* error = nullptr);
bool SaveSurfacePng(SDL_Surface* surface, const std::filesystem::path& file, std::string* error = nullptr);

} // namespace app
