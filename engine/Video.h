#pragma once
// Video: clips whose frames are generated (a colour per frame), and a player that prepares a
// clip, plays it at a speed on engine time, loops or stops at its end and tells listeners when it
// reaches the loop point. A raw image shows the current frame.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"

namespace engine {

class RawImage;

struct VideoClip {
    std::string name;
    double frameRate = 30;
    long long frameCount = 0;
    int width = 320, height = 180;
    // The picture of a frame; unset: a slow walk round the colour wheel that starts at a hue of
    // the clip's own.
    std::function<Color(long long frame)> generator;

    double length() const { return frameRate > 0 ? static_cast<double>(frameCount) / frameRate : 0.0; }
    Color FrameColor(long long frame) const;

    static std::shared_ptr<const VideoClip> Generated(std::string name, double seconds,
                                                      double frameRate = 30);
};
using VideoClipPtr = std::shared_ptr<const VideoClip>;

class VideoPlayer : public Behaviour {
public:
    bool isLooping = false;
    bool playOnAwake = false;  // plays when enabled
    float playbackSpeed = 1.f; // negative counts as 0

    // A new clip unprepares the player and rewinds it.
    void SetClip(VideoClipPtr clip);
    const VideoClipPtr& clip() const { return clip_; }

    // Ready in a coming frame (isPrepared); refused with a log line without a clip.
    void Prepare();
    bool isPrepared() const { return prepared_; }
    // Prepares first when needed, then plays.
    void Play();
    void Pause();
    // Stops, rewinds and lets go of the prepared clip.
    void Stop();
    bool isPlaying() const { return playing_; }

    // Seconds into the clip.
    double time() const { return time_; }
    void SetTime(double seconds);
    long long frame() const;
    double length() const { return clip_ ? clip_->length() : 0.0; }

    // The current frame's picture.
    Color frameColor() const;
    // The frame as a sprite a raw image can show (a generated tile in the frame's colour).
    Sprite frameSprite() const;
    // The raw image that shows the frames as they play (null: none).
    void SetTargetImage(RawImage* image);

    // Listeners bound to an owner are dropped when it is destroyed.
    using Listener = std::function<void(VideoPlayer&)>;
    void OnLoopPointReached(Ref<Object> owner, Listener listener) {
        Add(loopListeners_, owner, std::move(listener));
    }
    void OnPrepareCompleted(Ref<Object> owner, Listener listener) {
        Add(prepareListeners_, owner, std::move(listener));
    }

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    struct Entry {
        Ref<Object> owner;
        bool owned;
        Listener fn;
    };
    static void Add(std::vector<Entry>& list, Ref<Object> owner, Listener fn) {
        bool owned = static_cast<bool>(owner);
        list.push_back({std::move(owner), owned, std::move(fn)});
    }
    void Fire(std::vector<Entry>& list);
    void ShowFrame();

    VideoClipPtr clip_;
    bool preparing_ = false;
    bool prepared_ = false;
    bool playing_ = false;
    bool playWhenPrepared_ = false;
    long long prepareFrame_ = 0; // the engine frame Prepare was asked in
    long long playFrame_ = -1;   // no advance in the frame playing began
    double time_ = 0;
    Ref<RawImage> target_;
    std::vector<Entry> loopListeners_, prepareListeners_;
};

} // namespace engine
