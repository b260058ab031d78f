#pragma once
// Sound: clips of 16-bit PCM, a backend that plays them on voices, and the audio source that a
// behaviour plays through. Headless runs and tests use the silent backend, which still keeps play
// state and time; the window puts a sound-device backend in its place. The standard clips
// ("click", "success", "error", "music") are synthesised, each the first time it is asked for, and
// their samples only when a backend that sounds them needs them.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"

namespace engine {

// A clip of 16-bit PCM. A synthesised clip may come with its samples still to make: it knows its
// length from the start, and Samples() makes them the first time something needs to hear them, so a
// run that plays on the silent backend never makes them.
struct AudioClip {
    std::string name;
    int sampleRate = 22050;
    int channels = 1;
    std::vector<int16_t> samples; // interleaved when stereo; empty while they are still to make

    // Samples still to make: how many, and what makes them.
    struct Pending {
        std::size_t count = 0;
        std::function<std::vector<int16_t>()> make;
        std::once_flag once;
        std::vector<int16_t> made;
    };
    std::shared_ptr<Pending> pending;

    // The samples, made now if they were still to make.
    const std::vector<int16_t>& Samples() const;
    std::size_t SampleCount() const { return pending ? pending->count : samples.size(); }
    double length() const {
        return sampleRate > 0 && channels > 0
                   ? static_cast<double>(SampleCount()) / channels / static_cast<double>(sampleRate)
                   : 0.0;
    }
};
using AudioClipPtr = std::shared_ptr<const AudioClip>;

// Plays clips on voices. A voice id is never reused, so a stale id reads as stopped.
class AudioBackend {
public:
    using Voice = long long;
    virtual ~AudioBackend() = default;
    // 0 when the clip cannot be played.
    virtual Voice Play(const AudioClipPtr& clip, bool loop, float volume) = 0;
    virtual void Stop(Voice voice) = 0;
    virtual void StopAll() = 0;
    virtual bool IsPlaying(Voice voice) const = 0;
    virtual void SetVolume(Voice voice, float volume) = 0;
    // Seconds into the clip (0 when stopped).
    virtual double Time(Voice voice) const = 0;
    // Called once a frame with the real seconds that passed.
    virtual void Advance(double) {}
    virtual const char* name() const = 0;
};

// Plays nothing, but a voice lasts as long as its clip (for ever when looping).
class SilentAudioBackend final : public AudioBackend {
public:
    Voice Play(const AudioClipPtr& clip, bool loop, float volume) override;
    void Stop(Voice voice) override { voices_.erase(voice); }
    void StopAll() override { voices_.clear(); }
    bool IsPlaying(Voice voice) const override { return voices_.count(voice) != 0; }
    void SetVolume(Voice voice, float volume) override;
    double Time(Voice voice) const override;
    void Advance(double seconds) override;
    const char* name() const override { return "silent"; }
    size_t voiceCount() const { return voices_.size(); }
    float VolumeOf(Voice voice) const;

private:
    struct State {
        AudioClipPtr clip;
        bool loop;
        float volume;
        double time;
    };
    std::map<Voice, State> voices_;
    Voice next_ = 1;
};

// The engine's sound: the backend in use and the clip library.
class AudioSystem : public EngineSystem {
public:
    AudioSystem();
    // The engine's audio, added on first use.
    static AudioSystem& Of(Engine& engine);
    static AudioSystem& Current() { return Of(Engine::Current()); }

    AudioBackend& backend() { return *backend_; }
    // Replaces the backend; what played on the old one stops.
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    // Counts backend changes, so a source knows its voice belongs to an old one.
    long long backendGeneration() const { return generation_; }

    // A clip by name; null (and a log line once per name) when there is none.
    // A standard clip not asked for before is made now, its samples when first needed.
    AudioClipPtr Clip(std::string_view name);
    // Adds or replaces a clip; one with a standard clip's name takes its place.
    void AddClip(AudioClip clip);
    bool HasClip(std::string_view name) const;

    void OnInput(Engine& engine) override;

private:
    std::unique_ptr<AudioBackend> backend_;
    long long generation_ = 0;
    std::map<std::string, AudioClipPtr, std::less<>> clips_;
    std::vector<std::string> reportedMissing_;
};

inline constexpr std::string_view kStandardClips[] = {"click", "success", "error", "music"};

// One standard clip by name (none for another name), its samples made at once or (`later`) on first
// use; and all four in the order above, made at once.
std::optional<AudioClip> SynthesiseStandardClip(std::string_view name, int sampleRate = 22050,
                                                bool later = false);
std::vector<AudioClip> SynthesiseStandardClips(int sampleRate = 22050);

class AudioSource : public Behaviour {
public:
    AudioClipPtr clip;
    bool loop = false;
    float volume = 1.f; // 0..1
    bool mute = false;
    bool playOnAwake = false; // plays when enabled

    // Takes a clip of the library by name (none when unknown).
    void SetClip(std::string_view name);
    // From the start; refused with a log line when the source is inactive or has no clip.
    void Play();
    void Stop();
    bool isPlaying() const;
    // Seconds into the clip.
    double time() const;
    // A clip over whatever plays, not tracked by isPlaying.
    void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1.f);

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    float EffectiveVolume() const;
    AudioBackend::Voice voice_ = 0;
    long long voiceGeneration_ = -1; // of the backend the voice plays on
    float appliedVolume_ = -1.f;
};

} // namespace engine
