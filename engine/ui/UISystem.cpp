/*
 * Walks the canvases in draw order and hands each visited object to a visitor, so hit-testing and
 * drawing share one set of screen rectangles, fades and clips. The pointer entry points hit-test
 * first, then keep the chosen press and drag objects in press_ until the release, calling handlers
 * through weak references because a handler may destroy objects. Layout runs ahead of drawing and
 * is skipped when a recorded list of its inputs matches the one taken after the last settled
 * rebuild. Focus is a separate reference that routes typed text and keys and decides who draws a
 * caret.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIKinds.h"

namespace engine {
namespace {

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

// The comparisons are strict, so rectangles that only share an edge do not overlap: 0..10 and
// 10..20 give false.
bool Overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

template <class T> T* EnabledOn(const GameObject* o) {
    return FindUI<T>(o);
}

// One object as the walk sees it.
struct Node {
    // Passed by value down the walk: what a parent sets for alpha, raycasts and clip reaches its
    // descendants but never leaks to its siblings.
    GameObject* object = nullptr;
    Rect screen;
    float alpha = 1;
    bool raycasts = true;
    bool clipped = false;
    // Means something only while clipped is true; it is already the intersection of the enclosing
    // clips.
    Rect clip;
    float pxPerUnit = 1;
};

// Visits every active object of every canvas in draw order. The visitor has
// Enter(const Node&), PushClip(const Rect&) and PopClip(bool hadOuter, const Rect& outer).
template <class Visitor> class Walker {
public:
    explicit Walker(Visitor& v) : v_(v) {}

    // The root fills the whole canvas, so its own RectTransform is not consulted. The screen
    // mapping turns y over: with scale 2 and a screen 1000 high, canvas y 100 lands at 1000 - 200
    // = 800.
    void Canvas(const engine::Canvas* canvas, int screenH) {
        GameObject* root = canvas->gameObject();
        float s = canvas->scaleFactor();
        toScreen_ = Mapping{{s, -s}, {0, static_cast<float>(screenH)}};
        canvasScale_ = s;
        // One walker serves several canvases, so targets gathered from the previous one must go.
        clipTargets_.clear();
        Node n;
        Visit(root, Mapping{}, canvas->size(), n, true);
    }

private:
    // An inactive or dead object ends the descent here, which hides its whole subtree from hits
    // and drawing alike. A child without a RectTransform takes over its parent's mapping and size
    // unchanged.
    void Visit(GameObject* o, const Mapping& m, Vec2 size, Node n, bool isRoot) {
        if (!o->IsAlive() || !o->activeSelf()) return;
        Mapping mine = m;
        Vec2 mySize = size;
        if (!isRoot)
            if (const RectTransform* rt = RectTransform::Of(o)) {
                CanvasRect r = rt->LocalRectIn(size);
                Vec2 pv = rt->PivotIn(size);
                Vec2 sc = rt->localScale;
                // Scales about the pivot and not the corner. With the rectangle starting at 10,
                // the pivot at 60 and scale 2, the origin goes to 60 + 2 * (10 - 60) = -40, and
                // the local point 50 lands on 2 * 50 - 40 = 60, so the pivot stays put.
                mine = m.Then(Mapping{sc, pv + sc * (r.min() - pv)});
                mySize = {r.w, r.h};
            }
        // A negative scale swaps the two corners, hence the min and abs when the rectangle is
        // built from them.
        Vec2 a = mine.Apply({0, 0}), b = mine.Apply(mySize);
        n.screen = ToScreenRect(
            {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)}, toScreen_);
        n.object = o;
        // Takes the vertical scale alone, so an object stretched only sideways keeps its pixel
        // size for things such as the caret.
        n.pxPerUnit = canvasScale_ * std::abs(mine.scale.y);
        bool clips = false;
        for (const auto& beh : o->behaviours()) {
            if (!beh->enabled() || !beh->IsAlive()) continue;
            Behaviour* bp = beh.get();
            uint32_t kind = UIKindOf(bp);
            if (kind & ui_kind::kCanvasGroup) {
                auto* g = static_cast<CanvasGroup*>(bp);
                // Groups are applied before Enter, so a group affects its own object as well as
                // those below. A group of 0.5 under a parent at 0.5 gives 0.25, or 0.5 when it
                // ignores parent groups.
                n.alpha = g->ignoreParentGroups ? g->alpha : n.alpha * g->alpha;
                n.raycasts = g->ignoreParentGroups ? g->blocksRaycasts : n.raycasts && g->blocksRaycasts;
            }
            if (kind & ui_kind::kRectMask) clips = true;
            if (kind & ui_kind::kScrollRect)
                if (RectTransform* v = static_cast<ScrollRect*>(bp)->viewRect())
                    clipTargets_.push_back(v->gameObject());
        }
        // Searched after the behaviour loop, so a scroll view whose view rectangle is on its own
        // object clips too.
        if (!clips) clips = std::find(clipTargets_.begin(), clipTargets_.end(), o) != clipTargets_.end();
        // Enter comes before the object's own clip is applied: a mask cuts its children, while the
        // object itself is bound only by the clips around it.
        v_.Enter(n);
        bool hadOuter = n.clipped;
        Rect outer = n.clip;
        if (clips) {
            // A nested clip can only shrink the area; a child mask larger than its parent's does
            // not reveal more.
            n.clip = n.clipped ? Intersect(n.clip, n.screen) : n.screen;
            n.clipped = true;
            v_.PushClip(n.clip);
        }
        for (size_t i = 0; i < o->children().size(); ++i)
            Visit(o->children()[i].get(), mine, mySize, n, false);
        // The visitor gets the outer clip back as a value, so it needs no clip stack of its own.
        if (clips) v_.PopClip(hadOuter, outer);
    }

    Visitor& v_;
    Mapping toScreen_;
    float canvasScale_ = 1;
    // Raw pointers, used only for comparison and only during one canvas walk.
    std::vector<GameObject*> clipTargets_;
};

// The same visitor sees all the canvases, so its counters run on from one to the next and a later
// canvas ranks above an earlier one.
template <class Visitor> void WalkCanvases(const UISystem& ui, const Engine& e, Visitor& v) {
    Walker<Visitor> w(v);
    for (Canvas* c : ui.Canvases(e))
        w.Canvas(c, e.screenHeight());
}

// Finds the top object by letting later visits overwrite earlier ones: the last match in draw
// order is the one on top.
struct HitVisitor {
    float x, y;
    long order = 0;
    GameObject* top = nullptr;
    // Below any visited object, since order is raised before use and so starts at 1.
    long topOrder = -1;
    Modal* modal = nullptr;
    long modalOrder = -1;

    void Enter(const Node& n) {
        ++order;
        for (const auto& beh : n.object->behaviours()) {
            if (!beh->enabled() || !beh->IsAlive()) continue;
            uint32_t kind = UIKindOf(beh.get());
            if (kind & ui_kind::kModal) {
                modal = static_cast<Modal*>(beh.get());
                // A modal counts wherever the pointer is, without a rectangle test, because it
                // blocks what lies under it across the screen.
                modalOrder = order;
            } else if (kind & ui_kind::kGraphic) {
                auto* g = static_cast<Graphic*>(beh.get());
                if (!g->raycastTarget || !n.raycasts) continue;
                // Inside the object's rectangle is not enough: the part cut away by a mask or
                // viewport must not take the pointer.
                if (!n.screen.Contains(x, y) || (n.clipped && !n.clip.Contains(x, y))) continue;
                top = n.object;
                topOrder = order;
            }
        }
    }
    // Nothing to do: each node already carries its clip.
    void PushClip(const Rect&) {}
    void PopClip(bool, const Rect&) {}
};

struct DrawVisitor {
    DrawList& out;
    InputField* focused;
    // Stands in for the clip when an object has none, so that things off screen are skipped.
    Rect screen;

    void Enter(const Node& n) {
        const auto& behaviours = n.object->behaviours();
        // State tints first: a selectable's target is its own graphic or one below it.
        bool drawsSomething = false;
        for (const auto& beh : behaviours) {
            if (!beh->enabled() || !beh->IsAlive()) continue;
            uint32_t kind = UIKindOf(beh.get());
            if (kind & ui_kind::kGraphic) drawsSomething = true;
            if (kind & ui_kind::kSelectable) {
                auto* s = static_cast<Selectable*>(beh.get());
                // Done in a pass of its own so that a graphic listed before its selectable is
                // still drawn in this frame's colour. It also runs ahead of the early return
                // below, because the target may be on a child that is drawn later.
                if (Graphic* g = s->target()) g->SetStateTint(s->StateColor());
            }
        }
        // A focused field with no graphic of its own must still get past the return below to draw
        // its caret.
        bool caret = focused && focused->gameObject() == n.object;
        if (n.alpha <= 0 || (!drawsSomething && !caret)) return;
        Rect visible = n.clipped ? n.clip : screen;
        bool inView = Overlaps(n.screen, visible);
        for (const auto& beh : behaviours) {
            if (!beh->enabled() || !beh->IsAlive()) continue;
            if (UIKindOf(beh.get()) & ui_kind::kGraphic) {
                // Behaviours draw in list order, so the caret covers graphics listed before the
                // field and is covered by later ones on the same object.
                if (inView) static_cast<Graphic*>(beh.get())->Draw(n.screen, n.alpha, n.pxPerUnit, out);
            } else if (caret && beh.get() == focused) {
                Caret(n);
            }
        }
    }
    // Puts the caret after the text, within the text's rectangle when there is one and the field's
    // own otherwise.
    void Caret(const Node& n) {
        Text* t = focused->textComponent.get();
        RectTransform* rt = t ? RectTransform::Of(t->gameObject()) : nullptr;
        Rect r = rt ? rt->ScreenRect() : n.screen;
        float textW = t ? t->PreferredSize(0).x * n.pxPerUnit : 0;
        float h = (t ? t->fontSize : 28) * 1.2f * n.pxPerUnit;
        DrawCommand c;
        c.kind = DrawCommand::Kind::Rect;
        // Text too wide for the box holds the caret 2 pixels inside the right edge. With x 100 and
        // width 200, a text of 50 gives 151, while one of 250 gives min(351, 298) = 298.
        c.rect = {std::min(r.x + textW + 1, r.x + r.w - 2), r.y + (r.h - h) * 0.5f,
                  std::max(1.f, 2 * n.pxPerUnit), h};
        c.color = t ? t->color.WithAlpha(t->color.a * n.alpha) : Color::RGBA8(40, 40, 40);
        out.commands.push_back(c);
    }
    void PushClip(const Rect& r) {
        DrawCommand c;
        c.kind = DrawCommand::Kind::Clip;
        c.rect = r;
        out.commands.push_back(c);
    }
    // Restates the enclosing clip in full as a new command. With no outer clip the rectangle keeps
    // its default value.
    void PopClip(bool hadOuter, const Rect& outer) {
        DrawCommand c;
        c.kind = DrawCommand::Kind::Clip;
        if (hadOuter) c.rect = outer;
        out.commands.push_back(c);
    }
};

// Collects references first and calls afterwards, because a handler may destroy objects or change
// the behaviour list. Each one is checked again just before its call, so a handler disabled by an
// earlier one is skipped.
template <class F> void ForHandlers(GameObject* o, F&& fn) {
    if (!o || !o->IsAlive()) return;
    std::vector<Ref<Behaviour>> list;
    for (const auto& b : o->behaviours())
        if (dynamic_cast<UIPointerHandler*>(b.get())) list.emplace_back(b.get());
    for (auto& r : list)
        if (Behaviour* b = r.get(); b && b->isActiveAndEnabled()) fn(*dynamic_cast<UIPointerHandler*>(b));
}

enum class Want { Press, Drag, Scroll };

// Starts at the object itself and climbs, returning the nearest object with a willing handler, or
// null. The result is the object and not the handler, so callers ask the Wants methods again for
// each handler on it.
GameObject* HandlerUp(GameObject* from, Want want) {
    for (GameObject* o = from; o; o = o->parent())
        for (const auto& b : o->behaviours()) {
            // The cached kind rules out most behaviours before the costlier dynamic_cast.
            if (!b->enabled() || !b->IsAlive() || !(UIKindOf(b.get()) & ui_kind::kPointerHandler)) continue;
            if (auto* h = dynamic_cast<UIPointerHandler*>(b.get())) {
                bool w = want == Want::Press  ? h->WantsPress()
                         : want == Want::Drag ? h->WantsDrag()
                                              : h->WantsScroll();
                if (w) return o;
            }
        }
    return nullptr;
}

// Lists parents before children, so an outer scroll view is clamped before one nested in it. An
// object contributes at most its first enabled one.
void CollectScrolls(GameObject* o, std::vector<ScrollRect*>& out) {
    if (!o->IsAlive() || !o->activeSelf()) return;
    if (auto* s = FindUI<ScrollRect>(o)) out.push_back(s);
    for (const auto& c : o->children())
        CollectScrolls(c.get(), out);
}

// Everything the layouts read, in walk order: objects, their active flags and children, the
// rectangles and the fields of layout groups, elements, fitters, texts, scroll views and
// canvases. Equal to what it was after the last rebuild, a rebuild would change nothing.
class LayoutInputs {
public:
    // Clearing keeps the vector's capacity, so repeated checks of a still screen seldom allocate.
    explicit LayoutInputs(std::vector<uint64_t>& out) : v_(out) { v_.clear(); }

    void Canvas(engine::Canvas* c) {
        Put(c);
        Put(c->size());
        Object(c->gameObject());
    }
    // Records identity, not contents. Pointers prefer this overload to the bool one, which would
    // reduce them to 1 or 0.
    void Put(const void* p) { v_.push_back(reinterpret_cast<uintptr_t>(p)); }

private:
    void Put(uint64_t x) { v_.push_back(x); }
    void Put(bool b) { v_.push_back(b ? 1 : 0); }
    void Put(int i) { v_.push_back(static_cast<uint32_t>(i)); }
    void Put(float f) {
        uint32_t u = 0;
        // Compares bit patterns rather than values, so an unchanged NaN equals itself and does not
        // force a rebuild each time.
        std::memcpy(&u, &f, sizeof u);
        v_.push_back(u);
    }
    void Put(Vec2 p) {
        Put(p.x);
        Put(p.y);
    }

    void Object(GameObject* o) {
        Put(o);
        const bool shown = o->IsAlive() && o->activeSelf();
        Put(shown);
        // A hidden subtree leaves just its pointer and a 0, so edits inside it cause no rebuild
        // until it is shown.
        if (!shown) return;
        // The count keeps the flat list unambiguous: B and C as siblings read differently from C
        // inside B, though the visit order is the same.
        Put(static_cast<uint64_t>(o->children().size()));
        for (const auto& beh : o->behaviours()) {
            Behaviour* b = beh.get();
            const uint32_t kind = UIKindOf(b);
            // Other kinds are left out altogether, so changing them does not trigger a layout. A
            // new field that layouts read has to be recorded below, or edits to it would go
            // unnoticed.
            if (!(kind &
                  (ui_kind::kRectTransform | ui_kind::kCanvas | ui_kind::kText | ui_kind::kLayoutGroup |
                   ui_kind::kFitter | ui_kind::kLayoutElement | ui_kind::kScrollRect)))
                continue;
            Put(b);
            Put(b->enabled() && b->IsAlive());
            if (kind & ui_kind::kRectTransform) {
                auto* rt = static_cast<RectTransform*>(b);
                for (Vec2 f : {rt->anchorMin, rt->anchorMax, rt->pivot, rt->sizeDelta, rt->anchoredPosition,
                               rt->localScale})
                    Put(f);
            }
            if (kind & ui_kind::kCanvas) Put(static_cast<engine::Canvas*>(b)->size());
            if (kind & ui_kind::kText) {
                auto* t = static_cast<Text*>(b);
                // The hash takes one entry whatever the length of the text.
                Put(static_cast<uint64_t>(std::hash<std::string>{}(t->text)));
                Put(t->fontSize);
                Put(t->richText);
                Put(t->wrap);
            }
            if (kind & ui_kind::kLayoutGroup) {
                auto* g = static_cast<LayoutGroup*>(b);
                for (float f : {g->padding.left, g->padding.right, g->padding.top, g->padding.bottom})
                    Put(f);
                Put(static_cast<int>(g->childAlignment));
                if (auto* hv = dynamic_cast<HorizontalOrVerticalLayoutGroup*>(g)) {
                    // Rows and columns share the same fields, so this flag is what tells them
                    // apart.
                    Put(dynamic_cast<VerticalLayoutGroup*>(g) != nullptr);
                    Put(hv->spacing);
                    for (bool f : {hv->childControlWidth, hv->childControlHeight, hv->childForceExpandWidth,
                                   hv->childForceExpandHeight})
                        Put(f);
                } else if (auto* grid = dynamic_cast<GridLayoutGroup*>(g)) {
                    Put(grid->cellSize);
                    Put(grid->spacing);
                    Put(static_cast<int>(grid->constraint));
                    Put(grid->constraintCount);
                }
            }
            if (kind & ui_kind::kFitter) {
                auto* f = static_cast<ContentSizeFitter*>(b);
                Put(static_cast<int>(f->horizontalFit));
                Put(static_cast<int>(f->verticalFit));
            }
            if (kind & ui_kind::kLayoutElement) {
                auto* le = static_cast<LayoutElement*>(b);
                Put(le->ignoreLayout);
                for (float f : {le->minWidth, le->minHeight, le->preferredWidth, le->preferredHeight,
                                le->flexibleWidth, le->flexibleHeight})
                    Put(f);
            }
            if (kind & ui_kind::kScrollRect) {
                auto* sr = static_cast<ScrollRect*>(b);
                Put(sr->content.get());
                Put(sr->viewport.get());
                Put(sr->horizontal);
                Put(sr->vertical);
            }
        }
        for (const auto& c : o->children())
            Object(c.get());
    }

    std::vector<uint64_t>& v_;
};

} // namespace

UISystem& UISystem::Of(Engine& engine) {
    if (auto* ui = engine.GetSystem<UISystem>()) return *ui;
    return *engine.AddSystem(std::make_unique<UISystem>());
}

// Null when no UI has been added; unlike Of, it never creates one.
UISystem* UISystem::Find(const Engine& engine) {
    return engine.GetSystem<UISystem>();
}

// Looks for a canvas on root objects only, and skips inactive roots and disabled canvases.
std::vector<Canvas*> UISystem::Canvases(const Engine& e) const {
    std::vector<Canvas*> out;
    auto add = [&](const std::vector<std::unique_ptr<GameObject>>& roots) {
        for (const auto& r : roots)
            if (r->IsAlive() && r->activeSelf())
                if (auto* c = EnabledOn<Canvas>(r.get())) out.push_back(c);
    };
    add(const_cast<Engine&>(e).activeScene().roots());
    add(e.keptRoots());
    // Stability matters: canvases of equal order stay as collected, scene roots first and kept
    // roots after them. Scene orders 1 and 0 with a kept 1 give 0, scene 1, kept 1.
    std::stable_sort(out.begin(), out.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

void UISystem::RebuildLayouts(Engine& e) {
    const std::vector<Canvas*> canvases = Canvases(e);
    auto inputs = [&](std::vector<uint64_t>& out) {
        LayoutInputs in(out);
        // Recording the dragged object also makes its release count as a change, so the rebuild
        // that clamps the list runs even if nothing else moved.
        in.Put(press_.drag.get()); // a dragged list is kept where it is dragged, then clamped
        for (Canvas* c : canvases)
            in.Canvas(c);
    };
    inputs(scratch_);
    if (layoutsValid_ && scratch_ == layoutInputs_) {
        ++layoutsReused_;
        return;
    }
    for (Canvas* c : canvases) {
        GameObject* root = c->gameObject();
        LayoutRebuilder::RebuildTree(root, c->size());
        std::vector<ScrollRect*> scrolls;
        // Clamping follows the rebuild because it depends on the sizes just placed, and precedes
        // the second recording so that what it moves is included.
        CollectScrolls(root, scrolls);
        for (ScrollRect* s : scrolls)
            if (press_.drag.get() != s->gameObject()) s->Clamp();
    }
    ++layoutsBuilt_;
    // If a rebuild turns inputs A into B, the result is not yet trusted. The next call starts from
    // B and, if it ends at B, becomes valid; the one after that is skipped.
    inputs(layoutInputs_);
    // Only a rebuild that moved nothing is a resting state: one that moved something (a fitter
    // sized from children placed after it) may move more next time, as it did when every frame
    // rebuilt.
    layoutsValid_ = layoutInputs_ == scratch_;
}

UISystem::HitInfo UISystem::HitTest(const Engine& e, float x, float y) const {
    HitVisitor v{x, y};
    WalkCanvases(*this, e, v);
    HitInfo h;
    // An object drawn before the modal is reported as blocked. Equal orders mean a graphic on the
    // modal's own object, which can still be hit.
    h.modal = v.modal;
    if (v.top && v.modal && v.topOrder < v.modalOrder)
        h.blockedHit = v.top;
    else
        h.hit = v.top;
    // A blocked hit gets no handlers, yet taken() is true through the modal, so the press is
    // swallowed and does not fall through to the game.
    if (h.hit) {
        h.press = HandlerUp(h.hit, Want::Press);
        h.drag = HandlerUp(h.hit, Want::Drag);
        h.scroll = HandlerUp(h.hit, Want::Scroll);
    }
    return h;
}

Modal* UISystem::TopModal(const Engine& e) const {
    // The point is far outside any normal screen; only the modal found on the way is used.
    HitVisitor v{-1e9f, -1e9f};
    WalkCanvases(*this, e, v);
    return v.modal;
}

GameObject* UISystem::PressHandlerOf(GameObject* o) {
    return HandlerUp(o, Want::Press);
}

InputField* UISystem::focused() const {
    return dynamic_cast<InputField*>(focused_.get());
}

void UISystem::SetFocus(InputField* field) {
    InputField* old = focused();
    if (old == field) return;
    // Stored before the old field is told, so code run by its deactivation already sees the new
    // focus.
    focused_ = Ref<Behaviour>(field);
    if (old) old->DeactivateInputField();
}

// ---------------------------------------------------------------- pointer

bool UISystem::PointerDown(Engine& e, float x, float y) {
    HitInfo h = HitTest(e, x, y);
    // Comes before the taken test, so a press outside the UI also ends text entry. Pressing the
    // focused field itself keeps it.
    if (InputField* f = focused(); f && (!h.press || h.press != f->gameObject())) f->DeactivateInputField();
    if (!h.taken()) return false;
    press_ = Press{};
    // Active even when no object handles the press, so the moves and the release that follow stay
    // with the UI.
    press_.active = true;
    press_.press = Ref<GameObject>(h.press);
    press_.drag = Ref<GameObject>(h.drag);
    press_.data.x = press_.data.pressX = x;
    press_.data.y = press_.data.pressY = y;
    press_.data.pressTime = e.time().time;
    // Handlers get a copy, as one of them may change or reset press_ while it runs.
    PointerEventData d = press_.data;
    ForHandlers(h.press, [&](UIPointerHandler& hd) {
        if (hd.WantsPress()) hd.OnPointerDown(d);
    });
    return true;
}

bool UISystem::PointerMove(Engine& e, float x, float y) {
    if (!press_.active) {
        HitInfo h = HitTest(e, x, y);
        // Hover follows the object that would take a press, so moving between two children of one
        // button causes no exit and enter. It stays frozen while a press is active.
        if (hover_.get() != h.press) {
            ForHandlers(hover_.get(), [](UIPointerHandler& hd) { hd.OnPointerExit(); });
            hover_ = Ref<GameObject>(h.press);
            ForHandlers(h.press, [](UIPointerHandler& hd) { hd.OnPointerEnter(); });
        }
        return h.taken();
    }
    PointerEventData& d = press_.data;
    d.deltaX = x - d.x;
    d.deltaY = y - d.y;
    d.x = x;
    d.y = y;
    GameObject* drag = press_.drag.get();
    // Measured in a straight line from the press point, not from the last move: with the default
    // 10, an offset of 6 and 8 is exactly 10 and starts the drag.
    if (!press_.dragging && drag && std::hypot(x - d.pressX, y - d.pressY) >= dragThreshold) {
        press_.dragging = true;
        d.dragging = true;
        // A drag that another object takes ends the press without a click.
        if (GameObject* p = press_.press.get(); p && p != drag) {
            PointerEventData up = d;
            ForHandlers(p, [&](UIPointerHandler& hd) {
                if (hd.WantsPress()) hd.OnPointerUp(up);
            });
            // With the reference gone, the release does not send a second OnPointerUp. When press
            // and drag are the same object it is kept, and the dragging flag alone rules out the
            // click.
            press_.press.reset();
            press_.eligibleForClick = false;
        }
        PointerEventData begin = d;
        ForHandlers(drag, [&](UIPointerHandler& hd) {
            if (hd.WantsDrag()) hd.OnBeginDrag(begin);
        });
    }
    // Read again because OnBeginDrag may have destroyed the object or reset the press. The move
    // that starts a drag therefore sends both OnBeginDrag and OnDrag.
    if (press_.dragging && (drag = press_.drag.get())) {
        PointerEventData copy = d;
        ForHandlers(drag, [&](UIPointerHandler& hd) {
            if (hd.WantsDrag()) hd.OnDrag(copy);
        });
    }
    return true;
}

bool UISystem::PointerUp(Engine& e, float x, float y) {
    if (!press_.active) return false;
    Press p = press_;
    // Cleared before any handler runs, so handlers see no active press and a layout rebuild they
    // cause clamps the dragged list.
    press_ = Press{};
    p.data.deltaX = x - p.data.x;
    p.data.deltaY = y - p.data.y;
    p.data.x = x;
    p.data.y = y;
    GameObject* target = p.press.get();
    ForHandlers(target, [&](UIPointerHandler& hd) {
        if (hd.WantsPress()) hd.OnPointerUp(p.data);
    });
    if (target && p.eligibleForClick && !p.dragging && target->IsAlive()) {
        // Tests again at the release point, after OnPointerUp has run: sliding off the object, or
        // a modal now covering it, cancels the click.
        HitInfo h = HitTest(e, x, y);
        if (h.press == target)
            ForHandlers(target, [&](UIPointerHandler& hd) {
                if (hd.WantsPress()) hd.OnPointerClick(p.data);
            });
    }
    // Sent last, after the release, and skipped if the dragged object is gone.
    if (p.dragging)
        ForHandlers(p.drag.get(), [&](UIPointerHandler& hd) {
            if (hd.WantsDrag()) hd.OnEndDrag(p.data);
        });
    return true;
}

bool UISystem::Wheel(Engine& e, float x, float y, float notches) {
    HitInfo h = HitTest(e, x, y);
    // Uses fresh event data, so turning the wheel in the middle of a press leaves that press
    // alone.
    if (h.scroll) {
        PointerEventData d;
        d.x = x;
        d.y = y;
        d.wheel = notches;
        ForHandlers(h.scroll, [&](UIPointerHandler& hd) {
            if (hd.WantsScroll()) hd.OnScroll(d);
        });
    }
    return h.taken();
}

void UISystem::TextInput(const std::string& text) {
    // Holding the reference is not enough; the field must also report itself as focused.
    if (InputField* f = focused(); f && f->isFocused()) f->Type(text);
}

void UISystem::KeyDown(KeyCode key) {
    InputField* f = focused();
    if (!f || !f->isFocused()) return;
    if (key == KeyCode::Backspace)
        f->Backspace();
    else if (key == KeyCode::Return)
        f->DeactivateInputField();
}

void UISystem::OnSceneUnloading(Engine&) {
    // Dropped without callbacks: no release, end of drag or pointer exit is sent for the objects
    // going away.
    press_ = Press{};
    hover_.reset();
    focused_.reset();
}

void UISystem::OnDraw(Engine& e, DrawList& out) {
    // Must precede the walk, which reads the rectangles that layout places.
    RebuildLayouts(e);
    InputField* f = focused();
    DrawVisitor v{out, f && f->isFocused() ? f : nullptr,
                  Rect{0, 0, static_cast<float>(e.screenWidth()), static_cast<float>(e.screenHeight())}};
    WalkCanvases(*this, e, v);
}

} // namespace engine
