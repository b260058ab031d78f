/*
 * Plays keyframed clips on game objects. AnimationSystem holds the enabled Animation components
 * and advances the playing ones once per animation phase; Advance moves the clock and handles the
 * clip's end, and Evaluate applies the tracks and then fires the events reached. Setters and event
 * handlers can stop, replace or destroy the animation while it runs, so these methods hold a Ref
 * to themselves and compare generation_, which Begin and Stop raise, before going on. Clips are
 * shared and constant once registered.
 */
#include "engine/anim/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
// Frame times are sums of doubles; a key or event this close to the clock counts as reached.
constexpr double kTimeEpsilon = 1e-6;
} // namespace

// Needs keys in time order; times outside them hold the first or last value. With Smooth keys 0 at
// 0 s and 1 at 0.25 s, t = 0.0625 gives s = 0.25, eased to 0.0625 * 2.5 = 0.15625.
std::array<float, 3> AnimationTrack::Sample(float t) const {
    if (keys.empty()) return {0, 0, 0};
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // t lies strictly between the first and last key here, so the found key has one before it. Of
    // several keys at one time the last given becomes a, which makes a jump.
    auto it =
        std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
    const Keyframe& b = *it;
    const Keyframe& a = *(it - 1);
    float span = b.time - a.time;
    float s = span > 0 ? (t - a.time) / span : 1;
    // A flag can't be blended: it keeps the earlier key's value until the next key is reached.
    if (a.toNext == Interpolation::Constant || property == AnimProperty::Active) return a.value;
    if (a.toNext == Interpolation::Smooth) s = s * s * (3 - 2 * s);
    std::array<float, 3> out;
    for (size_t i = 0; i < 3; ++i)
        out[i] = a.value[i] + (b.value[i] - a.value[i]) * s;
    return out;
}

AnimationClip& AnimationClip::Add(AnimProperty property, std::vector<Keyframe> keys, std::string path) {
    AnimationTrack t;
    t.property = property;
    t.path = std::move(path);
    t.keys = std::move(keys);
    // Sample searches by time; the stable sort keeps keys at the same time in the order given.
    std::stable_sort(t.keys.begin(), t.keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    tracks.push_back(std::move(t));
    return *this;
}

AnimationClip& AnimationClip::AddEvent(float time, std::string function, std::string stringParameter) {
    AnimationEvent e;
    e.time = time;
    e.function = std::move(function);
    e.stringParameter = std::move(stringParameter);
    events.push_back(std::move(e));
    return *this;
}

// ---------------------------------------------------------------- library

void AnimationClips::Register(AnimationClip clip) {
    // Evaluate walks the events with a forward cursor, so they must be in time order; events at
    // the same time keep the order they were added.
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    // The negated test also catches NaN, which would fail every comparison in Advance. Such
    // lengths, negative ones and infinity become 0.
    if (!(clip.length >= 0) || !std::isfinite(clip.length)) clip.length = 0;
    // Copied first, because the clip is moved from in the next statement.
    std::string name = clip.name;
    // Registering a name again swaps the library's pointer only; an animation already playing or
    // queuing the old clip keeps it alive and finishes with it.
    clips_[name] = std::make_shared<const AnimationClip>(std::move(clip));
}

std::shared_ptr<const AnimationClip> AnimationClips::Get(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

// The pointer leads into a map node, so registering other properties leaves it valid.
const AnimationClips::PropertySetter* AnimationClips::Property(const std::string& name) const {
    auto it = properties_.find(name);
    return it == properties_.end() ? nullptr : &it->second;
}

// ---------------------------------------------------------------- Animation

bool Animation::Play(const std::string& name) {
    const std::string& wanted = name.empty() ? clip : name;
    if (!isActiveAndEnabled()) return false;
    auto c = AnimationSystem::Of(Engine::Current()).clips().Get(wanted);
    if (!c) {
        Log::Write("[ANIMATION] No clip '" + wanted + "' for " + gameObject()->Path());
        return false;
    }
    // Compared by name, so a clip registered anew under the playing name does not restart it, and
    // the queue is kept.
    if (playing_ && playing_->name == wanted) return true;
    // Switching to another clip discards whatever was queued behind the old one.
    queue_.clear();
    return Begin(std::move(c));
}

bool Animation::PlayQueued(const std::string& name) {
    if (!isActiveAndEnabled()) return false;
    auto c = AnimationSystem::Of(Engine::Current()).clips().Get(name);
    if (!c) {
        Log::Write("[ANIMATION] No clip '" + name + "' for " + gameObject()->Path());
        return false;
    }
    if (!playing_) return Begin(std::move(c));
    // The clip was looked up now, so a later registration under its name does not change what will
    // play.
    queue_.push_back(std::move(c));
    return true;
}

// Needs a non-null clip. No pose is applied here: firstFrame_ leaves that to the next Advance.
// Raising generation_ tells an Evaluate or Advance still running for the previous clip to leave
// off.
bool Animation::Begin(std::shared_ptr<const AnimationClip> c) {
    playing_ = std::move(c);
    time_ = 0;
    nextEvent_ = 0;
    firstFrame_ = true;
    ++generation_;
    played_.push_back(playing_->name);
    return true;
}

// The object keeps the pose it was last given.
void Animation::Stop() {
    playing_.reset();
    queue_.clear();
    ++generation_;
}

void Animation::Stop(const std::string& name) {
    // Emptied of this name first, so the clip taken over below is a different one.
    std::erase_if(queue_, [&](const auto& c) { return c->name == name; });
    if (playing_ && playing_->name == name) {
        playing_.reset();
        ++generation_;
        if (!queue_.empty()) {
            auto next = queue_.front();
            queue_.erase(queue_.begin());
            Begin(std::move(next));
        }
    }
}

bool Animation::IsPlaying(const std::string& name) const {
    return playing_ && playing_->name == name;
}

const std::string& Animation::currentClip() const {
    static const std::string none;
    return playing_ ? playing_->name : none;
}

// Handlers add up: several under one function name all run. Only a weak token of the owner is
// kept, so registering does not prolong its life.
void Animation::SetEventHandler(const std::string& function, const Object* owner, Handler handler) {
    const Object* o = owner ? owner : this;
    handlers_.emplace(function, HandlerEntry{o->LifeToken(), std::move(handler)});
}

void Animation::OnEnable() {
    AnimationSystem::Of(Engine::Current()).Register(this);
    // OnDisable leaves playing_ set, so a clip interrupted by disabling carries on from its time
    // instead of restarting.
    if (playAutomatically && !clip.empty() && !playing_) Play(clip);
}

void Animation::OnDisable() {
    // Uses GetSystem rather than Of, so disabling never creates the system, and does nothing when
    // no engine is current.
    if (Engine::HasCurrent())
        if (auto* s = Engine::Current().GetSystem<AnimationSystem>()) s->Unregister(this);
}

void Animation::Advance(double seconds) {
    Ref<Animation> self(this);
    // A clip that ends may start the queued one in the same frame.
    for (int guard = 0; guard < 8 && playing_; ++guard) {
        long gen = generation_;
        // This copy keeps the clip alive if an event handler stops it or starts another.
        auto c = playing_;
        // The elapsed time is ignored on the starting frame, so the first key is shown however
        // long that frame was.
        if (firstFrame_) {
            firstFrame_ = false;
            Evaluate(0);
            return;
        }
        time_ += seconds * speed;
        // Time is spent once; what overshoots this clip's end is not passed to a queued one.
        seconds = 0;
        double length = c->length;
        if (time_ + kTimeEpsilon < length) {
            Evaluate(time_);
            return;
        }
        switch (c->wrapMode) {
        case WrapMode::Loop: {
            // The end pose and the events up to the length come before the wrap. For length 1 and
            // time 1.1, events up to 1 fire here, then the cursor restarts and those up to 0.1
            // fire below.
            if (!Evaluate(length) || !self) return;
            // fmod by a zero length would give NaN.
            if (length <= 0) return;
            double rest = std::fmod(time_, length);
            if (rest < kTimeEpsilon) rest = 0;
            time_ = rest;
            nextEvent_ = 0;
            Evaluate(time_);
            return;
        }
        case WrapMode::ClampForever:
            // playing_ stays set, so the end pose is applied again every frame and queued clips
            // wait until Stop. The event cursor stays put, so events do not repeat.
            time_ = length;
            Evaluate(length);
            return;
        case WrapMode::Once:
            time_ = length;
            // A handler of the last event may have started another clip, which the reset below
            // would throw away.
            if (!Evaluate(length) || !self || generation_ != gen) return;
            playing_.reset();
            if (!queue_.empty()) {
                auto next = queue_.front();
                queue_.erase(queue_.begin());
                Begin(std::move(next));
                // Going round again shows the queued clip's first pose in this same frame, leaving
                // no frame without a clip.
                continue; // its first pose now
            }
            return;
        }
    }
}

bool Animation::Evaluate(double t) {
    Ref<Animation> self(this);
    long gen = generation_;
    auto c = playing_;
    if (!c) return false;
    for (const auto& track : c->tracks) {
        Apply(track, static_cast<float>(t));
        // A track may switch off the animation's own object, or a custom setter may stop the clip;
        // the remaining tracks and events are then skipped.
        if (!self || generation_ != gen || !isActiveAndEnabled()) return false;
    }
    // Events come after all tracks, so handlers see the finished pose. The cursor moves before
    // Fire, so an event is not fired again if its handler leads back here.
    while (nextEvent_ < c->events.size() && c->events[nextEvent_].time <= t + kTimeEpsilon) {
        const AnimationEvent& ev = c->events[nextEvent_++];
        Fire(ev);
        if (!self || generation_ != gen) return false;
    }
    return true;
}

void Animation::Apply(const AnimationTrack& track, float t) {
    // Looked up on every call, so children added or renamed during the clip are found; a missing
    // one is skipped.
    GameObject* target = track.path.empty() ? gameObject() : gameObject()->Find(track.path);
    if (!target) return;
    std::array<float, 3> v = track.Sample(t);
    RectTransform* rt = RectTransform::Of(target);
    switch (track.property) {
    case AnimProperty::Alpha: {
        auto* g = target->GetComponent<CanvasGroup>();
        if (!g) g = target->AddComponent<CanvasGroup>();
        g->alpha = std::clamp(v[0], 0.f, 1.f);
        break;
    }
    case AnimProperty::Scale:
        // A RectTransform takes precedence and uses only x and y; the z value matters for plain
        // transforms.
        if (rt)
            rt->localScale = {v[0], v[1]};
        else
            target->transform.localScale = {v[0], v[1], v[2]};
        break;
    case AnimProperty::AnchoredPosition:
        if (rt) rt->anchoredPosition = {v[0], v[1]};
        break;
    case AnimProperty::LocalPosition:
        target->transform.localPosition = {v[0], v[1], v[2]};
        break;
    case AnimProperty::Rotation:
        if (rt)
            rt->rotation = v[2];
        else
            target->transform.SetLocalEulerAngles({v[0], v[1], v[2]});
        break;
    case AnimProperty::Active:
        target->SetActive(v[0] >= 0.5f);
        break;
    case AnimProperty::Custom:
        // A name with no registered setter is ignored.
        if (auto* set = AnimationSystem::Of(Engine::Current()).clips().Property(track.custom))
            (*set)(*target, v);
        break;
    }
}

void Animation::Fire(const AnimationEvent& ev) {
    bool handled = false;
    auto range = handlers_.equal_range(ev.function);
    // Collected before any is called, since a handler may add to handlers_ or drop entries;
    // expired owners are cleared out on the way.
    std::vector<Handler> fns;
    for (auto it = range.first; it != range.second;) {
        if (it->second.owner.expired()) {
            it = handlers_.erase(it);
            continue;
        }
        fns.push_back(it->second.fn);
        ++it;
    }
    for (auto& fn : fns) {
        fn(ev);
        handled = true;
    }
    GameObject* o = gameObject();
    if (!o || !o->IsAlive()) return;
    // Held as Refs because one receiver may destroy another before its turn.
    std::vector<Ref<Behaviour>> receivers;
    for (const auto& b : o->behaviours())
        if (dynamic_cast<AnimationEventReceiver*>(b.get())) receivers.emplace_back(b.get());
    for (auto& r : receivers)
        if (Behaviour* b = r.get())
            if (dynamic_cast<AnimationEventReceiver*>(b)->OnAnimationEvent(ev)) handled = true;
    // A registered handler counts as handling the event just by being called; a receiver must
    // return true.
    if (!handled)
        Log::Write("[ANIMATION] Nothing handles event '" + ev.function + "' of clip '" + currentClip() +
                   "' on " + o->Path());
}

// ---------------------------------------------------------------- system

AnimationSystem& AnimationSystem::Of(Engine& engine) {
    // Created on first use, so no setup call is needed.
    if (auto* s = engine.GetSystem<AnimationSystem>()) return *s;
    return *engine.AddSystem(std::make_unique<AnimationSystem>());
}

void AnimationSystem::Register(Animation* a) {
    std::erase_if(active_, [](const Ref<Animation>& r) { return !r; });
    // A second entry would advance the same animation twice in a frame.
    for (auto& r : active_)
        if (r.get() == a) return;
    active_.emplace_back(a);
}

void AnimationSystem::Unregister(Animation* a) {
    std::erase_if(active_, [a](const Ref<Animation>& r) { return !r || r.get() == a; });
}

void AnimationSystem::OnAnimate(Engine& engine) {
    // Iterates a copy, as handlers can enable or disable animations and so change active_; one
    // registered meanwhile waits for the next phase.
    auto list = active_;
    const Time& t = engine.time();
    for (auto& r : list) {
        Animation* a = r.get();
        if (!a || !a->isActiveAndEnabled() || !a->isPlaying()) continue;
        a->Advance(a->useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime);
    }
}

// ---------------------------------------------------------------- panel clips

AnimationClip MakeShowClip(const std::string& name, float length) {
    AnimationClip c;
    c.name = name;
    c.length = length;
    // Alpha reads only the first value. Halfway through, smoothing gives s = 0.5, so alpha 0.5 and
    // scale 0.95.
    c.Add(AnimProperty::Alpha, {{0, {0, 0, 0}, Interpolation::Smooth}, {length, {1, 0, 0}}});
    c.Add(AnimProperty::Scale, {{0, {0.9f, 0.9f, 0.9f}, Interpolation::Smooth}, {length, {1, 1, 1}}});
    return c;
}

AnimationClip MakeHideClip(const std::string& name, float length, const std::string& endEvent) {
    AnimationClip c;
    c.name = name;
    c.length = length;
    c.Add(AnimProperty::Alpha, {{0, {1, 0, 0}, Interpolation::Smooth}, {length, {0, 0, 0}}});
    c.Add(AnimProperty::Scale, {{0, {1, 1, 1}, Interpolation::Smooth}, {length, {0.9f, 0.9f, 0.9f}}});
    // Placed exactly at the length, it fires in the frame the clip ends, after the last pose; an
    // empty name adds no event.
    if (!endEvent.empty()) c.AddEvent(length, endEvent);
    return c;
}

// "Menu" yields "MenuShow" and "MenuHide", the latter with the default end event. Calling again
// for the same panel replaces both.
void RegisterPanelClips(AnimationClips& clips, const std::string& panelName, float showLength,
                        float hideLength) {
    clips.Register(MakeShowClip(panelName + "Show", showLength));
    clips.Register(MakeHideClip(panelName + "Hide", hideLength));
}

} // namespace engine
