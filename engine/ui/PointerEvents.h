#pragma once
// What the UI tells behaviours about the pointer. A behaviour that mixes in UIPointerHandler gets
// the press, release and click that land on its object (or on a raycast target below it that no
// nearer handler takes), and the drags and wheel turns if it asks for them.
#include "engine/GameObject.h"

namespace engine {

struct PointerEventData {
    float x = 0, y = 0;           // screen pixels now
    float pressX = 0, pressY = 0; // where the press began
    float deltaX = 0, deltaY = 0; // since the last move, screen pixels
    float wheel = 0;              // Scroll: notches, positive scrolls up
    double pressTime = 0;         // game time of the press
    bool dragging = false;
};

class UIPointerHandler {
public:
    virtual ~UIPointerHandler() = default;
    // Which events this handler takes: the UI gives each kind to the nearest object that wants it.
    virtual bool WantsPress() const { return true; }
    virtual bool WantsDrag() const { return false; }
    virtual bool WantsScroll() const { return false; }

    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    // A release over the object the press began on, with no drag in between.
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnPointerEnter() {}
    virtual void OnPointerExit() {}
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
    virtual void OnScroll(const PointerEventData&) {}
};

} // namespace engine
