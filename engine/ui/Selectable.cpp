/*
 * Turns pointer events into the state and callbacks of buttons, toggles and sliders.
 * IsInteractable gates presses, clicks and drags, and is worked out afresh from the object's own
 * state and the canvas groups above it. Toggles and sliders funnel changes through Set, which
 * stores the value and updates the visuals before it notifies, so listeners see the new state. A
 * long-press button reports a hold from Update or OnPointerUp, and relies on the release arriving
 * before the click.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/ui/UIKinds.h"

namespace engine {
namespace {
double Now() {
    return Engine::HasCurrent() ? Engine::Current().time().time : 0;
}
float Saturate(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}
} // namespace

bool Selectable::IsInteractable() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    // A group's own flag counts even when it has ignoreParentGroups, which only stops the walk
    // from going higher.
    for (const GameObject* o = gameObject(); o; o = o->parent()) {
        if (auto* g = FindUI<CanvasGroup>(o)) {
            if (!g->interactable) return false;
            if (g->ignoreParentGroups) break;
        }
    }
    return true;
}

Graphic* Selectable::target() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return GetComponent<Graphic>();
}

Color Selectable::StateColor() const {
    if (transition == Transition::None) return Color{};
    Color c = !IsInteractable() ? colors.disabledColor
              : pressed_        ? colors.pressedColor
              : hovered_        ? colors.highlightedColor
                                : colors.normalColor;
    float m = colors.colorMultiplier;
    return {std::min(1.f, c.r * m), std::min(1.f, c.g * m), std::min(1.f, c.b * m), std::min(1.f, c.a * m)};
}

void Selectable::OnPointerDown(const PointerEventData&) {
    if (IsInteractable()) pressed_ = true;
}

void Selectable::OnPointerUp(const PointerEventData&) {
    pressed_ = false;
}

void Selectable::OnDisable() {
    // Cleared so that a control disabled in mid-press doesn't come back looking pressed or
    // hovered.
    pressed_ = false;
    hovered_ = false;
}

// ---------------------------------------------------------------- Button

void Button::OnPointerClick(const PointerEventData&) {
    Press();
}

void Button::Press() {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

// ---------------------------------------------------------------- Toggle

void ToggleGroup::Register(Toggle* t) {
    std::erase_if(toggles_, [](const Ref<Toggle>& r) { return !r; });
    for (auto& r : toggles_)
        if (r.get() == t) return;
    toggles_.emplace_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
    std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r || r.get() == t; });
}

void ToggleGroup::NotifyToggleOn(Toggle* on) {
    // Iterates over a copy because SetIsOn runs listeners, which may register or unregister
    // toggles and so change toggles_.
    auto list = toggles_;
    for (auto& r : list)
        if (Toggle* t = r.get(); t && t != on && t->isOn()) t->SetIsOn(false);
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const Ref<Toggle>& r) { return r && r->isOn(); });
}

void Toggle::SetGroup(ToggleGroup* g) {
    if (ToggleGroup* old = group_.get()) old->Unregister(this);
    group_ = Ref<ToggleGroup>(g);
    if (g) {
        g->Register(this);
        // A toggle that joins while on wins: the others that are on get switched off.
        if (isOn_) g->NotifyToggleOn(this);
    }
}

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}
void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::Set(bool on, bool notify) {
    if (isOn_ == on) return;
    ToggleGroup* g = group_.get();
    isOn_ = on;
    UpdateVisuals();
    // The group switches the others off with notification, even if this change is silent, and
    // their listeners may destroy this toggle. Hence self is tested before onValueChanged is
    // touched.
    Ref<Toggle> self(this);
    if (on && g) g->NotifyToggleOn(this);
    if (notify && self) onValueChanged.Invoke(on);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable()) return;
    ToggleGroup* g = group_.get();
    // Only clicks obey allowSwitchOff; SetIsOn(false) from code can still leave the group with
    // nothing on.
    if (isOn_ && g && !g->allowSwitchOff) return;
    SetIsOn(!isOn_);
}

void Toggle::UpdateVisuals() {
    if (Graphic* gr = graphic.get()) gr->SetEnabled(isOn_);
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = group_.get()) g->Unregister(this);
}

// ---------------------------------------------------------------- Slider

void Slider::SetRange(float min, float max) {
    min_ = min;
    // A reversed range collapses to min, which keeps the bounds valid for std::clamp: SetRange(10,
    // 5) gives 10 to 10.
    max_ = max < min ? min : max;
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool on) {
    whole_ = on;
    Set(value_, true);
}

float Slider::normalizedValue() const {
    if (max_ - min_ <= 0) return 0;
    return Saturate((value_ - min_) / (max_ - min_));
}

void Slider::Set(float v, bool notify) {
    // std::clamp lets NaN through, and NaN never equals value_, so it would be stored and sent to
    // listeners.
    if (!std::isfinite(v)) return;
    v = std::clamp(v, min_, max_);
    if (whole_) v = std::round(v);
    if (v == value_) {
        // An unchanged value can still need new visuals: 5 is halfway in 0 to 10 but a quarter of
        // the way after SetRange(0, 20).
        UpdateVisuals();
        return;
    }
    value_ = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

namespace {
bool Vertical(Slider::Direction d) {
    return d == Slider::Direction::BottomToTop || d == Slider::Direction::TopToBottom;
}
bool Reversed(Slider::Direction d) {
    return d == Slider::Direction::RightToLeft || d == Slider::Direction::TopToBottom;
}
} // namespace

float Slider::ValueAt(float x, float y) const {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return value_;
    Rect r = rt->ScreenRect();
    // Screen y grows downwards, hence the 1 - for vertical sliders. With a rectangle at x 100,
    // width 200, a pointer at 150 gives 0.25, or 0.75 when RightToLeft, which is 7.5 in a range of
    // 0 to 10.
    float t = Vertical(direction) ? (r.h > 0 ? 1 - (y - r.y) / r.h : 0) : (r.w > 0 ? (x - r.x) / r.w : 0);
    t = Saturate(t);
    if (Reversed(direction)) t = 1 - t;
    return min_ + (max_ - min_) * t;
}

void Slider::PointFor(float v, float& x, float& y) const {
    auto* rt = GetComponent<RectTransform>();
    Rect r = rt ? rt->ScreenRect() : Rect{};
    float t = max_ - min_ > 0 ? Saturate((v - min_) / (max_ - min_)) : 0;
    if (Reversed(direction)) t = 1 - t;
    if (Vertical(direction)) {
        x = r.x + r.w * 0.5f;
        y = r.y + r.h * (1 - t);
    } else {
        x = r.x + r.w * t;
        y = r.y + r.h * 0.5f;
    }
}

void Slider::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) SetValue(ValueAt(e.x, e.y));
}

void Slider::OnDrag(const PointerEventData& e) {
    if (IsInteractable()) SetValue(ValueAt(e.x, e.y));
}

void Slider::UpdateVisuals() {
    float t = normalizedValue();
    bool vertical = Vertical(direction);
    bool reversed = Reversed(direction);
    // The anchors alone size the fill: at t 0.25 it spans 0 to 0.25, or 0.75 to 1 when reversed.
    if (RectTransform* fill = fillRect.get()) {
        fill->anchorMin = {0, 0};
        fill->anchorMax = {1, 1};
        float& lo = vertical ? fill->anchorMin.y : fill->anchorMin.x;
        float& hi = vertical ? fill->anchorMax.y : fill->anchorMax.x;
        if (reversed)
            lo = 1 - t;
        else
            hi = t;
        fill->sizeDelta = {0, 0};
        fill->anchoredPosition = {0, 0};
    }
    // Both anchors meet at one point along the axis, so the handle's own sizeDelta sets its length
    // there.
    if (RectTransform* handle = handleRect.get()) {
        float at = reversed ? 1 - t : t;
        if (vertical) {
            handle->anchorMin = {0, at};
            handle->anchorMax = {1, at};
        } else {
            handle->anchorMin = {at, 0};
            handle->anchorMax = {at, 1};
        }
        handle->anchoredPosition = {0, 0};
    }
}

// ---------------------------------------------------------------- LongPressButton

void LongPressButton::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    // releasedShort_ carries the verdict from OnPointerUp to OnPointerClick; a new press drops any
    // left over.
    releasedShort_ = false;
    if (IsInteractable()) {
        tracker_.SetSeconds(holdSeconds);
        tracker_.Press(Now());
    }
}

void LongPressButton::Update() {
    if (tracker_.Poll(Now()) && IsInteractable()) onLongPress.Invoke();
}

void LongPressButton::OnPointerUp(const PointerEventData& e) {
    Selectable::OnPointerUp(e);
    if (!tracker_.pressed()) return;
    // Read before Release, to tell a hold that Update already reported from one that ended between
    // two frames.
    bool alreadyFired = tracker_.fired();
    bool wasLong = tracker_.Release(Now());
    if (!wasLong) {
        releasedShort_ = true;
    } else if (!alreadyFired && IsInteractable()) {
        // Held long enough, released before a frame could tell.
        onLongPress.Invoke();
    }
}

void LongPressButton::OnPointerClick(const PointerEventData&) {
    // After a long press releasedShort_ is still false, so the click that follows doesn't also run
    // onClick.
    if (!releasedShort_) return;
    releasedShort_ = false;
    if (IsInteractable()) onClick.Invoke();
}

void LongPressButton::OnDisable() {
    Selectable::OnDisable();
    // Drops the hold in progress, and the pending click with it, so neither carries over to the
    // next enabling.
    tracker_.Cancel();
    releasedShort_ = false;
}

} // namespace engine
