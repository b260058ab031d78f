/*
 * Playback is a set of flags moved on by Update: a clip is preparing until a later engine frame,
 * then prepared, then playing. Frame number, colour and sprite are all derived from time_, and
 * ShowFrame pushes the result to the target image. Listeners run in the middle of Update and may
 * stop, re-clip or destroy the player, so state is checked again after each round of them.
 */
#include "engine/Video.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {
// Hue counts in turns and wraps, so -0.25 reads as 0.75. Hue 0.5 with s 0.55 and v 0.85 gives c =
// x = 0.4675 and m = 0.3825, hence (0.3825, 0.85, 0.85).
Color FromHsv(float h, float s, float v) {
    h = h - std::floor(h);
    float c = v * s, x = c * (1.f - std::fabs(std::fmod(h * 6.f, 2.f) - 1.f)), m = v - c;
    float r = 0, g = 0, b = 0;
    // A tiny negative hue can round up to exactly 1 after wrapping; the % 6 brings that sector 6
    // back to 0.
    switch (static_cast<int>(h * 6.f) % 6) {
    case 0:
        r = c, g = x;
        break;
    case 1:
        r = x, g = c;
        break;
    case 2:
        g = c, b = x;
        break;
    case 3:
        g = x, b = c;
        break;
    case 4:
        r = x, b = c;
        break;
    default:
        r = c, b = x;
        break;
    }
    return {r + m, g + m, b + m, 1.f};
}

long long CurrentFrame() {
    return Engine::HasCurrent() ? Engine::Current().time().frameCount : 0;
}
} // namespace

Color VideoClip::FrameColor(long long frame) const {
    if (generator) return generator(frame);
    unsigned hash = 2166136261u;
    // Hashing the name gives a clip the same starting hue on every run.
    for (unsigned char ch : name)
        hash = (hash ^ ch) * 16777619u;
    float start = static_cast<float>(hash % 360u) / 360.f;
    // One turn of the wheel per clip length, so a looping clip's colours meet at the seam.
    float turn = frameCount > 0 ? static_cast<float>(frame) / static_cast<float>(frameCount) : 0.f;
    return FromHsv(start + turn, 0.55f, 0.85f);
}

std::shared_ptr<const VideoClip> VideoClip::Generated(std::string name, double seconds, double frameRate) {
    auto c = std::make_shared<VideoClip>();
    c->name = std::move(name);
    c->frameRate = frameRate > 0 ? frameRate : 30;
    // Rounded to whole frames and at least one: 2.5 s at 30 gives 75, 0 s gives 1.
    c->frameCount = std::max(1LL, static_cast<long long>(std::llround(seconds * c->frameRate)));
    return c;
}

// Drops a pending Prepare or Play too. The target image keeps its old picture until something
// calls ShowFrame.
void VideoPlayer::SetClip(VideoClipPtr clip) {
    clip_ = std::move(clip);
    preparing_ = prepared_ = playing_ = playWhenPrepared_ = false;
    time_ = 0;
}

void VideoPlayer::Prepare() {
    if (!clip_) {
        Log::Write("[VIDEO] No clip to prepare on " +
                   (gameObject() ? gameObject()->Path() : std::string("?")));
        return;
    }
    // A repeated call must not move prepareFrame_, or asking every frame would keep putting
    // readiness off.
    if (prepared_ || preparing_) return;
    preparing_ = true;
    prepareFrame_ = CurrentFrame();
}

void VideoPlayer::Play() {
    if (!clip_) {
        Log::Write("[VIDEO] No clip to play on " + (gameObject() ? gameObject()->Path() : std::string("?")));
        return;
    }
    if (!prepared_) {
        playWhenPrepared_ = true;
        Prepare();
        return;
    }
    // Only a real start records the frame; calling Play on a running clip must not hold its time
    // still.
    if (!playing_) {
        playFrame_ = CurrentFrame();
        if (time_ >= length()) time_ = 0; // played to its end: from the start again
    }
    playing_ = true;
}

// Preparation under way goes on; only the wish to play afterwards is withdrawn.
void VideoPlayer::Pause() {
    playing_ = false;
    playWhenPrepared_ = false;
}

void VideoPlayer::Stop() {
    preparing_ = prepared_ = playing_ = playWhenPrepared_ = false;
    time_ = 0;
    // With prepared_ already cleared, this paints the target black.
    ShowFrame();
}

void VideoPlayer::SetTime(double seconds) {
    double len = length();
    time_ = std::clamp(seconds, 0.0, len > 0 ? len : 0.0);
    ShowFrame();
}

long long VideoPlayer::frame() const {
    if (!clip_ || clip_->frameCount <= 0) return 0;
    // The small addition keeps a summed time just short of a frame boundary from showing the
    // previous frame.
    auto f = static_cast<long long>(std::floor(time_ * clip_->frameRate + 1e-9));
    // At the very end of a 75-frame clip the product is 75, held to the last frame, 74.
    return std::clamp(f, 0LL, clip_->frameCount - 1);
}

Color VideoPlayer::frameColor() const {
    return clip_ && prepared_ ? clip_->FrameColor(frame()) : Color{0, 0, 0, 1};
}

Sprite VideoPlayer::frameSprite() const {
    Sprite s;
    s.path = "video:" + (clip_ ? clip_->name : std::string()) + "#" + std::to_string(frame());
    s.placeholder = true;
    s.placeholderColor = frameColor();
    s.label = clip_ ? clip_->name : std::string();
    return s;
}

void VideoPlayer::SetTargetImage(RawImage* image) {
    target_ = image;
    ShowFrame();
}

void VideoPlayer::ShowFrame() {
    if (RawImage* img = target_.get()) img->texture = frameSprite();
}

void VideoPlayer::Fire(std::vector<Entry>& list) {
    // owned tells a listener whose owner has gone from one added without an owner, which stays.
    std::erase_if(list, [](const Entry& e) { return e.owned && !e.owner; });
    // Called from a copy, because a listener may add others and reallocate the list.
    auto copy = list;
    Ref<VideoPlayer> self(this);
    for (auto& e : copy) {
        if (!self) return;
        if (e.owned && !e.owner) continue;
        e.fn(*this);
    }
}

void VideoPlayer::OnEnable() {
    if (playOnAwake && clip_) Play();
}

void VideoPlayer::OnDisable() {
    // The picture stays; playback does not go on out of sight.
    playing_ = false;
}

void VideoPlayer::Update() {
    Ref<VideoPlayer> self(this);
    if (preparing_ && CurrentFrame() > prepareFrame_) {
        preparing_ = false;
        prepared_ = true;
        ShowFrame();
        Fire(prepareListeners_);
        if (!self) return;
        // A prepare listener may have called Stop or SetClip, which clears prepared_.
        if (playWhenPrepared_ && prepared_) {
            playWhenPrepared_ = false;
            playing_ = true;
            playFrame_ = CurrentFrame();
        }
    }
    if (!playing_ || !clip_ || CurrentFrame() == playFrame_) return;
    double speed = std::max(0.0, static_cast<double>(playbackSpeed));
    time_ += Engine::Current().time().deltaTime * speed;
    double len = clip_->length();
    // A long frame may pass the end more than once; each pass is one loop point.
    for (int passes = 0; len > 0 && time_ >= len && passes < 8; ++passes) {
        if (isLooping) {
            time_ -= len;
        } else {
            time_ = len;
            // Cleared before the listeners run, so one of them can call Play to start over from 0.
            playing_ = false;
        }
        Fire(loopListeners_);
        if (!self) return;
        if (!playing_) break;
    }
    // Whatever remains after eight passes is folded into the clip without further loop events.
    if (isLooping && len > 0 && time_ >= len) time_ = std::fmod(time_, len);
    ShowFrame();
}

} // namespace engine
