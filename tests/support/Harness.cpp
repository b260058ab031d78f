/*
 * Runs a whole game engine inside a test and lets the test play it as a user would. Construction
 * builds an engine with fixed-step frames, an in-memory store and a temporary data folder. Input
 * calls then go through the UI driver, whose error text becomes a gtest result, and a successful
 * input is followed by a frame so that the game can react before the next check. Methods that
 * step, search or send input make this engine the current one for their duration, which lets
 * several harnesses take turns in one process.
 */
#include "tests/support/Harness.h"

#include <cmath>
#include <random>

#include "engine/Device.h"
#include "engine/KeyValueStore.h"
#include "engine/anim/Animation.h"
#include "engine/ui/Dropdown.h"

namespace testing_support {

Harness::Harness(HarnessOptions options) : options_(options) {
    engine::Log::SetEcho(false);
    Start();
}

// Builds everything anew from the kept options. The store and data folder are new too, so nothing
// saved before carries over, and pointers into the old engine are dead afterwards.
void Harness::Restart() {
    Stop();
    Start();
}

void Harness::Start() {
    const HarnessOptions& options = options_;
    std::random_device rd;
    // Two random draws in the name keep test processes running at the same time out of each
    // other's folders.
    dataDir_ =
        std::filesystem::temp_directory_path() / ("pcw-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(dataDir_);
    SeedUnderTest(options.seed);

    engine::EngineOptions eo;
    eo.frameClock = std::make_unique<engine::FixedStepClock>();
    auto clock = std::make_unique<engine::ManualDeviceClock>();
    // The engine takes ownership of the clock, so this raw pointer has to be taken before the move
    // and is valid only as long as the engine lives.
    deviceClock_ = clock.get();
    eo.deviceClock = std::move(clock);
    engine_ = std::make_unique<engine::Engine>(std::move(eo));

    auto device = std::make_unique<engine::Device>();
    device->SetDataFolder(dataDir_);
    device->SetUrlMode(engine::Device::UrlMode::Record);
    engine_->SetDevice(std::move(device));
    engine_->SetStore(std::make_unique<engine::MemoryKeyValueStore>());
    driver_ = std::make_unique<engine::UIDriver>(*engine_);
    // Registration and the first scene load run with this engine as the current one; the scope
    // ends when the method returns.
    const engine::Engine::CurrentScope current(*engine_);
    if (options.registerGame) RegisterUnderTest(*engine_);
    if (options.startScene >= 0) engine_->LoadSceneNow(options.startScene);
}

Harness::~Harness() {
    Stop();
}

// The driver holds on to the engine it was built with, so it goes first. Removing the folder
// reports through an error code instead of throwing, because the destructor comes through here.
void Harness::Stop() {
    driver_.reset();
    engine_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
}

// Steps at least once, even for zero seconds. The clock to measure by is chosen once, before the
// first step. With frames of 1/60 s, 0.1 s takes six steps, and the small tolerance stops a
// rounding error from adding a seventh.
void Harness::Advance(double seconds) {
    const engine::Engine::CurrentScope current(*engine_);
    // With time stopped (scale 0), real time is what passes.
    bool scaled = engine_->time().timeScale > 0;
    auto now = [&] { return scaled ? engine_->time().time : engine_->time().realtimeSinceStartup; };
    double until = now() + seconds;
    do {
        engine_->Step();
    } while (now() + 1e-9 < until);
}

void Harness::Frames(int n) {
    const engine::Engine::CurrentScope current(*engine_);
    for (int i = 0; i < n; ++i)
        engine_->Step();
}

engine::GameObject* Harness::Find(const std::string& path) const {
    const engine::Engine::CurrentScope current(*engine_);
    return engine_->Find(path);
}

::testing::AssertionResult Harness::Result(const std::string& error, const std::string& what) {
    // An empty error text means success throughout the driver calls.
    if (error.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << what << ": " << error;
}

::testing::AssertionResult Harness::Tap(const std::string& path) {
    const engine::Engine::CurrentScope current(*engine_);
    std::string err = driver_->Tap(path);
    if (err.empty()) Frames(1);
    return Result(err, "tap " + path);
}

::testing::AssertionResult Harness::LongPress(const std::string& path, double seconds) {
    const engine::Engine::CurrentScope current(*engine_);
    std::string err = driver_->Press(path);
    if (!err.empty()) return Result(err, "long press " + path);
    Frames(1);
    // The release goes in the first frame at or after the hold time.
    const double step = 1.0 / 60.0;
    // The hold is counted from the end of the frame that saw the press. For 0.5 s at 60 frames a
    // second, the loop runs 29 steps and the release lands in the 30th.
    double until = engine_->time().time + seconds;
    while (engine_->time().time + step < until - 1e-9)
        engine_->Step();
    err = driver_->Release();
    Frames(1);
    return Result(err, "long press " + path);
}

::testing::AssertionResult Harness::Type(const std::string& path, const std::string& text) {
    const engine::Engine::CurrentScope current(*engine_);
    std::string err = driver_->Type(path, text);
    if (err.empty()) Frames(1);
    return Result(err, "type into " + path);
}

::testing::AssertionResult Harness::PickDropdown(const std::string& path, int index) {
    const engine::Engine::CurrentScope current(*engine_);
    std::string what = "pick option " + std::to_string(index) + " of " + path;
    engine::GameObject* o = driver_->FindAny(path);
    auto* dropdown = o ? o->GetComponent<engine::Dropdown>() : nullptr;
    if (!dropdown) return Result("not a dropdown", what);
    if (!dropdown->IsExpanded()) {
        std::string err = driver_->TapObject(o);
        if (!err.empty()) return Result(err, what);
        Frames(1);
    }
    // The option is looked up only after a closed list has been tapped open and given a frame.
    engine::GameObject* item = dropdown->itemObject(index);
    if (!item) return Result("the list has no option " + std::to_string(index), what);
    std::string err = driver_->TapObject(item);
    if (err.empty()) Frames(1);
    return Result(err, what);
}

::testing::AssertionResult Harness::SetSlider(const std::string& path, float value) {
    const engine::Engine::CurrentScope current(*engine_);
    std::string err = driver_->SetSlider(path, value);
    if (err.empty()) Frames(1);
    return Result(err, "set slider " + path);
}

::testing::AssertionResult Harness::Key(const std::string& name) {
    const engine::Engine::CurrentScope current(*engine_);
    std::string err = driver_->Key(name);
    if (err.empty()) Frames(1);
    return Result(err, "key " + name);
}

::testing::AssertionResult Harness::Scroll(const std::string& path, float notches) {
    const engine::Engine::CurrentScope current(*engine_);
    std::string err = driver_->Scroll(path, notches);
    if (err.empty()) Frames(1);
    return Result(err, "scroll " + path);
}

std::string Harness::TextOf(const std::string& path) const {
    const engine::Engine::CurrentScope current(*engine_);
    return engine::UIDriver::TextOf(driver_->FindAny(path));
}

bool Harness::IsShown(const std::string& path) const {
    const engine::Engine::CurrentScope current(*engine_);
    return engine::UIDriver::IsShown(driver_->FindAny(path));
}

// An empty result can also mean that the object is missing or has no Animation.
std::vector<std::string> Harness::ClipsPlayed(const std::string& path) const {
    const engine::Engine::CurrentScope current(*engine_);
    engine::GameObject* o = driver_->FindAny(path);
    auto* a = o ? o->GetComponent<engine::Animation>() : nullptr;
    return a ? a->clipsPlayed() : std::vector<std::string>{};
}

// Each call refills the same list, so copy the result to compare two frames.
const engine::DrawList& Harness::Draw() {
    engine_->BuildDrawList(drawList_);
    return drawList_;
}

} // namespace testing_support
