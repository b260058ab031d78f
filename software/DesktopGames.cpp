// The benchmark with its demo, and the games with their frame rate, video speed and counter.
#include <cmath>
#include <string>

#include "core/PC.h"
#include "core/Random.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "player/DataBaseController.h"
#include "player/User.h"
#include "software/DesktopController.h"
#include "software/DesktopRules.h"
#include "software/DesktopTemplate.h"
#include "software/SoftwareController.h"

namespace pcw {

using namespace engine;
using namespace desktop_ui;

namespace {

void Log(const std::string& line) {
    engine::Log::Write("[SOFTWARE] " + line);
}

// The run length, the bar and the part pictures hang on these two numbers: 1600 ticks of 0.0125 s
// last 20 seconds, 1600 steps of 0.000625 fill the bar to 1, and 200 ticks for each picture give
// eight of them. Change one and the others must follow.
constexpr int kBenchmarkTicks = 1600;
constexpr double kBenchmarkTick = 0.0125;

} // namespace

// ---- video and counter ----------------------------------------------------------------------------

void StreamVideo::Awake() {
    // A reference that is already set is kept; the lookup on the own object only fills an empty
    // one.
    if (!rawImage) rawImage = GetComponent<RawImage>();
    if (!videoPlayer) videoPlayer = GetComponent<VideoPlayer>();
}

void StreamVideo::SetClip(VideoClipPtr clip) {
    if (VideoPlayer* p = videoPlayer.get()) p->SetClip(std::move(clip));
}

void StreamVideo::Play(float fps, std::function<void()> onPlayingReady) {
    VideoPlayer* p = videoPlayer.get();
    // Checked before the routine starts, so a missing clip leaves nothing waiting for a
    // preparation that cannot finish.
    if (!p || !p->clip()) {
        Log("No clip to play; the video is skipped");
        return;
    }
    StartRoutine(PlayVideo(std::move(onPlayingReady)));
    // The speed is set here at once, without waiting for the clip to be prepared: 30 frames per
    // second gives 0.5, and 60 or more gives 1.
    p->playbackSpeed = VideoSpeed(fps);
}

Routine StreamVideo::PlayVideo(std::function<void()> onPlayingReady) {
    VideoPlayer* p = videoPlayer.get();
    if (!p) co_return;
    p->Prepare();
    co_await NextFrame();
    // The player is fetched again from its reference after each wait, because it can be destroyed
    // while the routine is suspended; the loop then ends and the null check below leaves without
    // calling back.
    while ((p = videoPlayer.get()) && !p->isPrepared()) {
        co_await WaitSeconds(1);
        if ((p = videoPlayer.get()) && !p->isPrepared()) p->Prepare();
    }
    if (!p) co_return;
    p->SetTargetImage(rawImage.get());
    p->Play();
    // Called only after Play, so the callers can reveal the picture and start the counter together
    // with the video.
    if (onPlayingReady) onPlayingReady();
}

void StreamVideo::Stop() {
    if (VideoPlayer* p = videoPlayer.get()) p->Stop();
}

void FPSGameController::Awake() {
    if (!FPSText)
        if (GameObject* value = gameObject()->Find("FPSValue")) FPSText = value->GetComponent<Text>();
}

void FPSGameController::StartUpdator() {
    // The flag keeps a second loop from writing to the same text. The object must already be
    // active, so callers show the video before they start the counter.
    if (running_ || !gameObject()->activeInHierarchy()) return;
    running_ = true;
    StartRoutine(FPSUpdator());
}

Routine FPSGameController::FPSUpdator() {
    while (running_) {
        const User* user = DataBaseController::localUser();
        // Read again on each round, so a changed monitor limit shows within half a second; 60
        // stands in when there is no user or property.
        const int limit = user && user->property ? user->property->monitor.frequencyLimit : 60;
        // The number jitters less at the limit than under it. With a limit of 60, a target of 200
        // and a draw of -1 show 59, while a target of 45 and a draw of -3 show 42.
        const int r = targetFPS >= static_cast<float>(limit) ? Random::Shared().Int(-1, 1)
                                                             : Random::Shared().Int(-3, 3);
        activeFPS = CounterFPS(targetFPS, limit, r);
        if (Text* t = FPSText.get()) t->text = CounterText(activeFPS);
        co_await WaitSeconds(0.5);
    }
}

// ---- frame rate -----------------------------------------------------------------------------------

GameRequirement DesktopController::Requirement(const std::string& gameName) const {
    for (const GameRequirement& r : gameRequirements)
        if (r.gameName == gameName) return r;
    // The empty entry is usable: it has no clip, so the video is skipped, and its multiplier of 0
    // brings finite scores down to the minimum of 5 frames per second.
    return {};
}

float DesktopController::FPSFor(const GameRequirement& entry) const {
    const PC* p = pc();
    // The same value as the lower bound in GameFPS.
    if (!p) return 5;
    const PCEvaluation e = p->GetBenchmarkEvaluation();
    Log("Game score (CPU + video card + RAM): " + std::to_string(e.cpu + e.vc + e.ram));
    return GameFPS(e, entry.performanceMultiplier, p->softWare.viruses);
}

// ---- benchmark ------------------------------------------------------------------------------------

void DesktopController::OpenBenchmark() {
    SoftwareController* c = software.get();
    if (!c) return;
    SetShown(Window("GEEKBENCH"), true);
    c->openedProgram = OSProgram::GEEKBENCH;
}

void DesktopController::StartBenchmarking() {
    SoftwareController* c = software.get();
    if (!c || c->softwareState != SoftwareState::OSWorkSpace) return;
    // The flag blocks a second run only within the same power-on; one still set by a run of an
    // earlier epoch does not hold up a new start.
    if (benchmarkRunning_ && benchmarkEpoch_ == Epoch()) return;
    benchmarkRunning_ = true;
    benchmarkEpoch_ = Epoch();
    StartRoutine(Benchmarking(Epoch()));
}

Routine DesktopController::Benchmarking(long e) {
    GameObject* w = Window("GEEKBENCH");
    SetShownAt(w, "BenchmarkResults", false);
    SetShownAt(w, "StartButton", false);
    SetShownAt(w, "LoadingPanel", true);
    Image* fill = ImageAt(w, "LoadingPanel/LoadingValue");
    if (fill) fill->SetFillAmount(0);
    // The demo runs beside the bar and takes 9 + 0.2 + 10 = 19.2 seconds, so the window is back
    // just before the results appear at 20.
    StartRoutine(BenchmarkVideo(e));
    // Wait i ends at i x 0.0125 s from the start and the next tick begins then: the run follows
    // the clock, several ticks a frame when frames are longer than a tick.
    const double start = Engine::Current().time().time;
    int started = 0;
    int shownPart = -1;
    float value = 0;
    while (true) {
        const double elapsed = Engine::Current().time().time - start;
        // The small addition keeps a quotient that rounding left just under a whole number from
        // losing a tick. After 0.03 s the quotient is 2.4, so two waits are over and three ticks
        // are due.
        const int waited =
            std::min(kBenchmarkTicks, static_cast<int>(std::floor(elapsed / kBenchmarkTick + 1e-9)));
        const int due = std::min(kBenchmarkTicks, waited + 1);
        GameObject* parts = At(Window("GEEKBENCH"), "LoadingPanel/Parts");
        for (; started < due; ++started) {
            // Ticks 0 to 199 show the child named "0" and ticks 1400 to 1599 the one named "7";
            // shownPart avoids switching the children again on every tick.
            const int part = started / 200;
            if (part != shownPart && parts) {
                for (const auto& child : parts->children())
                    child->SetActive(child->name == std::to_string(part));
                shownPart = part;
            }
            value += 0.000625f;
        }
        if (Image* f = ImageAt(Window("GEEKBENCH"), "LoadingPanel/LoadingValue")) f->SetFillAmount(value);
        // Leaving before the next wait shows the results in the same frame as the full bar, with
        // the epoch already checked.
        if (waited >= kBenchmarkTicks) break;
        co_await NextFrame();
        if (!Live(e)) {
            benchmarkRunning_ = false;
            co_return;
        }
    }
    benchmarkRunning_ = false;
    w = Window("GEEKBENCH");
    SetShownAt(w, "BenchmarkResults", true);
    SetShownAt(w, "StartButton", true);
    SetShownAt(w, "LoadingPanel", false);
    const PC* p = pc();
    if (!p) co_return;
    // Evaluated at the end of the run, so a change to the PC during it counts in the figures.
    const BenchmarkFigures f = FiguresOf(p->GetBenchmarkEvaluation());
    for (size_t i = 0; i < kBenchmarkParts.size(); ++i)
        if (Text* t = TextAt(w, std::string("BenchmarkResults/Parts/") + kBenchmarkParts[i] + "/Value"))
            t->text = std::to_string(f.parts[i]);
    if (Text* t = TextAt(w, "BenchmarkResults/Summ/Value")) t->text = std::to_string(f.summ);
    Log("Benchmark finished: " + std::to_string(f.summ));
}

Routine DesktopController::BenchmarkVideo(long e) {
    SoftwareController* c = software.get();
    if (!c) co_return;
    // Set for the whole demo, including the 9 seconds before the video: StartBenchmarking and
    // PlayGame both require OSWorkSpace and are refused meanwhile.
    c->SetState(SoftwareState::OSGaming);
    co_await WaitSeconds(9);
    if (!Live(e)) co_return;
    const GameRequirement entry = Requirement("3DMARK");
    const float fps = FPSFor(entry);
    GameObject* layer = At(Desktop(), "GameLayer");
    SetShown(layer, true);
    // The demo borrows the layer of the games, so their menu and buttons are hidden; OpenGame
    // shows them again.
    SetShownAt(layer, "GameMenu", false);
    SetShownAt(layer, "CloseGameButton", false);
    SetShownAt(layer, "PlayButton", false);
    co_await WaitSeconds(0.2);
    if (!Live(e)) co_return;
    GameObject* video = At(layer, "Video");
    if (auto* stream = video ? video->GetComponent<StreamVideo>() : nullptr) {
        stream->SetClip(entry.videoClip);
        // The callback can run seconds later, so it holds a reference that it checks instead of a
        // bare pointer.
        Ref<GameObject> videoRef(video);
        stream->Play(fps, [videoRef, fps] {
            GameObject* v = videoRef.get();
            if (!v) return;
            // Must come before StartUpdator, which ignores an inactive object.
            SetShown(v, true);
            if (auto* group = v->GetComponent<CanvasGroup>()) group->alpha = 1;
            if (GameObject* panel = v->Find("FPSPanel"))
                if (auto* counter = panel->GetComponent<FPSGameController>()) {
                    counter->SetTargetFPS(fps);
                    counter->StartUpdator();
                }
        });
    }
    // Counted from the request to play, not from the first picture, so a clip that is slow to
    // prepare is seen for a shorter time.
    co_await WaitSeconds(10);
    if (!Live(e)) co_return;
    if (video)
        if (auto* group = video->GetComponent<CanvasGroup>()) group->alpha = 0;
    if ((c = software.get())) c->SetState(SoftwareState::OSWorkSpace);
    SetShown(At(Desktop(), "GameLayer"), false);
    OpenBenchmark();
}

// ---- games ----------------------------------------------------------------------------------------

void DesktopController::OpenGame(const OSProgram& game) {
    SoftwareController* c = software.get();
    if (!c) return;
    // PlayGame and GameRoutine take the game from here, so a game has to be opened before it can
    // be played.
    c->openedGame = game;
    const GameRequirement entry = Requirement(game.programName);
    GameObject* layer = At(Desktop(), "GameLayer");
    PaintGameMenu(layer, game, entry);
    SetShownAt(layer, "GameMenu", true);
    SetShownAt(layer, "PlayButton", true);
    SetShownAt(layer, "CloseGameButton", true);
    SetShownAt(layer, "Video", false);
    SetShown(layer, true);
}

void DesktopController::PlayGame() {
    SoftwareController* c = software.get();
    // One game at a time: a second play while one runs is ignored.
    if (!c || c->softwareState != SoftwareState::OSWorkSpace || c->openedGame.programName.empty()) return;
    gamePlaying_ = true;
    StartRoutine(GameRoutine(Epoch()));
    // Leaving OSWorkSpace is what makes the check above refuse another play.
    c->SetState(SoftwareState::OSGaming);
}

Routine DesktopController::GameRoutine(long e) {
    SoftwareController* c = software.get();
    if (!c) co_return;
    const GameRequirement entry = Requirement(c->openedGame.programName);
    // Worked out once, so the video speed and the counter's target stay the same for the whole
    // round, even if the PC's viruses change.
    const float fps = FPSFor(entry);
    GameObject* layer = At(Desktop(), "GameLayer");
    SetShownAt(layer, "PlayButton", false);
    GameObject* video = At(layer, "Video");
    SetShown(video, true);
    auto* stream = video ? video->GetComponent<StreamVideo>() : nullptr;
    Ref<StreamVideo> streamRef(stream);
    if (stream) {
        stream->SetClip(entry.videoClip);
        Ref<GameObject> layerRef(layer);
        Ref<GameObject> videoRef(video);
        stream->Play(fps, [layerRef, videoRef, fps] {
            GameObject* v = videoRef.get();
            if (!v) return;
            if (auto* group = v->GetComponent<CanvasGroup>()) group->alpha = 1;
            if (GameObject* panel = v->Find("FPSPanel"))
                if (auto* counter = panel->GetComponent<FPSGameController>()) {
                    counter->SetTargetFPS(fps);
                    counter->StartUpdator();
                }
            PlayClipOn(layerRef.get(), "GameLayerPlay");
        });
    }
    co_await WaitSeconds(20);
    if (!Live(e)) co_return;
    // The menu clip gets two seconds to run before the video behind it stops.
    PlayClipOn(At(Desktop(), "GameLayer"), "GameLayerMenu");
    co_await WaitSeconds(2);
    if (!Live(e)) co_return;
    if (StreamVideo* s = streamRef.get()) s->Stop();
    gamePlaying_ = false;
}

void DesktopController::CloseGame() {
    SoftwareController* c = software.get();
    if (!c) return;
    gamePlaying_ = false;
    SetShown(At(Desktop(), "GameLayer"), false);
    // GameRoutine leaves the state at OSGaming, so this gives the desktop back. In any other state
    // the layer is only hidden, and the PC is not pulled into the work space.
    if (c->softwareState == SoftwareState::OSGaming || c->softwareState == SoftwareState::OSWorkSpace)
        c->SetState(SoftwareState::OSWorkSpace);
}

} // namespace pcw
