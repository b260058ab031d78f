#pragma once
// The header counters of the main room: reputation, experience, dollars and bitcoin chase the
// player record's values. While a value climbs, one small icon of its currency flies across the
// screen per frame and the counter's extra panel shows; the panel's clip hides it two seconds after
// the counter arrived. A counter whose value falls moves down the same way (no icons), and a counter
// lands on its value when the gap left is no larger than one frame's step, so it always arrives.
//
// The icons are pooled: an icon whose hide clip ended waits, inactive, for the next spawn.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/anim/Animation.h"
#include "engine/ui/Graphic.h"

namespace engine {
class Engine;
}

namespace pcw {

enum class VisualStatsElementType : int32_t { Reputation = 0, Experience = 1, Dollar = 2, Bitcoin = 3 };

class VisualStatsElement;

class VisualStatsController : public engine::Behaviour {
public:
    static constexpr const char* kElementTemplate = "VisualStatsElement";
    static constexpr const char* kExtraPanelClip = "CanvasGroupHideDisable";
    static constexpr const char* kLayerTag = "UserStatsLayer";
    static constexpr double kExtraPanelDelay = 2.0;

    std::string visualStatsElement = kElementTemplate; // the flying icon's template
    double activeUSD = 0;
    double activeBTC = 0;
    int activeREP = 0;
    float activeEXP = 0;
    engine::Ref<engine::GameObject> ReputationExtraPanel, ExperienceExtraPanel, DollarsExtraPanel,
        BitcoinExtraPanel;
    engine::Ref<engine::Text> ReputationValue, ExperienceValue, DollarsValue, BitcoinValue;
    float ReputationTransitionSpeed = 50;
    float ExperienceTransitionSpeed = 50;
    float DollarsTransitionSpeed = 50;
    float BitcoinTransitionSpeed = 0.1f;

    // count icons of the type under the object tagged "UserStatsLayer" (from the pool first).
    void SpawnElements(int count, VisualStatsElementType type);
    // The four texts, thousands marked ("12,345.67"); each counter widens to fit its value.
    void DisplayValues();
    // A counter's width for a value text: the narrowest counter, or wider when the value needs it.
    static float CounterWidth(const std::string& value, float fontSize);
    static constexpr float kCounterWidth = 200;
    static constexpr float kCounterValueLeft = 76, kCounterValueRight = 10; // the value's insets
    engine::Routine ExtraPanelDisabler(engine::Ref<engine::GameObject> panel);
    // Developer aid (DebugSettings only): 130 reputation and 250 experience; not saved.
    void AddExp();

    // The shown value one frame on: toward the target by at most step, onto it when the gap is no
    // larger than the step. Whole counters move at least one unit and show whole numbers on the way.
    static double NextShownValue(double shown, double target, double step, bool whole);

    // Takes an icon back whose glide ended.
    void Release(VisualStatsElement* element);
    // Icons spawned / made so far, and waiting in the pool.
    int iconsSpawned() const { return spawned_; }
    int iconsMade() const { return made_; }
    int iconsPooled() const { return static_cast<int>(pool_.size()); }

    void Start() override;
    void Update() override;

    // The four counters in the header row, with their extra panels and the controller.
    static VisualStatsController* BuildCounters(engine::GameObject* row);
    // The icon template and the clips.
    static void RegisterTemplates(engine::Engine& engine);

private:
    bool TakeRecordValues();
    void Chase(double& shown, double target, float speed, bool whole, VisualStatsElementType type,
               engine::GameObject* extraPanel);

    bool initialized_ = false;
    int spawned_ = 0;
    int made_ = 0;
    std::vector<engine::Ref<VisualStatsElement>> pool_;
};

class VisualStatsElement : public engine::Behaviour, public engine::AnimationEventReceiver {
public:
    static constexpr const char* kShowClip = "VisualStatsElementShow";
    static constexpr const char* kHideClip = "VisualStatsElementHide";
    static constexpr const char* kStartEvent = "StartAnimation";
    static constexpr const char* kReleaseEvent = "ReleaseElement";

    VisualStatsElementType visualStatsElementType = VisualStatsElementType::Reputation;
    std::vector<engine::Ref<engine::Image>> elementTypeSprites; // by type
    bool randomizePosition = true;
    bool randomizeSpeed = true;
    engine::Vec2 minB{0.84f, 0.9f};
    engine::Vec2 maxB{0.87f, 0.955f};
    float speed = 10;
    engine::Ref<VisualStatsController> visualStatsController;
    engine::Ref<engine::RectTransform> rect;
    bool animationStarted = false;
    bool animationEnded = false;

    void SetType(VisualStatsElementType type);
    void StartAnimation();
    void EndAnimation();
    // A new glide: start place and speed drawn, flags cleared, the appearing clip from its start.
    void Launch();

    void Update() override;
    bool OnAnimationEvent(const engine::AnimationEvent& event) override;
};

} // namespace pcw
