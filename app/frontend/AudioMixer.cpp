/*
 * Plays engine clips through SDL_mixer. Installing opens the device and hands a backend to the
 * engine's audio system; removing puts a silent one in its place. To play a clip, the backend
 * wraps its samples as a WAV, lets the mixer load that once, keeps the chunk by clip address and
 * starts it on a free channel. Callers hold voice numbers, not channels: a table with one slot per
 * channel records the voice last started there, and later calls find their channel through it.
 */
#include "app/frontend/AudioMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/Audio.h"
#include "engine/Log.h"

namespace app {

namespace {

// Sizes both the mixer's channels and the backend's table, so a channel number is also a valid
// index into the table.
constexpr int kChannels = 16;

// Low byte first, as WAV wants, whatever the host's byte order: 0x1234 is stored as 34 12.
void Put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v & 0xff));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xff));
}
void PutTag(std::vector<uint8_t>& b, const char* tag) {
    b.insert(b.end(), tag, tag + 4);
}

// A clip as a WAV file in memory, so the mixer converts it to the device's format itself.
std::vector<uint8_t> ToWav(const engine::AudioClip& clip) {
    const std::vector<int16_t>& samples = clip.Samples();
    auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    auto channels = static_cast<uint16_t>(clip.channels);
    auto rate = static_cast<uint32_t>(clip.sampleRate);
    std::vector<uint8_t> b;
    b.reserve(44 + dataBytes);
    PutTag(b, "RIFF");
    // The RIFF size leaves out its own tag and size field: 44 header bytes less 8 gives 36, plus
    // the samples.
    Put32(b, 36 + dataBytes);
    PutTag(b, "WAVE");
    PutTag(b, "fmt ");
    Put32(b, 16);
    Put16(b, 1); // PCM
    Put16(b, channels);
    Put32(b, rate);
    // Bytes per second: 44100 Hz in stereo gives 44100 * 2 * 2 = 176400.
    Put32(b, rate * channels * 2);
    Put16(b, static_cast<uint16_t>(channels * 2));
    Put16(b, 16);
    PutTag(b, "data");
    Put32(b, dataBytes);
    for (int16_t s : samples)
        Put16(b, static_cast<uint16_t>(s));
    return b;
}

class MixerBackend final : public engine::AudioBackend {
public:
    MixerBackend() : channels_(kChannels) {}
    ~MixerBackend() override {
        // Playback ends before the chunks it reads are freed, and the chunks go before the device
        // closes.
        Mix_HaltChannel(-1);
        for (auto& [clip, entry] : chunks_)
            Mix_FreeChunk(entry.chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    static std::unique_ptr<MixerBackend> Open() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            engine::Log::Write(std::string("[AUDIO] No sound device: ") + SDL_GetError());
            return nullptr;
        }
        if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
            engine::Log::Write(std::string("[AUDIO] Cannot open the sound device: ") + Mix_GetError());
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return nullptr;
        }
        Mix_AllocateChannels(kChannels);
        return std::unique_ptr<MixerBackend>(new MixerBackend());
    }

    Voice Play(const engine::AudioClipPtr& clip, bool loop, float volume) override {
        Mix_Chunk* chunk = ChunkOf(clip);
        if (!chunk) return 0;
        int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (ch < 0 || ch >= kChannels) return 0; // every channel busy
        Mix_Volume(ch, ToMixer(volume));
        // Numbers start at 1, because 0 tells the caller that nothing is playing.
        Voice v = next_++;
        channels_[static_cast<size_t>(ch)] = {v, SDL_GetTicks64(), loop, clip->length()};
        return v;
    }
    void Stop(Voice voice) override {
        if (int ch = ChannelOf(voice); ch >= 0) {
            Mix_HaltChannel(ch);
            channels_[static_cast<size_t>(ch)].voice = 0;
        }
    }
    void StopAll() override {
        Mix_HaltChannel(-1);
        for (auto& c : channels_)
            c.voice = 0;
    }
    bool IsPlaying(Voice voice) const override { return ChannelOf(voice) >= 0; }
    void SetVolume(Voice voice, float volume) override {
        if (int ch = ChannelOf(voice); ch >= 0) Mix_Volume(ch, ToMixer(volume));
    }
    // Measured by the clock since Play, not by the device. Six seconds into a 2.5 s clip this
    // gives 1.0 when it loops and 2.5 when it does not.
    double Time(Voice voice) const override {
        int ch = ChannelOf(voice);
        if (ch < 0) return 0.0;
        const Channel& c = channels_[static_cast<size_t>(ch)];
        double t = static_cast<double>(SDL_GetTicks64() - c.started) / 1000.0;
        if (c.length <= 0) return 0.0;
        return c.loop ? std::fmod(t, c.length) : std::min(t, c.length);
    }
    const char* name() const override { return "mixer"; }

private:
    struct Channel {
        Voice voice = 0;
        Uint64 started = 0;
        bool loop = false;
        double length = 0;
    };
    struct ChunkEntry {
        engine::AudioClipPtr clip; // kept so the key stays this clip
        Mix_Chunk* chunk;
    };

    static int ToMixer(float volume) {
        return static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME));
    }

    // A channel may have been taken over by a later voice: only its own voice counts.
    int ChannelOf(Voice voice) const {
        if (voice == 0) return -1;
        // A slot keeps its voice after a sound ends by itself, so the mixer is asked whether the
        // channel still plays.
        for (size_t i = 0; i < channels_.size(); ++i)
            if (channels_[i].voice == voice)
                return Mix_Playing(static_cast<int>(i)) ? static_cast<int>(i) : -1;
        return -1;
    }

    Mix_Chunk* ChunkOf(const engine::AudioClipPtr& clip) {
        if (!clip || clip->SampleCount() == 0) return nullptr;
        auto it = chunks_.find(clip.get());
        if (it != chunks_.end()) return it->second.chunk;
        std::vector<uint8_t> wav = ToWav(*clip);
        // The 1 makes the mixer close the stream. The chunk holds its own converted samples, so
        // the local WAV bytes may go afterwards.
        Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
        // A failure is not remembered: the next Play of this clip tries, and logs, again.
        if (!chunk) {
            engine::Log::Write("[AUDIO] Cannot load the clip \"" + clip->name + "\": " + Mix_GetError());
            return nullptr;
        }
        chunks_[clip.get()] = {clip, chunk};
        return chunk;
    }

    std::vector<Channel> channels_;
    std::map<const engine::AudioClip*, ChunkEntry> chunks_;
    Voice next_ = 1;
};

} // namespace

bool InstallMixerAudio(engine::Engine& engine) {
    auto backend = MixerBackend::Open();
    if (!backend) return false;
    engine::AudioSystem::Of(engine).SetBackend(std::move(backend));
    return true;
}

void RemoveMixerAudio(engine::Engine& engine) {
    engine::AudioSystem::Of(engine).SetBackend(std::make_unique<engine::SilentAudioBackend>());
}

} // namespace app
