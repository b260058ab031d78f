/*
 * Turns a path into an object, works out a screen point on it, checks that point and queues input
 * events there. Tap, Press and Type share the route FindAny, CheckTap, CheckTapAt, while SetSlider
 * picks its own point and Scroll asks only whether the object is shown. An error returns before
 * any event is queued, so a failed action leaves the input untouched. The state kept between calls
 * is the open press, which Press records and Release uses up.
 */
#include "engine/ui/UIDriver.h"

#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UISystem.h"

namespace engine {
namespace {

// An object counts as inside itself, and a null object is inside nothing.
bool IsInside(const GameObject* o, const GameObject* ancestor) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

float GroupAlpha(const GameObject* o) {
    float alpha = 1;
    for (; o; o = o->parent())
        if (auto* g = o->GetComponent<CanvasGroup>(); g && g->enabled()) {
            alpha *= g->alpha;
            if (g->ignoreParentGroups) break;
        }
    return alpha;
}

std::string Quote(const GameObject* o) {
    return "'" + o->Path() + "'";
}

} // namespace

GameObject* UIDriver::FindAny(const std::string& path) const {
    size_t slash = path.find('/');
    GameObject* found = nullptr;
    if (slash == std::string::npos) {
        // A bare name matches at any depth, and the first object visited wins when several share
        // it.
        engine_.ForEachObject(
            [&](GameObject* o) {
                if (!found && o->name == path) found = o;
            },
            true);
        return found;
    }
    // A path has to start at a root: "Canvas/Panel/Button" looks for a root "Canvas" and then for
    // "Panel/Button" below it. If one root of that name lacks the rest, the search goes on to the
    // next, with the active scene before the kept roots.
    std::string first = path.substr(0, slash), rest = path.substr(slash + 1);
    auto search = [&](const std::vector<std::unique_ptr<GameObject>>& roots) {
        for (const auto& r : roots)
            if (!found && r->IsAlive() && r->name == first) found = r->Find(rest);
    };
    search(engine_.activeScene().roots());
    search(engine_.keptRoots());
    return found;
}

// Says nothing about masks, the screen edges or covering objects; CheckTapAt looks at those.
bool UIDriver::IsShown(const GameObject* o) {
    if (!o || !o->IsAlive() || !o->activeInHierarchy()) return false;
    auto* rt = RectTransform::Of(o);
    if (!rt || !rt->canvas() || !rt->canvas()->enabled()) return false;
    if (GroupAlpha(o) <= 0.001f) return false;
    Rect r = rt->ScreenRect();
    return r.w > 0 && r.h > 0;
}

// The specific causes are tested before the hit test, so that the error names the real reason and
// not merely that something else was hit.
std::string UIDriver::CheckTapAt(GameObject* o, float x, float y) const {
    if (!o || !o->IsAlive()) return "nothing to tap";
    if (!o->activeInHierarchy()) return Quote(o) + " is hidden (inactive)";
    auto* rt = RectTransform::Of(o);
    if (!rt || !rt->canvas()) return Quote(o) + " is not on a canvas";
    if (GroupAlpha(o) <= 0.001f) return Quote(o) + " is hidden (faded out)";
    // Starts at the parent, so a mask on the object itself is not asked. Coming before the screen
    // test, it reports a row scrolled far away as scrolled out, not as off the screen.
    for (const GameObject* p = o->parent(); p; p = p->parent())
        if (auto* mask = p->GetComponent<RectMask2D>(); mask && mask->enabled())
            if (auto* prt = RectTransform::Of(p); prt && !prt->ScreenRect().Contains(x, y))
                return Quote(o) + " is scrolled out of view of " + Quote(p);
    if (x < 0 || y < 0 || x >= static_cast<float>(engine_.screenWidth()) ||
        y >= static_cast<float>(engine_.screenHeight()))
        return Quote(o) + " is off the screen";
    UISystem& ui = UISystem::Of(engine_);
    UISystem::HitInfo h = ui.HitTest(engine_, x, y);
    GameObject* expected = UISystem::PressHandlerOf(o);
    bool underModal = h.modal && !IsInside(o, h.modal->gameObject());
    if (!h.hit) {
        if (h.modal) return Quote(o) + " is under the modal panel " + Quote(h.modal->gameObject());
        return Quote(o) + " takes no taps (no raycast target under its centre)";
    }
    // With a handler expected, the press must go to it or to a handler inside o, such as a small
    // button at the centre of a row. Without one, it is enough that the graphic hit belongs to o.
    bool reaches = expected ? (h.press == expected || (h.press && IsInside(h.press, o))) : IsInside(h.hit, o);
    if (!reaches) {
        if (underModal) return Quote(o) + " is under the modal panel " + Quote(h.modal->gameObject());
        return Quote(o) + " is covered by " + Quote(h.hit);
    }
    GameObject* taker = h.press;
    if (!taker) return Quote(o) + " takes no taps (nothing handles them)";
    // Handlers that are not a Selectable have no interactable state and pass.
    if (auto* s = taker->GetComponent<Selectable>(); s && !s->IsInteractable())
        return Quote(taker) + " is not interactable";
    return "";
}

std::string UIDriver::CheckTap(GameObject* o, float& x, float& y) const {
    if (!o || !o->IsAlive()) return "nothing to tap";
    // Brings the rectangles up to date first, so that the centre is right even if the layout
    // changed since the last rebuild.
    if (auto* ui = UISystem::Find(engine_)) ui->RebuildLayouts(engine_);
    if (auto* rt = RectTransform::Of(o)) {
        Rect r = rt->ScreenRect();
        // Reported only for an active object on a canvas; otherwise CheckTapAt gives the better
        // reason, hidden or not on a canvas.
        if (o->activeInHierarchy() && rt->canvas() && (r.w <= 0 || r.h <= 0))
            return Quote(o) + " has no size";
        x = r.x + r.w * 0.5f;
        y = r.y + r.h * 0.5f;
    }
    return CheckTapAt(o, x, y);
}

std::string UIDriver::Describe(const std::string& path, GameObject*& out) const {
    out = FindAny(path);
    if (!out) return "nothing at '" + path + "'";
    return "";
}

std::string UIDriver::TapObject(GameObject* o) {
    float x = 0, y = 0;
    if (std::string err = CheckTap(o, x, y); !err.empty()) return err;
    auto& in = InputSystem::Of(engine_);
    // Moves first, so that the pointer is already over the object when the press arrives.
    in.PointerMove(x, y);
    in.PointerDown(x, y);
    in.PointerUp(x, y);
    return "";
}

std::string UIDriver::Tap(const std::string& path) {
    GameObject* o = nullptr;
    if (std::string err = Describe(path, o); !err.empty()) return err;
    return TapObject(o);
}

std::string UIDriver::Press(const std::string& path) {
    GameObject* o = nullptr;
    if (std::string err = Describe(path, o); !err.empty()) return err;
    float x = 0, y = 0;
    if (std::string err = CheckTap(o, x, y); !err.empty()) return err;
    auto& in = InputSystem::Of(engine_);
    in.PointerMove(x, y);
    in.PointerDown(x, y);
    // Kept so that Release needs no lookup and no new check, even if the object has moved or gone
    // by then.
    pressX_ = x;
    pressY_ = y;
    pressing_ = true;
    return "";
}

std::string UIDriver::Release() {
    if (!pressing_) return "no press to release";
    // Cleared at once, so a second Release without a new Press returns the error.
    pressing_ = false;
    InputSystem::Of(engine_).PointerUp(pressX_, pressY_);
    return "";
}

std::string UIDriver::Type(const std::string& path, const std::string& text) {
    GameObject* o = nullptr;
    if (std::string err = Describe(path, o); !err.empty()) return err;
    auto* field = o->GetComponent<InputField>();
    if (!field) return "'" + path + "' is not an input field";
    float x = 0, y = 0;
    if (std::string err = CheckTap(o, x, y); !err.empty()) return err;
    auto& in = InputSystem::Of(engine_);
    in.PointerDown(x, y);
    in.PointerUp(x, y);
    // Empty text queues no text event, but the tap and the Return key still go out.
    if (!text.empty()) in.TextInput(text);
    in.KeyDown(KeyCode::Return);
    in.KeyUp(KeyCode::Return);
    return "";
}

std::string UIDriver::Key(const std::string& name) {
    KeyCode k = KeyFromName(name);
    if (k == KeyCode::None) return "unknown key '" + name + "'";
    auto& in = InputSystem::Of(engine_);
    in.KeyDown(k);
    in.KeyUp(k);
    return "";
}

std::string UIDriver::SetSlider(const std::string& path, float value) {
    GameObject* o = nullptr;
    if (std::string err = Describe(path, o); !err.empty()) return err;
    auto* slider = o->GetComponent<Slider>();
    if (!slider) return "'" + path + "' is not a slider";
    // PointFor needs current rectangles, and this path goes to CheckTapAt directly, without the
    // rebuild in CheckTap.
    if (auto* ui = UISystem::Find(engine_)) ui->RebuildLayouts(engine_);
    float x = 0, y = 0;
    slider->PointFor(value, x, y);
    // The far end of the bar is one pixel past its last column; stay inside it.
    if (auto* rt = RectTransform::Of(o)) {
        Rect r = rt->ScreenRect();
        // For a bar starting at x = 100 and 400 wide, the maximum lies at 500 and is pulled back
        // to 499.999. Both axes are limited, which covers vertical sliders too.
        x = std::min(x, r.x + r.w - 0.001f);
        y = std::min(y, r.y + r.h - 0.001f);
    }
    if (std::string err = CheckTapAt(o, x, y); !err.empty()) return err;
    auto& in = InputSystem::Of(engine_);
    in.PointerDown(x, y);
    in.PointerUp(x, y);
    return "";
}

std::string UIDriver::Scroll(const std::string& path, float notches) {
    GameObject* o = nullptr;
    if (std::string err = Describe(path, o); !err.empty()) return err;
    // Also guarantees the RectTransform that the next line uses.
    if (!IsShown(o)) return "'" + path + "' is hidden";
    Rect r = RectTransform::Of(o)->ScreenRect();
    InputSystem::Of(engine_).Wheel(r.x + r.w * 0.5f, r.y + r.h * 0.5f, notches);
    return "";
}

std::string UIDriver::TextOf(const GameObject* o) {
    if (!o) return "";
    if (auto* t = o->GetComponent<Text>()) return t->text;
    // Has to come before the search through the children, which could return the placeholder's
    // text instead of the field's value.
    if (auto* f = o->GetComponent<InputField>()) return f->text();
    if (auto* d = o->GetComponent<Dropdown>()) {
        int v = d->value();
        // An index outside the options, as with an empty list, gives an empty text.
        return v >= 0 && v < static_cast<int>(d->options().size()) ? d->options()[static_cast<size_t>(v)].text
                                                                   : "";
    }
    if (auto* t = o->GetComponentInChildren<Text>()) return t->text;
    return "";
}

} // namespace engine
