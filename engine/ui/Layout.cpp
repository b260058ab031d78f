/*
 * Sizes and places UI children in rows, columns and grids. LayoutRebuilder walks the tree from the
 * top down: at each object it applies the size fitter, reads the resulting rectangle, lets the
 * layout group place the children, and then descends into them with the final size. Groups ask
 * PreferredSizeOf for the wishes of their children, and it calls back into nested groups, so
 * measuring recurses without moving anything. Only the fitter step and SetChildRect write to
 * rectangles.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIKinds.h"

namespace engine {
namespace {

template <class T> T* Enabled(const GameObject* o) {
    return FindUI<T>(o);
}

// The children a group lays out: active, with a rectangle, not opted out.
std::vector<GameObject*> LayoutChildren(const GameObject* self) {
    std::vector<GameObject*> out;
    for (const auto& c : self->children()) {
        if (!c->IsAlive() || !c->activeSelf() || !RectTransform::Of(c.get())) continue;
        if (auto* le = Enabled<LayoutElement>(c.get()); le && le->ignoreLayout) continue;
        out.push_back(c.get());
    }
    return out;
}

// The size a child has now, for the axes its group does not control.
Vec2 CurrentSize(const GameObject* child, Vec2 parentSize) {
    const RectTransform* rt = RectTransform::Of(child);
    if (!rt) return parentSize;
    CanvasRect r = rt->LocalRectIn(parentSize);
    return {r.w, r.h};
}

// Puts a child at (x, y) from the parent's top-left corner with the given size.
void SetChildRect(GameObject* child, float x, float yFromTop, float w, float h) {
    RectTransform* rt = RectTransform::Of(child);
    // With both anchors on the parent's top-left corner, sizeDelta is the size itself and y runs
    // negative downwards. The position is that of the pivot: a 100 by 40 child at (10, 20) with a
    // centred pivot gets (60, -40).
    rt->anchorMin = {0, 1};
    rt->anchorMax = {0, 1};
    rt->sizeDelta = {w, h};
    rt->anchoredPosition = {x + w * rt->pivot.x, -(yFromTop + h * (1 - rt->pivot.y))};
}

} // namespace

// The size an object would like, starting from its current one. A layout group decides before a
// text does, and a LayoutElement can override either; its negative fields count as unset.
Vec2 PreferredSizeOf(const GameObject* o, Vec2 currentSize) {
    Vec2 pref = currentSize;
    bool haveW = false, haveH = false;
    if (auto* g = Enabled<LayoutGroup>(o)) {
        pref = g->PreferredSize(o, currentSize);
        haveW = haveH = true;
    } else if (auto* t = Enabled<Text>(o)) {
        // The width is that of the unwrapped text, while the height is for the text wrapped at the
        // current width.
        pref = {t->PreferredSize(0).x, t->PreferredSize(currentSize.x).y};
        haveW = haveH = true;
    }
    if (auto* le = Enabled<LayoutElement>(o)) {
        if (le->preferredWidth >= 0)
            pref.x = le->preferredWidth;
        else if (!haveW && le->minWidth >= 0)
            pref.x = le->minWidth;
        if (le->preferredHeight >= 0)
            pref.y = le->preferredHeight;
        else if (!haveH && le->minHeight >= 0)
            pref.y = le->minHeight;
        // The minimum is a floor even under an explicit preference: preferred 20 with minimum 40
        // gives 40.
        if (le->minWidth >= 0) pref.x = std::max(pref.x, le->minWidth);
        if (le->minHeight >= 0) pref.y = std::max(pref.y, le->minHeight);
    }
    return pref;
}

// ---------------------------------------------------------------- horizontal / vertical

Vec2 HorizontalOrVerticalLayoutGroup::PreferredSize(const GameObject* self, Vec2 selfSize) const {
    float innerW = selfSize.x - padding.left - padding.right;
    float innerH = selfSize.y - padding.top - padding.bottom;
    float along = 0, across = 0;
    auto children = LayoutChildren(self);
    for (GameObject* c : children) {
        Vec2 cur = CurrentSize(c, selfSize);
        Vec2 given = cur;
        // A controlled child is measured at the cross size of the group, so that wrapped text
        // reports the height it needs at that width.
        if (vertical_ && childControlWidth) given.x = innerW;
        if (!vertical_ && childControlHeight) given.y = innerH;
        Vec2 p = PreferredSizeOf(c, given);
        float w = childControlWidth ? p.x : cur.x;
        float h = childControlHeight ? p.y : cur.y;
        along += vertical_ ? h : w;
        across = std::max(across, vertical_ ? w : h);
    }
    // There is one gap fewer than children: three rows of 50 with spacing 10 and padding 5 on both
    // ends come to 150 + 20 + 10 = 180.
    if (children.size() > 1) along += spacing * static_cast<float>(children.size() - 1);
    float padAlong = vertical_ ? padding.top + padding.bottom : padding.left + padding.right;
    float padAcross = vertical_ ? padding.left + padding.right : padding.top + padding.bottom;
    return vertical_ ? Vec2{across + padAcross, along + padAlong}
                     : Vec2{along + padAlong, across + padAcross};
}

// Works in two passes, with "along" the direction of the row or column and "across" the other one.
// The first pass finds the sizes and their total, which the second needs to share out or align the
// remaining space.
void HorizontalOrVerticalLayoutGroup::Place(GameObject* self, Vec2 size) const {
    auto children = LayoutChildren(self);
    if (children.empty()) return;
    float innerW = size.x - padding.left - padding.right;
    float innerH = size.y - padding.top - padding.bottom;
    float innerAlong = vertical_ ? innerH : innerW;
    float innerAcross = vertical_ ? innerW : innerH;
    bool controlAlong = vertical_ ? childControlHeight : childControlWidth;
    bool controlAcross = vertical_ ? childControlWidth : childControlHeight;
    bool expandAlong = vertical_ ? childForceExpandHeight : childForceExpandWidth;
    bool expandAcross = vertical_ ? childForceExpandWidth : childForceExpandHeight;

    struct Slot {
        float along, across;
    };
    std::vector<Slot> slots;
    float total = 0;
    for (GameObject* c : children) {
        Vec2 cur = CurrentSize(c, size);
        Vec2 given = cur;
        if (controlAcross) (vertical_ ? given.x : given.y) = innerAcross;
        Vec2 p = PreferredSizeOf(c, given);
        float curAlong = vertical_ ? cur.y : cur.x, curAcross = vertical_ ? cur.x : cur.y;
        float pAlong = vertical_ ? p.y : p.x, pAcross = vertical_ ? p.x : p.y;
        Slot s;
        s.along = controlAlong ? pAlong : curAlong;
        // A controlled child fills the cross axis when expanding, and otherwise gets its preferred
        // size but no more than fits. A child that is not controlled keeps its own size, even if
        // it sticks out.
        s.across = controlAcross ? (expandAcross ? innerAcross : std::min(pAcross, innerAcross)) : curAcross;
        slots.push_back(s);
        total += s.along;
    }
    total += spacing * static_cast<float>(children.size() - 1);
    // Negative when the children do not fit. Nothing shrinks then; the overflow follows the
    // alignment, so 40 too much with 0.5 starts at -20 and spills equally on both ends.
    float extra = innerAlong - total;
    float alignAlong = vertical_ ? AnchorY(childAlignment) : AnchorX(childAlignment);
    float alignAcross = vertical_ ? AnchorX(childAlignment) : AnchorY(childAlignment);
    // Three children of 80 without spacing in 300 leave 60, so each gets a share of 20. Once
    // shares are given out no space is left to align, and the row starts at 0.
    float share = expandAlong && extra > 0 ? extra / static_cast<float>(children.size()) : 0;
    float pos = share > 0 ? 0 : extra * alignAlong;
    for (size_t i = 0; i < children.size(); ++i) {
        Slot s = slots[i];
        float offsetInSlot = 0;
        // A controlled child grows by its share. Any other keeps its size and is aligned inside
        // the widened slot.
        if (share > 0) {
            if (controlAlong)
                s.along += share;
            else
                offsetInSlot = share * alignAlong;
        }
        float acrossPos = (innerAcross - s.across) * alignAcross;
        float a = pos + offsetInSlot;
        if (vertical_)
            SetChildRect(children[i], padding.left + acrossPos, padding.top + a, s.across, s.along);
        else
            SetChildRect(children[i], padding.left + a, padding.top + acrossPos, s.along, s.across);
        // For a controlled child s.along already includes the share, so adding it again would push
        // the later ones too far.
        pos += (controlAlong ? s.along : s.along + share) + spacing;
    }
}

// ---------------------------------------------------------------- grid

void GridLayoutGroup::GridShape(int count, float width, int& columns, int& rows) const {
    columns = 1;
    if (constraint == Constraint::FixedColumnCount) {
        columns = std::max(1, constraintCount);
    } else if (constraint == Constraint::FixedRowCount) {
        int r = std::max(1, constraintCount);
        // Rounds up so that the children fit in the given rows: 7 children in 3 rows need 3
        // columns.
        columns = std::max(1, (count + r - 1) / r);
    } else {
        // The last column needs no gap after it, so one spacing is added before dividing: an inner
        // width of 320 with cells of 100 and spacing 10 gives 330 / 110 = 3. The small 0.001 keeps
        // an exact fit from being rounded down to one column fewer.
        float inner = width - padding.left - padding.right;
        float step = cellSize.x + spacing.x;
        if (step > 0)
            columns = std::max(1, static_cast<int>(std::floor((inner + spacing.x + 0.001f) / step)));
    }
    rows = count == 0 ? 0 : (count + columns - 1) / columns;
}

Vec2 GridLayoutGroup::PreferredSize(const GameObject* self, Vec2 selfSize) const {
    int n = static_cast<int>(LayoutChildren(self).size());
    int cols = 0, rows = 0;
    GridShape(n, selfSize.x, cols, rows);
    // Unfilled columns take no width: two children in five fixed columns measure as two. A
    // flexible grid reports the width it was given, since its column count came from that width.
    int usedCols = std::min(cols, n);
    float w = constraint == Constraint::Flexible
                  ? selfSize.x
                  : padding.left + padding.right + static_cast<float>(usedCols) * cellSize.x +
                        static_cast<float>(std::max(0, usedCols - 1)) * spacing.x;
    float h = padding.top + padding.bottom + static_cast<float>(rows) * cellSize.y +
              static_cast<float>(std::max(0, rows - 1)) * spacing.y;
    return {w, h};
}

void GridLayoutGroup::Place(GameObject* self, Vec2 size) const {
    auto children = LayoutChildren(self);
    int n = static_cast<int>(children.size());
    if (n == 0) return;
    int cols = 0, rows = 0;
    GridShape(n, size.x, cols, rows);
    int usedCols = std::min(cols, n);
    float gridW = static_cast<float>(usedCols) * cellSize.x + static_cast<float>(usedCols - 1) * spacing.x;
    float gridH = static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y;
    float innerW = size.x - padding.left - padding.right;
    float innerH = size.y - padding.top - padding.bottom;
    // The grid is aligned as one block, so a last row that is not full still starts at the left
    // column.
    float x0 = padding.left + (innerW - gridW) * AnchorX(childAlignment);
    float y0 = padding.top + (innerH - gridH) * AnchorY(childAlignment);
    for (int i = 0; i < n; ++i) {
        // Cells fill row by row: with 3 columns, child 5 lands in column 2 of row 1, counting from
        // 0.
        int col = i % cols, row = i / cols;
        SetChildRect(children[static_cast<size_t>(i)],
                     x0 + static_cast<float>(col) * (cellSize.x + spacing.x),
                     y0 + static_cast<float>(row) * (cellSize.y + spacing.y), cellSize.x, cellSize.y);
    }
}

// ---------------------------------------------------------------- rebuild

void LayoutRebuilder::RebuildTree(GameObject* o, Vec2 parentSize) {
    // Inactive objects are skipped with their whole subtree, which keeps its old rectangles.
    if (!o->IsAlive() || !o->activeSelf()) return;
    RectTransform* rt = RectTransform::Of(o);
    Vec2 size = parentSize;
    if (rt) {
        if (auto* fit = Enabled<ContentSizeFitter>(o)) {
            bool fitW = fit->horizontalFit == ContentSizeFitter::FitMode::PreferredSize;
            bool fitH = fit->verticalFit == ContentSizeFitter::FitMode::PreferredSize;
            if (fitW || fitH) {
                CanvasRect cur = rt->LocalRectIn(parentSize);
                Vec2 pref = PreferredSizeOf(o, {cur.w, cur.h});
                if (fitW) rt->SetSizeWithCurrentAnchors(true, pref.x, parentSize);
                if (fitH) rt->SetSizeWithCurrentAnchors(false, pref.y, parentSize);
            }
        }
        // Read again, since the fitter may just have changed it.
        CanvasRect r = rt->LocalRectIn(parentSize);
        size = {r.w, r.h};
        // A root canvas is the screen, whatever its own fields say.
        if (!o->parent())
            if (auto* canvas = FindUI<Canvas>(o, false)) size = canvas->size();
        // The children must be placed before the recursion below, which reads their rectangles to
        // lay out the next level. An object without a rectangle skips this and passes its parent's
        // size on.
        if (auto* g = Enabled<LayoutGroup>(o)) g->Place(o, size);
    }
    for (size_t i = 0; i < o->children().size(); ++i)
        RebuildTree(o->children()[i].get(), size);
}

// Rebuilds this object and what is below it; the ancestors are not measured or placed again. The
// parent's size is looked up first because the object's own rectangle is resolved against it.
void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rt) {
    if (!rt || !rt->gameObject()) return;
    GameObject* o = rt->gameObject();
    Vec2 parentSize;
    if (GameObject* p = o->parent()) {
        if (auto* prt = RectTransform::Of(p)) parentSize = prt->size();
    } else if (auto* canvas = o->GetComponent<Canvas>()) {
        parentSize = canvas->size();
    }
    RebuildTree(o, parentSize);
}

} // namespace engine
