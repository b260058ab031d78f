/*
 * Drives a fade through two flags: StartAnimation sets the starting alpha and one flag, and Update
 * moves the alpha until it clears that flag. The canvas group is found on first use, so a fade can
 * be started before Start has run.
 */
#include "shell/SimpleAnimations.h"

#include "engine/Engine.h"
#include "engine/world/Math3D.h"

namespace pcw {

// Returns the cached group, else the one on the object, else a newly added one; null only without
// an object.
engine::CanvasGroup* SimpleAnimations::Group() {
    if (!canvasGroup) {
        engine::GameObject* self = gameObject();
        if (!self) return nullptr;
        auto* group = self->GetComponent<engine::CanvasGroup>();
        if (!group) group = self->AddComponent<engine::CanvasGroup>();
        canvasGroup = engine::Ref<engine::CanvasGroup>(group);
    }
    return canvasGroup.get();
}

void SimpleAnimations::Start() {
    Group();
}

void SimpleAnimations::StopAllAnimations() {
    isShowingForward = false;
    isShowingBack = false;
}

void SimpleAnimations::StartAnimation(int animationIndex) {
    // Clearing both flags first keeps a new fade from running against an old one, as Update gives
    // fading in precedence.
    StopAllAnimations();
    engine::CanvasGroup* group = Group();
    if (!group) return;
    if (animationIndex == 1) {
        group->alpha = 1;
        isShowingBack = true;
    } else if (animationIndex == 0) {
        group->alpha = 0;
        isShowingForward = true;
    }
}

void SimpleAnimations::Update() {
    if (!isShowingForward && !isShowingBack) return;
    engine::CanvasGroup* group = Group();
    if (!group) return;
    const float t = animationSpeed * static_cast<float>(engine::Engine::Current().time().deltaTime);
    if (isShowingForward) {
        group->alpha = engine::SmoothStepToward(group->alpha, 1, t);
        // Gliding steps shrink near the target, so the snap gives the fade a definite end.
        if (group->alpha >= 0.995f) {
            group->alpha = 1;
            isShowingForward = false;
        }
    } else {
        group->alpha = engine::SmoothStepToward(group->alpha, 0, t);
        if (group->alpha <= 0.005f) {
            group->alpha = 0;
            isShowingBack = false;
        }
    }
}

} // namespace pcw
