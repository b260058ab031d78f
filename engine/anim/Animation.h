#pragma once
// Animation clips by name from the engine's clip library, and the Animation component that
// plays them. A clip has a length, tracks (canvas-group alpha, scale, anchored or local position,
// rotation, active, or a property registered by name) with keyframes, and events at times that
// call a named handler on the object. Clips advance in the animation phase of the frame by the
// frame's time, so the timing is the same headless and in the window: the frame that starts a
// clip shows its first pose, each later frame moves it on, and an event at time t fires once, in
// the frame where the clip reaches t (an event at the length: the frame the clip ends).
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"

namespace engine {

enum class AnimProperty {
    Alpha,            // the CanvasGroup of the target (added when missing)
    Scale,            // the RectTransform's scale, else the transform's
    AnchoredPosition, // the RectTransform's anchored position (x, y)
    LocalPosition,    // the transform's local position (x, y, z)
    Rotation,         // degrees: the RectTransform's rotation (z), else the transform's (x, y, z)
    Active,           // the target's active flag (value >= 0.5)
    Custom,           // a property registered by name in the clip library
};

enum class Interpolation { Linear, Smooth, Constant };

struct Keyframe {
    float time = 0;
    std::array<float, 3> value{0, 0, 0};
    Interpolation toNext = Interpolation::Linear; // how the value moves on to the next key
};

struct AnimationTrack {
    std::string path; // below the animated object; empty: the object itself
    AnimProperty property = AnimProperty::Alpha;
    std::string custom;         // Custom: the property's name
    std::vector<Keyframe> keys; // by time
    std::array<float, 3> Sample(float t) const;
};

struct AnimationEvent {
    float time = 0;
    std::string function;
    std::string stringParameter;
    float floatParameter = 0;
    int intParameter = 0;
};

enum class WrapMode { Once, Loop, ClampForever };

struct AnimationClip {
    AnimationClip() = default;
    AnimationClip(std::string clipName, float clipLength, WrapMode wrap = WrapMode::Once)
        : name(std::move(clipName)), length(clipLength), wrapMode(wrap) {}

    std::string name;
    float length = 0;
    WrapMode wrapMode = WrapMode::Once;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events; // sorted by time when registered

    // Builder shorthands: a track from (time, value) pairs, an event.
    AnimationClip& Add(AnimProperty property, std::vector<Keyframe> keys, std::string path = "");
    AnimationClip& AddEvent(float time, std::string function, std::string stringParameter = "");
};

// The engine's clips by name, and the custom properties tracks can drive.
class AnimationClips {
public:
    void Register(AnimationClip clip);
    bool Has(const std::string& name) const { return clips_.count(name) != 0; }
    std::shared_ptr<const AnimationClip> Get(const std::string& name) const;
    size_t size() const { return clips_.size(); }

    using PropertySetter = std::function<void(GameObject&, const std::array<float, 3>&)>;
    void RegisterProperty(const std::string& name, PropertySetter setter) {
        properties_[name] = std::move(setter);
    }
    const PropertySetter* Property(const std::string& name) const;

private:
    std::map<std::string, std::shared_ptr<const AnimationClip>> clips_;
    std::map<std::string, PropertySetter> properties_;
};

// Mixed into a behaviour to receive the events of the clips played on its object; returns
// whether it handled the event.
class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    virtual bool OnAnimationEvent(const AnimationEvent& event) = 0;
};

class Animation : public Behaviour {
public:
    std::string clip;              // the default clip
    bool playAutomatically = true; // play the default clip whenever the object is enabled
    float speed = 1;
    bool useUnscaledTime = false;

    // Starts the clip (the default one when empty) from its start; a clip already playing goes
    // on where it is. False (and a log line) for an unknown clip or an inactive object.
    bool Play(const std::string& name = "");
    // Plays after the current clip ends (at once when nothing plays).
    bool PlayQueued(const std::string& name);
    void Stop();
    void Stop(const std::string& name);
    bool IsPlaying(const std::string& name) const;
    bool isPlaying() const { return playing_ != nullptr; }
    const std::string& currentClip() const;
    float time() const { return static_cast<float>(time_); }
    // Every clip started on this component, in order.
    const std::vector<std::string>& clipsPlayed() const { return played_; }

    // A handler for events of that name, dropped once its owner is gone (null owner: this
    // component).
    using Handler = std::function<void(const AnimationEvent&)>;
    void SetEventHandler(const std::string& function, const Object* owner, Handler handler);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { Stop(); }

    // Moves the clip on by seconds (the animation phase calls it).
    void Advance(double seconds);

private:
    bool Begin(std::shared_ptr<const AnimationClip> clip);
    // Applies the pose at t and fires the events up to t; false when this component or its
    // clip was stopped or changed meanwhile.
    bool Evaluate(double t);
    void Apply(const AnimationTrack& track, float t);
    void Fire(const AnimationEvent& event);

    struct HandlerEntry {
        std::weak_ptr<const void> owner;
        Handler fn;
    };
    std::shared_ptr<const AnimationClip> playing_;
    std::vector<std::shared_ptr<const AnimationClip>> queue_;
    double time_ = 0;
    bool firstFrame_ = false;
    size_t nextEvent_ = 0;
    long generation_ = 0;
    std::vector<std::string> played_;
    std::multimap<std::string, HandlerEntry> handlers_;
};

class AnimationSystem : public EngineSystem {
public:
    static AnimationSystem& Of(Engine& engine);
    AnimationClips& clips() { return clips_; }

    void Register(Animation* a);
    void Unregister(Animation* a);
    void OnAnimate(Engine& engine) override;

private:
    AnimationClips clips_;
    std::vector<Ref<Animation>> active_;
};

// The current engine's clip library.
inline AnimationClips& Clips() {
    return AnimationSystem::Of(Engine::Current()).clips();
}

// A panel's usual clips: "show" fades in from 0 and grows from 0.9 to full size; "hide" fades
// out and shrinks, then calls the event (by default "DestroyMySelf") at its last frame.
AnimationClip MakeShowClip(const std::string& name, float length = 0.25f);
AnimationClip MakeHideClip(const std::string& name, float length = 0.25f,
                           const std::string& endEvent = "DestroyMySelf");
// Registers panelName + "Show" and panelName + "Hide".
void RegisterPanelClips(AnimationClips& clips, const std::string& panelName, float showLength = 0.25f,
                        float hideLength = 0.25f);

} // namespace engine
