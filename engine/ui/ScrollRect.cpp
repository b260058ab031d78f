/*
 * Scrolls by moving the content's anchoredPosition while the viewport stays still. Positions are
 * measured as offset, how far the viewport's low edge lies beyond the content's, against hidden,
 * the length that doesn't fit. Drags and wheel turns go through ScrollBy, which moves, clamps and
 * then raises onValueChanged if the position differs; SetAxis instead computes the place for a
 * wanted position.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Layout.h"

namespace engine {
namespace {
float Lo(const CanvasRect& r, int axis) {
    return axis == 0 ? r.x : r.y;
}
float Len(const CanvasRect& r, int axis) {
    return axis == 0 ? r.w : r.h;
}
} // namespace

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.get()) return v;
    return GetComponent<RectTransform>();
}

bool ScrollRect::Bounds(CanvasRect& view, CanvasRect& cont) const {
    RectTransform* v = viewRect();
    RectTransform* c = content.get();
    if (!v || !c) return false;
    view = v->WorldRect();
    cont = c->WorldRect();
    return true;
}

float ScrollRect::Normalized(int axis) const {
    CanvasRect view, cont;
    if (!Bounds(view, cont)) return 0;
    float hidden = Len(cont, axis) - Len(view, axis);
    // With a view from 100 to 300 and content from -50 to 450, offset is 150 and hidden 300, which
    // gives 0.5.
    float offset = Lo(view, axis) - Lo(cont, axis);
    if (hidden <= 0.0001f) return offset > 0 ? 1.f : 0.f;
    return offset / hidden;
}

float ScrollRect::horizontalNormalizedPosition() const {
    return Normalized(0);
}
float ScrollRect::verticalNormalizedPosition() const {
    return Normalized(1);
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
    SetAxis(0, p.x);
    SetAxis(1, p.y);
}

void ScrollRect::MoveContent(Vec2 canvasDelta) {
    RectTransform* c = content.get();
    if (!c || (canvasDelta.x == 0 && canvasDelta.y == 0)) return;
    // Canvas units to the units of the content's parent.
    Vec2 scale{1, 1};
    if (GameObject* p = c->gameObject()->parent())
        if (auto* prt = RectTransform::Of(p)) {
            // WorldRect includes the ancestors' scales and size() doesn't, so the ratio is the
            // accumulated scale; under a scale of 2, a move of 10 canvas units adds 5 to
            // anchoredPosition.
            CanvasRect w = prt->WorldRect();
            Vec2 s = prt->size();
            if (s.x > 0 && w.w > 0) scale.x = w.w / s.x;
            if (s.y > 0 && w.h > 0) scale.y = w.h / s.y;
        }
    c->anchoredPosition.x += canvasDelta.x / scale.x;
    c->anchoredPosition.y += canvasDelta.y / scale.y;
}

void ScrollRect::SetAxis(int axis, float v) {
    // The content's size must be current before hidden is measured from it.
    if (RectTransform* c = content.get()) LayoutRebuilder::ForceRebuildLayoutImmediate(c);
    CanvasRect view, cont;
    // NaN would pass through the clamp below and end up in anchoredPosition.
    if (!Bounds(view, cont) || !std::isfinite(v)) return;
    Vec2 before = normalizedPosition();
    float hidden = std::max(0.f, Len(cont, axis) - Len(view, axis));
    float want = Lo(view, axis) - std::clamp(v, 0.f, 1.f) * hidden;
    Vec2 d;
    (axis == 0 ? d.x : d.y) = want - Lo(cont, axis);
    MoveContent(d);
    if (!(normalizedPosition() == before)) onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::Clamp() {
    CanvasRect view, cont;
    if (!Bounds(view, cont)) return;
    Vec2 d;
    for (int axis = 0; axis < 2; ++axis) {
        if (axis == 0 ? !horizontal : !vertical) continue;
        float hidden = Len(cont, axis) - Len(view, axis);
        float offset = Lo(view, axis) - Lo(cont, axis);
        float target = offset;
        // Content of 100 in a view of 300 makes hidden -200, and an offset of -200 lines up the
        // top edges.
        if (hidden <= 0)
            target = axis == 1 ? hidden : 0; // a short list sits at the top, a narrow row at the left
        else
            target = std::clamp(offset, 0.f, hidden);
        (axis == 0 ? d.x : d.y) = offset - target;
    }
    // Moving the content up or right lowers its offset by the same amount, hence offset - target.
    MoveContent(d);
}

void ScrollRect::ScrollBy(Vec2 delta) {
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
    Vec2 before = normalizedPosition();
    MoveContent(delta);
    Clamp();
    if (!(normalizedPosition() == before)) onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    RectTransform* rt = GetComponent<RectTransform>();
    Canvas* canvas = rt ? rt->canvas() : nullptr;
    float s = canvas ? canvas->scaleFactor() : 1;
    if (s <= 0) s = 1;
    // Pointer y grows downwards and canvas y upwards, so y changes sign.
    ScrollBy({e.deltaX / s, -e.deltaY / s});
}

void ScrollRect::OnScroll(const PointerEventData& e) {
    float d = e.wheel * scrollSensitivity;
    // Vertical wins when both axes are enabled. Wheel up moves the content down, which shows what
    // lies above.
    if (vertical)
        ScrollBy({0, -d});
    else
        ScrollBy({d, 0});
}

} // namespace engine
