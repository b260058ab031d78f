#pragma once
// A scroll view: the content moves inside the viewport, which clips it. Dragging and the wheel
// move it, kept within its bounds. Normalized positions go from 0 (bottom / left) to 1 (top /
// right).
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class ScrollRect : public Behaviour, public UIPointerHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport; // empty: this object's own rectangle
    bool horizontal = false;
    bool vertical = true;
    float scrollSensitivity = 60; // canvas units per wheel notch
    UIEvent<Vec2> onValueChanged;

    Vec2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
    void SetNormalizedPosition(Vec2 p);
    float horizontalNormalizedPosition() const;
    float verticalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float v) { SetAxis(0, v); }
    void SetVerticalNormalizedPosition(float v) { SetAxis(1, v); }

    RectTransform* viewRect() const;
    // Moves the content by a distance in canvas units, kept within bounds.
    void ScrollBy(Vec2 delta);
    // Keeps the content within bounds (after its size changed).
    void Clamp();

    bool WantsPress() const override { return false; }
    bool WantsDrag() const override { return true; }
    bool WantsScroll() const override { return true; }
    void OnDrag(const PointerEventData& e) override;
    void OnScroll(const PointerEventData& e) override;

private:
    float Normalized(int axis) const;
    void SetAxis(int axis, float v);
    void MoveContent(Vec2 canvasDelta);
    bool Bounds(CanvasRect& view, CanvasRect& cont) const;
};

} // namespace engine
