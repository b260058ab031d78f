/*
 * Start records the height before it launches the delayed clip, so the y that Update writes back
 * is the resting one, untouched by the animation.
 */
#include "shell/BoxBouncingController.h"

#include "engine/anim/Animation.h"

namespace pcw {

void BoxBouncingController::Start() {
    y = gameObject()->transform.localPosition.y;
    StartRoutine(PlayLater());
}

engine::Routine BoxBouncingController::PlayLater() {
    co_await engine::WaitSeconds(startDelay);
    if (auto* animation = GetComponent<engine::Animation>()) animation->Play(kClip);
}

void BoxBouncingController::Update() {
    auto& p = gameObject()->transform.localPosition;
    p.y = y;
}

} // namespace pcw
