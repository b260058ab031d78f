/*
 * Forces a panel's layout on waking, enabling and starting, each time followed by a short routine
 * that repeats it.
 */
#include "shell/LayoutRebuild.h"

#include "engine/ui/Layout.h"

namespace pcw {

void LayoutRebuild::Awake() {
    Rebuild();
}

void LayoutRebuild::OnEnable() {
    if (RebuildOnEnable) Rebuild();
}

void LayoutRebuild::Start() {
    rect = engine::Ref<engine::RectTransform>(GetComponent<engine::RectTransform>());
    if (RebuildOnStart) Rebuild();
}

void LayoutRebuild::Rebuild() {
    RebuildNow();
    // An inactive object gets the immediate pass only, without the repeats.
    if (isActiveAndEnabled()) StartRoutine(Repeat());
}

void LayoutRebuild::RebuildNow() {
    // Awake and OnEnable rebuild before Start has filled rect, so it is fetched here.
    if (!rect) rect = engine::Ref<engine::RectTransform>(GetComponent<engine::RectTransform>());
    if (engine::RectTransform* rt = rect.get()) {
        engine::LayoutRebuilder::MarkLayoutForRebuild(rt);
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
    }
}

engine::Routine LayoutRebuild::Repeat() {
    for (int i = 0; i < 2; ++i) {
        co_await engine::WaitSeconds(kRepeatDelay);
        RebuildNow();
    }
}

} // namespace pcw
