#pragma once
// Tells a short tap from a long press on a button and runs a different action for each. A press
// held for longClickDelay runs the long action as soon as the time is up, while the finger is
// still down; a quicker one runs the short action on release. The workshop's item lists use it.
#include <functional>

#include "engine/GameObject.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace pcw {

class AdvancedButton : public engine::Behaviour, public engine::UIPointerHandler {
public:
    // Long enough that an ordinary tap is never read as a long press.
    static constexpr float kDefaultLongClickDelay = 400;

    // The button on the same object, taken when the component starts.
    engine::Ref<engine::Button> _button;
    // Game time (seconds) of the last press; the hold wait runs on the same clock.
    double clickDownTime = 0;
    // The long press has already been handled for the current press.
    bool onUpSkip = false;
    // Milliseconds from which a press is a long press; a template may set its own.
    float longClickDelay = kDefaultLongClickDelay;
    engine::UIEvent<> onClick;
    engine::UIEvent<> onLongClick;

    // Add to the actions; earlier ones stay.
    void OnClick(std::function<void()> action) { onClick.AddListener(std::move(action)); }
    void OnLongClick(std::function<void()> action) { onLongClick.AddListener(std::move(action)); }

    // The short action, if the button is interactable.
    void Click();
    // Nothing if the button is not interactable; the short action while the tutorial runs;
    // otherwise the long action.
    void LongClick();

    void Start() override;
    void OnDisable() override;
    void OnPointerDown(const engine::PointerEventData& e) override;
    void OnPointerUp(const engine::PointerEventData& e) override;

private:
    bool IsInteractable();
    engine::Routine WaitForLongPress(double seconds);
    void CancelWait();

    engine::RoutineId wait_ = 0;
    bool pressed_ = false;
};

} // namespace pcw
