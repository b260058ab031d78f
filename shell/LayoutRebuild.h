#pragma once
// Lays out a panel whose content changes size: at once, and twice more 0.05 s apart, so content
// that settles over the next frames (texts measured late, rows added by a routine) is placed too.
#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace pcw {

class LayoutRebuild : public engine::Behaviour {
public:
    static constexpr double kRepeatDelay = 0.05;

    engine::Ref<engine::RectTransform> rect; // taken when needed
    bool RebuildOnStart = true;
    bool RebuildOnEnable = true;

    // Rebuilds now, then after 0.05 and after 0.10 seconds.
    void Rebuild();

    void Awake() override;
    void OnEnable() override;
    void Start() override;

private:
    void RebuildNow();
    engine::Routine Repeat();
};

} // namespace pcw
