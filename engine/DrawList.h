#pragma once
// What one frame shows, in screen pixels, back to front. The UI and the 3D view fill it; the
// window draws it (and a headless run can inspect it). Keeping it plain data lets the drawing
// be tested without a display.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Color.h"

namespace engine {

struct Rect {
    float x = 0, y = 0, w = 0, h = 0; // top-left origin, y down
    bool Contains(float px, float py) const { return px >= x && py >= y && px < x + w && py < y + h; }
    bool operator==(const Rect&) const = default;
};

struct DrawList;

enum class TextAlign { Left, Center, Right };

// A run of text in one style (texts with <color> or <b> tags).
struct TextSpan {
    std::string text;
    Color color;
    bool bold = false;
    bool italic = false;
    bool operator==(const TextSpan&) const = default;
};

struct DrawCommand {
    enum class Kind {
        Rect,    // filled rectangle, optionally rounded
        Text,    // text in a box
        Image,   // a sprite by resource path, tinted; fill < 1 cuts it from the left
        Polygon, // a flat-shaded convex polygon (3D faces, already projected)
        Clip,    // clip later commands to rect; an empty rect ends the clip
        Texture, // a picture drawn offscreen (a camera's target texture), scaled into rect, tinted
    };
    Kind kind = Kind::Rect;
    Rect rect;
    Color color;
    float radius = 0;    // Rect: corner radius
    float outline = 0;   // Rect: outline width, 0 = filled
    std::string text;    // Text: the text; Image: the sprite path
    float fontSize = 16; // Text
    bool bold = false;   // Text
    TextAlign align = TextAlign::Left;
    bool wrap = true;                         // Text: wrap within the box width
    float fill = 1;                           // Image
    std::vector<std::array<float, 2>> points; // Polygon, screen pixels
    // Text with styled runs: the runs in order; text then holds them joined without tags.
    std::vector<TextSpan> spans;
    // Texture: the picture, its run-wide id and its version (a new version: a new picture).
    std::shared_ptr<const DrawList> picture;
    uint64_t pictureId = 0;
    uint64_t pictureVersion = 0;
    bool operator==(const DrawCommand&) const = default;
};

struct DrawList {
    int width = 1280, height = 720;
    Color clear = Color::RGBA8(236, 239, 244);
    std::vector<DrawCommand> commands;
    void Clear() { commands.clear(); }
    // The same picture: a window need not draw a frame equal to the one it shows.
    bool operator==(const DrawList&) const = default;
};

} // namespace engine
