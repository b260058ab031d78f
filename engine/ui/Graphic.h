#pragma once
// What the UI draws: images (a sprite or a flat rounded rectangle), raw images and texts, and
// the groups that fade or switch off a subtree.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Color.h"
#include "engine/DrawList.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/RenderTexture.h"

namespace engine {

inline Color operator*(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

class Graphic : public Behaviour {
public:
    Color color;
    // Taps stop at a raycast target; a graphic that is not one lets them through.
    bool raycastTarget = true;

    // The colour it is drawn with, before group alpha: color tinted by its selectable's state.
    Color drawColor() const { return color * stateTint_; }
    void SetStateTint(Color c) { stateTint_ = c; }
    Color stateTint() const { return stateTint_; }

    // Appends its commands for the given screen rectangle; alpha from the canvas groups above.
    virtual void Draw(const Rect& screen, float alpha, float canvasScale, DrawList& out) const = 0;

private:
    Color stateTint_;
};

class Image : public Graphic {
public:
    enum class FillMethod { Horizontal, Vertical };

    Sprite sprite;        // empty: a flat rectangle in the colour
    float fillAmount = 1; // 0..1, cut from the fill origin
    FillMethod fillMethod = FillMethod::Horizontal;
    float cornerRadius = 6; // canvas units, for a flat rectangle

    void SetSprite(std::string_view path) { sprite = Resources::LoadSprite(path); }
    void SetFillAmount(float f) { fillAmount = f < 0 ? 0 : (f > 1 ? 1 : f); }

    void Draw(const Rect& screen, float alpha, float canvasScale, DrawList& out) const override;
};

// A picture drawn as it is, by resource path or from a render texture; no rounding, no fill.
class RawImage : public Graphic {
public:
    Sprite texture;
    // Set: shows a camera's offscreen picture in place of the sprite.
    std::shared_ptr<RenderTexture> renderTexture;
    void SetTexture(std::string_view path) { texture = Resources::LoadSprite(path); }
    void Draw(const Rect& screen, float alpha, float canvasScale, DrawList& out) const override;
};

class Text : public Graphic {
public:
    Text() { color = Color::RGBA8(50, 50, 50); }
    // Kept as given; <color=#RRGGBB>..</color> and <b>..</b> tags style runs of it.
    std::string text;
    float fontSize = 28; // canvas units
    bool bold = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    bool wrap = true;

    // The text with the tags taken out.
    std::string PlainText() const;
    // A rough measure for layout (the window measures with the real font when it draws).
    Vec2 PreferredSize(float maxWidth) const;

    void Draw(const Rect& screen, float alpha, float canvasScale, DrawList& out) const override;
};

// Parses <color=#RGB|#RGBA|#RRGGBB|#RRGGBBAA|name>, </color>, <b>, </b>, <i>, </i> (and ignores
// <size=..>..</size>). Anything that is not one of these tags stays text.
std::vector<TextSpan> ParseRichText(std::string_view text, Color base, bool bold);
std::string StripRichText(std::string_view text);

// Fades and switches off its subtree.
class CanvasGroup : public Behaviour {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

// Clips what its children draw, and where they take taps, to its rectangle.
class RectMask2D : public Behaviour {};

// A panel that, while open, lets taps reach only what is drawn from it upwards.
class Modal : public Behaviour {};

} // namespace engine
