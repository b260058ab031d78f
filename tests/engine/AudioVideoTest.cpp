/*
 * Drives audio sources and a video player in an engine without the game, and checks their state as
 * frames pass. Sound goes to a silent backend, which keeps voices and their time without a device,
 * so tests can count voices and read volumes. Video uses a generated one-second clip at 30 frames
 * per second while the engine runs at 60. Changes to a playing source and the preparation of a
 * video take effect with a coming frame, so tests run one before they look.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/Video.h"
#include "engine/ui/Graphic.h"
#include "tests/support/Harness.h"

using namespace engine;
using testing_support::Harness;
using testing_support::HarnessOptions;

namespace {

HarnessOptions NoGame() {
    HarnessOptions o;
    o.registerGame = false;
    return o;
}

class AudioTest : public ::testing::Test {
protected:
    // The harness has to exist before the body runs, because the speaker is created in its engine.
    AudioTest() : h(NoGame()) {
        auto* o = GameObject::Create("Speaker");
        source = o->AddComponent<AudioSource>();
    }
    // The cast is to a reference, so it throws if another kind of backend is in use and the test
    // fails there.
    SilentAudioBackend& silent() {
        return dynamic_cast<SilentAudioBackend&>(AudioSystem::Current().backend());
    }
    Harness h;
    AudioSource* source;
};

TEST_F(AudioTest, StandardClipsAreSynthesised) {
    auto& audio = AudioSystem::Current();
    EXPECT_STREQ(audio.backend().name(), "silent");
    for (const char* name : {"click", "success", "error", "music"}) {
        SCOPED_TRACE(name);
        AudioClipPtr clip = audio.Clip(name);
        ASSERT_TRUE(clip);
        EXPECT_GT(clip->length(), 0.02);
        bool sound = false;
        // Samples are 16 bits wide, so a peak above 1000 is about 3 percent of full scale: enough
        // to tell a sound from silence or faint noise.
        for (int16_t s : clip->Samples())
            sound = sound || s > 1000 || s < -1000;
        EXPECT_TRUE(sound) << "not silence";
    }
    EXPECT_NEAR(audio.Clip("music")->length(), 4.0, 1e-3);
    EXPECT_LT(audio.Clip("click")->length(), 0.1);
    EXPECT_EQ(audio.Clip("Nope"), nullptr);
    // Asked for a second time, so that the count of one shows the message is not repeated.
    audio.Clip("Nope");
    EXPECT_EQ(h.log().Count("No clip named \"Nope\""), 1u) << "reported once";
}

// Standard clips are made when first asked for, once, and their samples only when something needs
// to hear them: the silent backend plays them for their length alone. A clip added under a standard
// name is the one given from then on.
TEST_F(AudioTest, StandardClipsAreMadeOnceWhenNeededAndGiveWayToAddedOnes) {
    auto& audio = AudioSystem::Current();
    for (std::string_view name : kStandardClips)
        EXPECT_TRUE(audio.HasClip(name)) << name;
    EXPECT_FALSE(audio.HasClip("Nope"));
    source->SetClip("music");
    source->loop = true;
    source->Play();
    h.Frames(30);
    AudioClipPtr music = audio.Clip("music");
    EXPECT_EQ(source->clip, music) << "made once";
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.5, 0.02);
    // This has to be looked at before the samples are read below, since reading them is what makes
    // them.
    ASSERT_TRUE(music->pending);
    EXPECT_TRUE(music->pending->made.empty()) << "nothing has made its samples";
    // Index 3 is the music, so this line depends on the order in which the standard clips are
    // synthesised.
    EXPECT_EQ(music->Samples(), SynthesiseStandardClips()[3].samples);
    AudioClip mine;
    mine.name = "click";
    mine.samples.assign(2205, 1000);
    audio.AddClip(mine);
    EXPECT_EQ(audio.Clip("click")->Samples(), mine.samples);
}

TEST_F(AudioTest, PlayStopAndLoopOnTheSilentBackend) {
    // The clip lasts 0.45 s: at 0.2 s it still runs, and at 0.6 s it has ended unless it loops.
    struct Case {
        bool loop;
        double after;
        bool playing;
    } cases[] = {
        {false, 0.2, true},  // "success" lasts 0.45 s
        {false, 0.6, false}, // ran out
        {true, 0.6, true},
        {true, 3.0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "loop " << c.loop << " after " << c.after);
        source->SetClip("success");
        source->loop = c.loop;
        source->Play();
        EXPECT_TRUE(source->isPlaying());
        h.Advance(c.after);
        EXPECT_EQ(source->isPlaying(), c.playing);
        if (c.playing) {
            EXPECT_GE(source->time(), 0.0);
            EXPECT_LT(source->time(), source->clip->length());
        }
        source->Stop();
        EXPECT_FALSE(source->isPlaying());
        EXPECT_EQ(source->time(), 0.0);
    }
    source->loop = true;
    source->Play();
    h.Advance(1.0);
    // After 1 s the loop has gone round twice, 0.9 s, and stands at 0.1 s. The tolerance is a
    // little more than one frame of 1/60 s.
    EXPECT_NEAR(source->time(), std::fmod(1.0, 0.45), 0.02) << "a loop wraps its time";
    source->Play();
    EXPECT_EQ(source->time(), 0.0) << "Play starts over";
    EXPECT_EQ(silent().voiceCount(), 1u) << "the old voice stopped";
}

TEST_F(AudioTest, RefusesWhatCannotPlayAndStopsWhenDisabled) {
    // No clip has been set yet, so Play is refused with a message instead of failing.
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(h.log().Count("[AUDIO] No clip to play"), 1u);

    source->SetClip("music");
    source->loop = true;
    source->gameObject()->SetActive(false);
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(h.log().Count("[AUDIO] Cannot play an inactive audio source"), 1u);

    source->gameObject()->SetActive(true);
    source->Play();
    ASSERT_TRUE(source->isPlaying());
    // Switching off the component alone, with its object still active, also stops the sound and
    // gives its voice back.
    source->SetEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(silent().voiceCount(), 0u);
}

TEST_F(AudioTest, VolumeAndMuteReachThePlayingVoice) {
    source->SetClip("music");
    source->loop = true;
    source->volume = 0.4f;
    source->Play();
    // Finds the voice by trying ids from 1 up to 99. The result of -1 is no possible volume, so a
    // missing voice fails the comparison.
    auto voiceVolume = [&] {
        // The only voice is the source's.
        for (long long v = 1; v < 100; ++v)
            if (silent().IsPlaying(v)) return silent().VolumeOf(v);
        return -1.f;
    };
    EXPECT_FLOAT_EQ(voiceVolume(), 0.4f);
    // The voice gets the new value with the next frame, so one is run before each look. The same
    // holds for mute.
    source->volume = 2.f;
    h.Frames(1);
    EXPECT_FLOAT_EQ(voiceVolume(), 1.f) << "clamped to 1";
    source->mute = true;
    h.Frames(1);
    EXPECT_FLOAT_EQ(voiceVolume(), 0.f);
    EXPECT_TRUE(source->isPlaying()) << "muted is still playing";
}

TEST_F(AudioTest, ANewBackendLeavesOldVoicesStopped) {
    source->SetClip("music");
    source->loop = true;
    source->Play();
    // The source was playing on the old backend. It must not take that voice for one of the new
    // backend's, and it must be able to start a new one there.
    AudioSystem::Current().SetBackend(std::make_unique<SilentAudioBackend>());
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    EXPECT_TRUE(source->isPlaying());
}

// ---------------------------------------------------------------- video

class VideoTest : public ::testing::Test {
protected:
    VideoTest() : h(NoGame()) {
        auto* o = GameObject::Create("Video");
        player = o->AddComponent<VideoPlayer>();
        player->SetClip(VideoClip::Generated("demo", 1.0, 30));
    }
    Harness h;
    VideoPlayer* player;
};

TEST_F(VideoTest, PreparesInAComingFrame) {
    player->Prepare();
    EXPECT_FALSE(player->isPrepared());
    int calls = 0;
    // The listener is added after Prepare and is still called, because the preparation completes
    // only with the next frame.
    player->OnPrepareCompleted(player, [&](VideoPlayer&) { ++calls; });
    h.Frames(1);
    EXPECT_TRUE(player->isPrepared());
    EXPECT_FALSE(player->isPlaying()) << "prepared, not started";
    EXPECT_EQ(calls, 1);
    player->Stop();
    EXPECT_FALSE(player->isPrepared()) << "stopping lets go of the clip";

    player->SetClip(nullptr);
    player->Prepare();
    EXPECT_EQ(h.log().Count("[VIDEO] No clip to prepare"), 1u);
}

TEST_F(VideoTest, TimeAdvancesWithPlaybackSpeed) {
    // Thirty frames are half a second, so a speed of 1.5 gives 0.75 s. Speeds of 0 and below hold
    // the time at 0 while the player still counts as playing. The Stop makes each round start
    // unprepared and from the beginning.
    for (float speed : {1.f, 0.5f, 1.5f, 0.f, -1.f}) {
        SCOPED_TRACE(speed);
        player->Stop();
        player->playbackSpeed = speed;
        player->Play();
        h.Frames(1); // prepared and started; time starts counting from the next frame
        ASSERT_TRUE(player->isPlaying());
        EXPECT_EQ(player->time(), 0.0);
        h.Frames(30);
        EXPECT_NEAR(player->time(), 0.5 * std::max(0.f, speed), 1e-6);
        // The small addition keeps a time that rounding left just under a frame's border from
        // being floored to the frame before.
        EXPECT_EQ(player->frame(), static_cast<long long>(std::floor(player->time() * 30 + 1e-9)));
    }
    player->playbackSpeed = 1;
    player->Pause();
    double t = player->time();
    h.Frames(10);
    EXPECT_EQ(player->time(), t);
    h.engine().SetTimeScale(0.5);
    // Play goes on from the paused time. Twelve frames are 0.2 s, which the time scale of 0.5
    // halves to 0.1 s.
    player->Play(); // between frames: the next frame counts
    h.Frames(12);
    EXPECT_NEAR(player->time(), t + 0.1, 1e-6) << "engine time, scaled";
}

TEST_F(VideoTest, LoopPointFiresOncePerPass) {
    int passes = 0;
    player->OnLoopPointReached(player, [&](VideoPlayer& p) {
        ++passes;
        EXPECT_EQ(&p, player);
    });
    auto* other = GameObject::Create("Gone");
    int goneCalls = 0;
    player->OnLoopPointReached(other, [&](VideoPlayer&) { ++goneCalls; });
    // The owner goes before playback starts, so its listener must not be called at all.
    DestroyImmediate(other);

    player->isLooping = true;
    player->playbackSpeed = 2;
    player->Play();
    h.Frames(1);
    // At double speed 31 frames cover 1.033 s of the clip: one pass, with 0.033 s of the next.
    // Sixty more frames add 2 s and so two more passes.
    h.Frames(31); // 1.033 s of a 1 s clip
    EXPECT_EQ(passes, 1);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_NEAR(player->time(), 31.0 / 60 * 2 - 1, 1e-6);
    h.Frames(60);
    EXPECT_EQ(passes, 3);
    EXPECT_EQ(goneCalls, 0) << "a destroyed owner's listener is dropped";

    player->isLooping = false;
    // From 0.033 s the end is 29 frames away. The remaining frames must not count another pass.
    h.Frames(60);
    EXPECT_EQ(passes, 4);
    EXPECT_FALSE(player->isPlaying()) << "stops at the end";
    EXPECT_EQ(player->time(), 1.0);
    // One second at 30 frames per second would be frame 30, but the frames run from 0 to 29, so
    // the number is held at the last.
    EXPECT_EQ(player->frame(), 29) << "the last frame stays";
    player->Play();
    EXPECT_EQ(player->time(), 0.0) << "played out: from the start again";
}

TEST_F(VideoTest, FramesAreGeneratedAndShownOnTheTargetImage) {
    auto* canvas = GameObject::Create("Screen");
    auto* image = canvas->AddComponent<RawImage>();
    player->SetTargetImage(image);
    player->Play();
    // This frame prepares the clip, starts it and puts its first picture on the image.
    h.Frames(1);
    Color first = player->frameColor();
    EXPECT_EQ(image->texture.placeholderColor, first);
    EXPECT_EQ(image->texture.label, "demo");
    h.Frames(15);
    EXPECT_NE(player->frameColor(), first) << "the picture changes as it plays";
    EXPECT_EQ(image->texture.placeholderColor, player->frameColor());
    // The path carries the frame number, so it changes with the picture. After 15 engine frames
    // the time is 0.25 s, which is 7.5 clip frames and so frame 7.
    EXPECT_EQ(image->texture.path, "video:demo#" + std::to_string(player->frame()));
}

} // namespace
