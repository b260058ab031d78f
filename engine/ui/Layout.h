#pragma once
// Layout groups place their active children (vertical, horizontal, grid); a content size fitter
// sizes its object to what its layout (or text) prefers. The UI rebuilds the layouts before it
// takes input and before it draws, when anything they read changed; LayoutRebuilder does it at
// once for one subtree.
#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
};

// Sizes a child asks of its layout group; negative means not set.
class LayoutElement : public Behaviour {
public:
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
};

class LayoutGroup : public Behaviour {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // The size this group needs for its children (before any expansion).
    virtual Vec2 PreferredSize(const GameObject* self, Vec2 selfSize) const = 0;
    // Places the children inside the given size of this object's rectangle.
    virtual void Place(GameObject* self, Vec2 size) const = 0;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

    Vec2 PreferredSize(const GameObject* self, Vec2 selfSize) const override;
    void Place(GameObject* self, Vec2 size) const override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    bool vertical_;
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

// Cells of one size, filled row by row from the upper left.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    Vec2 PreferredSize(const GameObject* self, Vec2 selfSize) const override;
    void Place(GameObject* self, Vec2 size) const override;
    // Columns and rows for a count of children in the given width.
    void GridShape(int count, float width, int& columns, int& rows) const;
};

class ContentSizeFitter : public Behaviour {
public:
    enum class FitMode { Unconstrained, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
};

// What an object prefers to be given its current size: a LayoutElement's sizes, else its
// group's, else its text's (wrapped at the current width), else the current size.
Vec2 PreferredSizeOf(const GameObject* o, Vec2 currentSize);

class LayoutRebuilder {
public:
    // Fits and places the subtree of rt now, from the current sizes of its parents.
    static void ForceRebuildLayoutImmediate(RectTransform* rt);
    // The UI sees the change itself when it next lays out.
    static void MarkLayoutForRebuild(RectTransform*) {}
    // Fits and places every object below (and including) o, given its parent's size.
    static void RebuildTree(GameObject* o, Vec2 parentSize);
};

} // namespace engine
