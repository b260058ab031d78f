#pragma once
// Fades a panel group in or out, frame by frame: each frame the alpha glides toward its target by
// the smooth step of animationSpeed * frame time, and snaps when it is within 0.005.
#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"

namespace pcw {

class SimpleAnimations : public engine::Behaviour {
public:
    float animationSpeed = 10;
    engine::Ref<engine::CanvasGroup> canvasGroup; // taken at start
    bool isShowingForward = false;                // fading in
    bool isShowingBack = false;                   // fading out

    // 1: full alpha at once, then fade out; 0: hidden at once, then fade in; others only stop.
    void StartAnimation(int animationIndex);
    // Stops both fades; the alpha stays where it is.
    void StopAllAnimations();

    void Start() override;
    void Update() override;

private:
    engine::CanvasGroup* Group();
};

} // namespace pcw
