/*
 * Turns clip names into playable sound and keeps track of what is playing, with or without a sound
 * device. Short tunes are written as notes into a float buffer and converted to 16-bit samples, at
 * once or when Samples() is first called. AudioSystem caches clips by name and owns the backend,
 * whose clock it moves on once a frame. An AudioSource asks that backend for a voice and keeps its
 * id together with the backend generation. Replacing the backend raises the generation, so ids
 * from the old one are ignored.
 */
#include "engine/Audio.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/Log.h"

namespace engine {

// ---------------------------------------------------------------- silent backend

AudioBackend::Voice SilentAudioBackend::Play(const AudioClipPtr& clip, bool loop, float volume) {
    // Only the length counts here: samples still to make stay so.
    if (!clip || clip->SampleCount() == 0) return 0;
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

constexpr double kPi = 3.14159265358979323846;

struct Synth {
    int rate;
    std::vector<float> out;
    // Rounds to the nearest sample, so 0.32 s at 22050 Hz gives 7056 even if the product lands
    // just below. Pending clips use the same count, which keeps their length equal to that of the
    // finished samples.
    static size_t Count(int r, double seconds) { return static_cast<size_t>(seconds * r + 0.5); }
    explicit Synth(int r, double seconds) : rate(r), out(Count(r, seconds), 0.f) {}

    // A note with a short attack and release so that nothing clicks at its ends. The sine turns as a
    // unit phasor and the decay as a running factor, one multiply a sample each instead of a sin and
    // an exp; sin 3x comes from sin x.
    void Tone(double start, double dur, double freq, float amp, float harmonic3 = 0.f, double decay = 0.0) {
        size_t a = static_cast<size_t>(start * rate), n = static_cast<size_t>(dur * rate);
        // Short notes shrink their ramps so that attack and release don't overlap: a 0.05 s note
        // rises for 0.005 s and falls for about 0.017 s.
        double attack = std::min(0.005, dur / 4), release = std::min(0.03, dur / 3);
        const double step = 2.0 * kPi * freq / rate;
        const double stepCos = std::cos(step), stepSin = std::sin(step);
        // After `decay` seconds the gain has dropped to 1/e, about 37%. A decay of 0 keeps it at
        // 1.
        const double fade = decay > 0 ? std::exp(-1.0 / (decay * rate)) : 1.0;
        double re = 1.0, im = 0.0, gain = 1.0;
        for (size_t i = 0; i < n && a + i < out.size(); ++i) {
            double t = static_cast<double>(i) / rate;
            double env = std::min({1.0, t / attack, (dur - t) / release}) * gain;
            double s1 = im, s3 = im * (3.0 - 4.0 * im * im);
            // Adds to the buffer instead of overwriting, so overlapping notes mix, as the bass and
            // the arpeggio do.
            out[a + i] += static_cast<float>(amp * env * (s1 + harmonic3 * s3));
            // Both new parts need the old re and im, so re is replaced last, through nextRe.
            const double nextRe = re * stepCos - im * stepSin;
            im = re * stepSin + im * stepCos;
            re = nextRe;
            gain *= fade;
        }
    }

    std::vector<int16_t> Take() const {
        std::vector<int16_t> samples;
        samples.reserve(out.size());
        // Clamping comes before the cast because mixed notes can pass 1, and a float outside the
        // int16_t range has no defined conversion.
        for (float v : out)
            samples.push_back(static_cast<int16_t>(std::clamp(v, -1.f, 1.f) * 32767.f));
        return samples;
    }
};

// Twelve semitones double the frequency: 3 gives about 523.25 Hz and -12 gives 220 Hz.
double Note(int semitonesFromA4) {
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

// The standard clips: each one's length, and the notes that make it.
struct StandardClip {
    std::string_view name;
    double seconds;
    void (*compose)(Synth&);
};

constexpr StandardClip kStandard[] = {
    {"click", 0.05, [](Synth& s) { s.Tone(0, 0.05, 1800, 0.5f, 0.f, 0.008); }},
    {"success", 0.45,
     [](Synth& s) {
         s.Tone(0.00, 0.10, Note(3), 0.35f);  // C5
         s.Tone(0.10, 0.10, Note(7), 0.35f);  // E5
         s.Tone(0.20, 0.25, Note(10), 0.35f); // G5
     }},
    {"error", 0.32,
     [](Synth& s) {
         s.Tone(0.00, 0.15, 220, 0.3f, 0.3f);
         s.Tone(0.16, 0.16, 165, 0.3f, 0.3f);
     }},
    // Four bars of arpeggiated chords (C, Am, F, G) over a bass note; every note ends inside the loop,
    // so it repeats without a seam.
    {"music", 4.0,
     [](Synth& s) {
         // Semitones from A4, one row a bar of one second.
         const int chords[4][3] = {{-9, -5, -2}, {-12, -9, -5}, {-16, -12, -9}, {-14, -10, -7}};
         for (int bar = 0; bar < 4; ++bar) {
             s.Tone(bar, 0.95, Note(chords[bar][0] - 12), 0.18f);
             for (int step = 0; step < 8; ++step) {
                 // Cycles through the three chord notes and moves up an octave from the fifth step
                 // on. In bar 0, step 5 takes -2 + 12 = 10, played at 0.625 s.
                 int n = chords[bar][step % 3] + (step >= 4 ? 12 : 0);
                 s.Tone(bar + step * 0.125, 0.12, Note(n), 0.12f, 0.f, 0.1);
             }
         }
     }},
};

std::vector<int16_t> Make(const StandardClip& clip, int rate) {
    Synth s(rate, clip.seconds);
    clip.compose(s);
    return s.Take();
}

} // namespace

const std::vector<int16_t>& AudioClip::Samples() const {
    if (!pending) return samples;
    // Copies of a clip share one Pending, so the samples are made once for all of them, even when
    // several threads ask together. `samples` stays empty for such a clip, so readers must go
    // through Samples().
    std::call_once(pending->once, [p = pending.get()] { p->made = p->make(); });
    return pending->made;
}

std::optional<AudioClip> SynthesiseStandardClip(std::string_view name, int rate, bool later) {
    for (const StandardClip& standard : kStandard) {
        if (standard.name != name) continue;
        AudioClip c;
        c.name = std::string(name);
        c.sampleRate = rate;
        c.channels = 1;
        if (later) {
            c.pending = std::make_shared<AudioClip::Pending>();
            c.pending->count = Synth::Count(rate, standard.seconds);
            // Capturing the entry by reference works because kStandard has static storage and
            // outlives every clip. The rate is copied, since the parameter is gone by the time
            // this runs.
            c.pending->make = [&standard, rate] { return Make(standard, rate); };
        } else {
            c.samples = Make(standard, rate);
        }
        return c;
    }
    return std::nullopt;
}

std::vector<AudioClip> SynthesiseStandardClips(int rate) {
    std::vector<AudioClip> clips;
    // The result is dereferenced unchecked, so each name in kStandardClips must have an entry in
    // kStandard.
    for (std::string_view name : kStandardClips)
        clips.push_back(*SynthesiseStandardClip(name, rate));
    return clips;
}

// ---------------------------------------------------------------- system

AudioSystem::AudioSystem() : backend_(std::make_unique<SilentAudioBackend>()) {}

AudioSystem& AudioSystem::Of(Engine& engine) {
    if (auto* a = engine.GetSystem<AudioSystem>()) return *a;
    return *engine.AddSystem(std::make_unique<AudioSystem>());
}

// Null selects the silent backend, so backend() always has something to return. The new backend
// may hand out the same ids again, which is why the generation has to change with it.
void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    if (backend_) backend_->StopAll();
    backend_ = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
    ++generation_;
}

AudioClipPtr AudioSystem::Clip(std::string_view name) {
    // The library is searched before the standard clips, so an added clip wins over a standard one
    // of the same name.
    auto it = clips_.find(name);
    if (it != clips_.end()) return it->second;
    // A standard clip is made the first time it is asked for, its samples when they are first needed.
    if (std::optional<AudioClip> standard = SynthesiseStandardClip(name, 22050, true)) {
        auto clip = std::make_shared<const AudioClip>(std::move(*standard));
        clips_.emplace(std::string(name), clip);
        return clip;
    }
    std::string n(name);
    if (std::find(reportedMissing_.begin(), reportedMissing_.end(), n) == reportedMissing_.end()) {
        reportedMissing_.push_back(n);
        Log::Write("[AUDIO] No clip named \"" + Excerpt(n, 80) + "\"");
    }
    return nullptr;
}

// Answers for standard clips without making them, and unlike Clip() logs nothing for an unknown
// name.
bool AudioSystem::HasClip(std::string_view name) const {
    if (clips_.count(name) != 0) return true;
    for (std::string_view standard : kStandardClips)
        if (standard == name) return true;
    return false;
}

void AudioSystem::AddClip(AudioClip clip) {
    // The name is copied first because the clip is moved from in the next statement. Sources
    // already holding the replaced clip keep it through their shared pointer.
    std::string name = clip.name;
    clips_[name] = std::make_shared<const AudioClip>(std::move(clip));
}

void AudioSystem::OnInput(Engine& engine) {
    // Unscaled time keeps sound running at its real speed when game time is slowed or paused.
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
    // Runs after the checks, so a Play refused for a missing clip leaves the current voice
    // sounding.
    Stop();
    auto& audio = AudioSystem::Current();
    appliedVolume_ = EffectiveVolume();
    voice_ = audio.backend().Play(clip, loop, appliedVolume_);
    voiceGeneration_ = audio.backendGeneration();
}

void AudioSource::Stop() {
    if (!voice_ || !Engine::HasCurrent()) return;
    auto& audio = AudioSystem::Current();
    // An id from an earlier backend may match another source's voice on the present one, so it is
    // dropped without a Stop call.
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

// The voice id is not kept, so Stop(), disabling the source and later volume changes don't reach
// this sound. Its volume is fixed here: 0.5 on the source with a scale of 0.5 plays at 0.25.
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
    // The backend is called only on a change. While nothing plays the change is left alone, since
    // Play() reads the volume afresh.
    if (v != appliedVolume_ && isPlaying()) {
        AudioSystem::Current().backend().SetVolume(voice_, v);
        appliedVolume_ = v;
    }
}

void AudioSource::OnDisable() {
    Stop();
}

} // namespace engine
