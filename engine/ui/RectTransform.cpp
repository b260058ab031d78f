/*
 * Turns anchors, pivots and offsets into rectangles, and canvas units into screen pixels. Resolve
 * is the core: it starts from the root canvas's size and goes down to the object, composing one
 * Mapping per RectTransform; WorldRect, ScreenRect and size read its result. Nothing is cached, so
 * an answer reflects the fields and screen size at the moment of the call. Canvas supplies the
 * root size, the final scale and the y flip.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/UIKinds.h"
#include "engine/ui/UISystem.h"

namespace engine {

RectTransform* RectTransform::Of(const GameObject* o) {
    return FindUI<RectTransform>(o, false);
}

CanvasRect RectTransform::LocalRectIn(Vec2 parentSize) const {
    Vec2 amin = anchorMin * parentSize;
    Vec2 amax = anchorMax * parentSize;
    Vec2 sz = (amax - amin) + sizeDelta;
    // The pivot is the same fraction of the anchor span and of the rectangle. In a parent 400
    // wide, anchors 0 and 1, pivot 0.5 and sizeDelta -40 give width 360, pivot at 200 and left
    // edge at 20.
    Vec2 pivotAt = amin + (amax - amin) * pivot + anchoredPosition;
    Vec2 min = pivotAt - sz * pivot;
    return {min.x, min.y, sz.x, sz.y};
}

Vec2 RectTransform::PivotIn(Vec2 parentSize) const {
    Vec2 amin = anchorMin * parentSize;
    Vec2 amax = anchorMax * parentSize;
    return amin + (amax - amin) * pivot + anchoredPosition;
}

namespace {
// Walks from the root canvas down to o: o's mapping into canvas space and its size.
bool Resolve(const GameObject* o, Mapping& m, Vec2& size, Canvas** canvasOut) {
    std::vector<const GameObject*> chain;
    for (const GameObject* p = o; p; p = p->parent())
        chain.push_back(p);
    const GameObject* root = chain.back();
    Canvas* canvas = FindUI<Canvas>(root, false);
    if (canvasOut) *canvasOut = canvas;
    m = Mapping{};
    size = canvas ? canvas->size() : Vec2{};
    if (!canvas) {
        if (auto* rt = RectTransform::Of(root)) size = rt->sizeDelta;
    }
    // Starts below the root, whose size is already in size; the root's anchors and localScale play
    // no part.
    for (size_t i = chain.size() - 1; i-- > 0;) {
        const RectTransform* rt = RectTransform::Of(chain[i]);
        if (!rt) continue; // a plain object passes its parent's rectangle through
        CanvasRect r = rt->LocalRectIn(size);
        Vec2 pv = rt->PivotIn(size);
        Vec2 s = rt->localScale;
        // Scales about the pivot: a left edge at 20 with the pivot at 50 and scale 2 lands at -10.
        // The size passed down stays unscaled because the mapping carries the scale.
        Mapping inner{s, pv + s * (r.min() - pv)};
        m = m.Then(inner);
        size = {r.w, r.h};
    }
    return canvas != nullptr;
}
} // namespace

CanvasRect RectTransform::WorldRect() const {
    Mapping m;
    Vec2 sz;
    if (!gameObject()) return {};
    Resolve(gameObject(), m, sz, nullptr);
    // A negative localScale swaps the corners, hence the min and abs.
    Vec2 a = m.Apply({0, 0}), b = m.Apply(sz);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

Rect RectTransform::ScreenRect() const {
    if (!gameObject()) return {};
    Mapping m;
    Vec2 sz;
    Canvas* c = nullptr;
    Resolve(gameObject(), m, sz, &c);
    if (!c) return {};
    Vec2 a = m.Apply({0, 0}), b = m.Apply(sz);
    CanvasRect r{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    return ToScreenRect(r, c->ToScreen());
}

Vec2 RectTransform::size() const {
    if (!gameObject()) return {};
    Mapping m;
    Vec2 sz;
    Resolve(gameObject(), m, sz, nullptr);
    return sz;
}

Canvas* RectTransform::canvas() const {
    if (!gameObject()) return nullptr;
    const GameObject* o = gameObject();
    while (o->parent())
        o = o->parent();
    return FindUI<Canvas>(o, false);
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    // Unequal insets shift the centred pivot by half their difference: left 10 and right 30 in a
    // width of 100 give sizeDelta -40 and position -10, a rectangle from 10 to 70.
    sizeDelta = {-(left + right), -(bottom + top)};
    anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
}

void RectTransform::Place(Vec2 anchor, Vec2 pivotAt, Vec2 position, Vec2 sz) {
    anchorMin = anchor;
    anchorMax = anchor;
    pivot = pivotAt;
    anchoredPosition = position;
    sizeDelta = sz;
}

void RectTransform::SetSizeWithCurrentAnchors(bool horizontal, float sz, Vec2 parentSize) {
    // Solves LocalRectIn's size for sizeDelta: 200 wanted with anchors 0 to 1 in a parent of 1000
    // gives -800.
    if (horizontal)
        sizeDelta.x = sz - (anchorMax.x - anchorMin.x) * parentSize.x;
    else
        sizeDelta.y = sz - (anchorMax.y - anchorMin.y) * parentSize.y;
}

// ---------------------------------------------------------------- Canvas

void Canvas::Awake() {
    if (Engine::HasCurrent()) UISystem::Of(Engine::Current());
    auto* rt = GetComponent<RectTransform>();
    if (!rt) rt = gameObject()->AddComponent<RectTransform>();
    rt->Stretch();
}

float Canvas::ScaleFor(int screenW, int screenH) const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    // Blending logarithms lets a doubled width and a halved height cancel out at a match of 0.5. A
    // 3840 x 1080 screen against 1920 x 1080 has logs 1 and 0, so the scale is about 1.41.
    float logW = std::log2(static_cast<float>(screenW) / referenceResolution.x);
    float logH = std::log2(static_cast<float>(screenH) / referenceResolution.y);
    float m = std::clamp(matchWidthOrHeight, 0.f, 1.f);
    return std::exp2(logW + (logH - logW) * m);
}

float Canvas::scaleFactor() const {
    if (!Engine::HasCurrent()) return 1;
    const Engine& e = Engine::Current();
    return ScaleFor(e.screenWidth(), e.screenHeight());
}

Vec2 Canvas::size() const {
    if (!Engine::HasCurrent()) return referenceResolution;
    const Engine& e = Engine::Current();
    float s = ScaleFor(e.screenWidth(), e.screenHeight());
    return {static_cast<float>(e.screenWidth()) / s, static_cast<float>(e.screenHeight()) / s};
}

Mapping Canvas::ToScreen() const {
    float s = scaleFactor();
    float h =
        Engine::HasCurrent() ? static_cast<float>(Engine::Current().screenHeight()) : referenceResolution.y;
    // Canvas y points up and screen y down: y 0 maps to h, and the canvas's top edge to 0.
    return {{s, -s}, {0, h}};
}

Rect ToScreenRect(const CanvasRect& r, const Mapping& toScreen) {
    Vec2 a = toScreen.Apply(r.min()), b = toScreen.Apply(r.max());
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

} // namespace engine
