/*
 * Turns pointer presses into taps or long presses. Pointer down starts a timed wait; if it runs
 * out first, LongClick fires at once and onUpSkip makes the release do nothing, otherwise the
 * release decides by the time held.
 */
#include "shell/AdvancedButton.h"

#include "engine/Engine.h"
#include "shell/TutorialController.h"

namespace pcw {

void AdvancedButton::Start() {
    _button = engine::Ref<engine::Button>(GetComponent<engine::Button>());
}

bool AdvancedButton::IsInteractable() {
    if (!_button) _button = engine::Ref<engine::Button>(GetComponent<engine::Button>());
    // Without a button nothing can switch it off.
    engine::Button* button = _button.get();
    return !button || button->IsInteractable();
}

void AdvancedButton::Click() {
    if (IsInteractable()) onClick.Invoke();
}

void AdvancedButton::LongClick() {
    if (!IsInteractable()) return;
    if (TutorialController::isPlaying()) {
        Click();
        return;
    }
    onLongClick.Invoke();
}

engine::Routine AdvancedButton::WaitForLongPress(double seconds) {
    co_await engine::WaitSeconds(seconds);
    // Cleared before LongClick, so a listener that disables this object does not make CancelWait
    // stop the routine it is running in.
    wait_ = 0;
    onUpSkip = true;
    LongClick();
}

void AdvancedButton::CancelWait() {
    if (wait_ != 0) StopRoutine(wait_);
    wait_ = 0;
}

void AdvancedButton::OnPointerDown(const engine::PointerEventData&) {
    CancelWait();
    pressed_ = true;
    onUpSkip = false;
    clickDownTime = engine::Engine::Current().time().time;
    const double seconds = longClickDelay > 0 ? longClickDelay / 1000.0 : 0.0;
    wait_ = StartRoutine(WaitForLongPress(seconds));
}

void AdvancedButton::OnPointerUp(const engine::PointerEventData& e) {
    if (!pressed_) return;
    pressed_ = false;
    // A list that scrolls takes the press over: that is neither a tap nor a long press.
    if (e.dragging) {
        CancelWait();
        return;
    }
    if (onUpSkip) return;
    const double heldMs = (engine::Engine::Current().time().time - clickDownTime) * 1000.0;
    CancelWait();
    // With a delay of 500, a release at 499 ms is a tap and one at 500 ms a long press, even if
    // the wait has not resumed yet; 1e-6 absorbs rounding.
    if (heldMs + 1e-6 >= longClickDelay)
        LongClick();
    else
        Click();
}

void AdvancedButton::OnDisable() {
    CancelWait();
    // A release that arrives after the disable is then ignored.
    pressed_ = false;
}

} // namespace pcw
