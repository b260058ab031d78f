#include "engine/Audio.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace engine {

// ---------------------------------------------------------------- silent backend

AudioBackend::Voice SilentAudioBackend::Play(const AudioClipPtr& clip, bool loop, float volume) {
    if (!clip || clip->samples.empty()) return 0;
    Voice v = next_++;
    voices_[v] = State{clip, loop, volume, 0.0};
    return v;
}

void SilentAudioBackend::SetVolume(Voice voice, float volume) {
    auto it = voices_.find(voice);
    if (it != voices_.end()) it->second.volume = volume;
}

float SilentAudioBackend::VolumeOf(Voice voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? 0.f : it->second.volume;
}

double SilentAudioBackend::Time(Voice voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? 0.0 : it->second.time;
}

void SilentAudioBackend::Advance(double seconds) {
    if (seconds <= 0) return;
    for (auto it = voices_.begin(); it != voices_.end();) {
        State& s = it->second;
        double len = s.clip->length();
        s.time += seconds;
        if (s.time < len) {
            ++it;
        } else if (s.loop && len > 0) {
            s.time = std::fmod(s.time, len);
            ++it;
        } else {
            it = voices_.erase(it);
        }
    }
}

// ---------------------------------------------------------------- clips

namespace {

struct Synth {
    int rate;
    std::vector<float> out;
    explicit Synth(int r, double seconds) : rate(r), out(static_cast<size_t>(seconds * r + 0.5), 0.f) {}

    // A note with a short attack and release so that nothing clicks at its ends.
    void Tone(double start, double dur, double freq, float amp, float harmonic3 = 0.f, double decay = 0.0) {
        size_t a = static_cast<size_t>(start * rate), n = static_cast<size_t>(dur * rate);
        double attack = std::min(0.005, dur / 4), release = std::min(0.03, dur / 3);
        for (size_t i = 0; i < n && a + i < out.size(); ++i) {
            double t = static_cast<double>(i) / rate;
            double env = std::min({1.0, t / attack, (dur - t) / release});
            if (decay > 0) env *= std::exp(-t / decay);
            double ph = 2.0 * 3.14159265358979323846 * freq * t;
            out[a + i] += static_cast<float>(amp * env * (std::sin(ph) + harmonic3 * std::sin(3 * ph)));
        }
    }

    AudioClip Take(std::string name) const {
        AudioClip c;
        c.name = std::move(name);
        c.sampleRate = rate;
        c.channels = 1;
        c.samples.reserve(out.size());
        for (float v : out)
            c.samples.push_back(static_cast<int16_t>(std::clamp(v, -1.f, 1.f) * 32767.f));
        return c;
    }
};

double Note(int semitonesFromA4) {
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

} // namespace

std::vector<AudioClip> SynthesiseStandardClips(int rate) {
    std::vector<AudioClip> clips;
    {
        Synth s(rate, 0.05);
        s.Tone(0, 0.05, 1800, 0.5f, 0.f, 0.008);
        clips.push_back(s.Take("click"));
    }
    {
        Synth s(rate, 0.45);
        s.Tone(0.00, 0.10, Note(3), 0.35f);  // C5
        s.Tone(0.10, 0.10, Note(7), 0.35f);  // E5
        s.Tone(0.20, 0.25, Note(10), 0.35f); // G5
        clips.push_back(s.Take("success"));
    }
    {
        Synth s(rate, 0.32);
        s.Tone(0.00, 0.15, 220, 0.3f, 0.3f);
        s.Tone(0.16, 0.16, 165, 0.3f, 0.3f);
        clips.push_back(s.Take("error"));
    }
    {
        // Four bars of arpeggiated chords (C, Am, F, G) over a bass note; every note ends inside
        // the loop, so it repeats without a seam.
        Synth s(rate, 4.0);
        const int chords[4][3] = {{-9, -5, -2}, {-12, -9, -5}, {-16, -12, -9}, {-14, -10, -7}};
        for (int bar = 0; bar < 4; ++bar) {
            s.Tone(bar, 0.95, Note(chords[bar][0] - 12), 0.18f);
            for (int step = 0; step < 8; ++step) {
                int n = chords[bar][step % 3] + (step >= 4 ? 12 : 0);
                s.Tone(bar + step * 0.125, 0.12, Note(n), 0.12f, 0.f, 0.1);
            }
        }
        clips.push_back(s.Take("music"));
    }
    return clips;
}

// ---------------------------------------------------------------- system

AudioSystem::AudioSystem() : backend_(std::make_unique<SilentAudioBackend>()) {
    for (auto& c : SynthesiseStandardClips())
        AddClip(std::move(c));
}

AudioSystem& AudioSystem::Of(Engine& engine) {
    if (auto* a = engine.GetSystem<AudioSystem>()) return *a;
    return *engine.AddSystem(std::make_unique<AudioSystem>());
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    if (backend_) backend_->StopAll();
    backend_ = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
    ++generation_;
}

AudioClipPtr AudioSystem::Clip(std::string_view name) {
    auto it = clips_.find(name);
    if (it != clips_.end()) return it->second;
    std::string n(name);
    if (std::find(reportedMissing_.begin(), reportedMissing_.end(), n) == reportedMissing_.end()) {
        reportedMissing_.push_back(n);
        Log::Write("[AUDIO] No clip named \"" + Excerpt(n, 80) + "\"");
    }
    return nullptr;
}

void AudioSystem::AddClip(AudioClip clip) {
    std::string name = clip.name;
    clips_[name] = std::make_shared<const AudioClip>(std::move(clip));
}

void AudioSystem::OnInput(Engine& engine) {
    backend_->Advance(engine.time().unscaledDeltaTime);
}

// ---------------------------------------------------------------- source

void AudioSource::SetClip(std::string_view name) {
    clip = AudioSystem::Current().Clip(name);
}

float AudioSource::EffectiveVolume() const {
    return mute ? 0.f : std::clamp(volume, 0.f, 1.f);
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::Write("[AUDIO] Cannot play an inactive audio source on " +
                   (gameObject() ? gameObject()->Path() : std::string("?")));
        return;
    }
    if (!clip) {
        Log::Write("[AUDIO] No clip to play on " + gameObject()->Path());
        return;
    }
    Stop();
    auto& audio = AudioSystem::Current();
    appliedVolume_ = EffectiveVolume();
    voice_ = audio.backend().Play(clip, loop, appliedVolume_);
    voiceGeneration_ = audio.backendGeneration();
}

void AudioSource::Stop() {
    if (!voice_ || !Engine::HasCurrent()) return;
    auto& audio = AudioSystem::Current();
    if (voiceGeneration_ == audio.backendGeneration()) audio.backend().Stop(voice_);
    voice_ = 0;
}

bool AudioSource::isPlaying() const {
    if (!voice_ || !Engine::HasCurrent()) return false;
    auto& audio = AudioSystem::Current();
    return voiceGeneration_ == audio.backendGeneration() && audio.backend().IsPlaying(voice_);
}

double AudioSource::time() const {
    return isPlaying() ? AudioSystem::Current().backend().Time(voice_) : 0.0;
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
    if (!oneShot || !isActiveAndEnabled()) return;
    AudioSystem::Current().backend().Play(oneShot, false,
                                          EffectiveVolume() * std::clamp(volumeScale, 0.f, 1.f));
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::Update() {
    // Volume is a plain field: pass changes on once a frame.
    float v = EffectiveVolume();
    if (v != appliedVolume_ && isPlaying()) {
        AudioSystem::Current().backend().SetVolume(voice_, v);
        appliedVolume_ = v;
    }
}

void AudioSource::OnDisable() {
    Stop();
}

} // namespace engine
