#pragma once
// The UI's rectangles. A RectTransform places its object's rectangle inside its parent's:
// anchors (fractions of the parent's rectangle), a pivot, a size delta and an anchored position,
// in canvas units with the origin at the bottom left and y up. The root object carries a Canvas
// that maps a 1920 x 1080 reference resolution onto the screen.
#include <cmath>

#include "engine/DrawList.h"
#include "engine/GameObject.h"

namespace engine {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator*(Vec2 o) const { return {x * o.x, y * o.y}; }
    constexpr bool operator==(const Vec2&) const = default;
};

// A rectangle in canvas units: min corner (bottom left) and size.
struct CanvasRect {
    float x = 0, y = 0, w = 0, h = 0;
    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + w, y + h}; }
    Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
};

// Maps a point of one space into another: out = offset + scale * in.
struct Mapping {
    Vec2 scale{1, 1};
    Vec2 offset{0, 0};
    Vec2 Apply(Vec2 p) const { return offset + scale * p; }
    Mapping Then(const Mapping& inner) const { // this after inner
        return {scale * inner.scale, offset + scale * inner.offset};
    }
};

class Canvas;

// Where content sits in a box: text in its rectangle, children in a layout group.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};
// 0, 0.5 or 1 across (left to right) and down (top to bottom).
inline float AnchorX(TextAnchor a) {
    return static_cast<float>(static_cast<int>(a) % 3) * 0.5f;
}
inline float AnchorY(TextAnchor a) {
    return static_cast<float>(static_cast<int>(a) / 3) * 0.5f;
}

class RectTransform : public Behaviour {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};
    Vec2 anchoredPosition{0, 0};
    Vec2 localScale{1, 1};
    float rotation = 0; // degrees about the view axis; kept for animation, not drawn

    // The rectangle of an object inside a parent rectangle of the given size, in the parent's
    // space (whose origin is the parent rectangle's min corner).
    CanvasRect LocalRectIn(Vec2 parentSize) const;
    // The pivot point in the parent's space.
    Vec2 PivotIn(Vec2 parentSize) const;

    // Fresh from the current fields up the hierarchy: the rectangle in canvas units and in
    // screen pixels (top-left origin).
    CanvasRect WorldRect() const;
    Rect ScreenRect() const;
    Vec2 size() const;
    // The canvas this object is drawn on (null when not under one).
    Canvas* canvas() const;

    // Shorthands for builders.
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0); // fill parent with insets
    void Place(Vec2 anchor, Vec2 pivotAt, Vec2 position, Vec2 size);                // fixed size at an anchor
    void SetSizeWithCurrentAnchors(bool horizontal, float size, Vec2 parentSize);

    static RectTransform* Of(const GameObject* o);
};

// The root of a UI tree. Scales the reference resolution to the screen, matching width and
// height half each (on a 16:9 screen the canvas is always 1920 x 1080 units).
class Canvas : public Behaviour {
public:
    Vec2 referenceResolution{1920, 1080};
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0; // higher is drawn later, on top

    void Awake() override;

    float ScaleFor(int screenW, int screenH) const;
    float scaleFactor() const;
    // The canvas size in canvas units.
    Vec2 size() const;
    // Canvas space to screen pixels.
    Mapping ToScreen() const;
};

// Canvas-space rectangle to screen pixels with the given canvas-to-screen mapping.
Rect ToScreenRect(const CanvasRect& r, const Mapping& toScreen);

} // namespace engine
