#pragma once
// Widgets that take taps: the shared interactable state and colour tint, and the button, toggle,
// slider and long-press button.
#include <string>

#include "engine/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UIEvent.h"

namespace engine {

struct ColorBlock {
    Color normalColor = Color::RGBA8(255, 255, 255);
    Color highlightedColor = Color::RGBA8(245, 245, 245);
    Color pressedColor = Color::RGBA8(200, 200, 200);
    Color disabledColor = Color::RGBA8(200, 200, 200, 128);
    float colorMultiplier = 1;
};

class Selectable : public Behaviour, public UIPointerHandler {
public:
    enum class Transition { None, ColorTint };
    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    // The graphic the state colours tint (default: the graphic on the same object).
    Ref<Graphic> targetGraphic;

    // Interactable, active, and not switched off by a canvas group above.
    bool IsInteractable() const;
    bool pressed() const { return pressed_; }
    bool hovered() const { return hovered_; }
    // The tint for the current state.
    Color StateColor() const;
    Graphic* target() const;

    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;
    void OnPointerEnter() override { hovered_ = true; }
    void OnPointerExit() override { hovered_ = false; }
    void OnDisable() override;

private:
    bool pressed_ = false;
    bool hovered_ = false;
};

class Button : public Selectable {
public:
    UIEvent<> onClick;
    void OnPointerClick(const PointerEventData&) override;
    // What a tap does, for code that presses the button itself.
    void Press();
};

class Toggle;

// At most one toggle of the group is on (none only if allowSwitchOff).
class ToggleGroup : public Behaviour {
public:
    bool allowSwitchOff = false;
    void NotifyToggleOn(Toggle* t);
    void Register(Toggle* t);
    void Unregister(Toggle* t);
    bool AnyTogglesOn() const;

private:
    std::vector<Ref<Toggle>> toggles_;
};

class Toggle : public Selectable {
public:
    Ref<Graphic> graphic; // the check mark, shown while on
    UIEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    void SetGroup(ToggleGroup* g);
    ToggleGroup* group() const { return group_.get(); }

    void OnPointerClick(const PointerEventData&) override;
    void OnEnable() override { UpdateVisuals(); }
    void OnDestroy() override;

private:
    void Set(bool on, bool notify);
    void UpdateVisuals();
    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

class Slider : public Selectable {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
    Direction direction = Direction::LeftToRight;
    Ref<RectTransform> fillRect;   // stretched from the start to the value
    Ref<RectTransform> handleRect; // placed at the value
    UIEvent<float> onValueChanged;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    bool wholeNumbers() const { return whole_; }
    void SetRange(float min, float max);
    void SetWholeNumbers(bool on);
    float value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void SetNormalizedValue(float t) { SetValue(min_ + (max_ - min_) * t); }
    // The value at a screen point (along the slider's direction).
    float ValueAt(float x, float y) const;
    // The screen point that gives a value, for drivers that drag the handle.
    void PointFor(float v, float& x, float& y) const;

    bool WantsDrag() const override { return true; }
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEnable() override { UpdateVisuals(); }

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    float min_ = 0, max_ = 1, value_ = 0;
    bool whole_ = false;
};

// Tells a tap from a press held for holdSeconds (game time): a long press runs onLongPress as
// soon as the time is reached, while still held, and the release then runs nothing.
class LongPressButton : public Selectable {
public:
    double holdSeconds = 0.5;
    UIEvent<> onClick;
    UIEvent<> onLongPress;

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerClick(const PointerEventData&) override;
    void Update() override;
    void OnDisable() override;

private:
    LongPressTracker tracker_;
    bool releasedShort_ = false;
};

} // namespace engine
