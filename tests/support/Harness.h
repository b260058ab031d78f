#pragma once
// Starts the game headless with a fresh data folder, an in-memory store, a seeded random
// source and fixed 1/60 s frames, and acts on it as a player would.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/DrawList.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/UIDriver.h"

namespace testing_support {

// Each test program says what it tests: it seeds the game's random source (when it has one) and
// registers the scenes and templates of the folders under test (tests/<folder>/UnderTest.cpp).
void SeedUnderTest(uint64_t seed);
void RegisterUnderTest(engine::Engine& engine);

struct HarnessOptions {
    uint64_t seed = 12345;
    bool registerGame = true; // register the game's scenes and templates
    int startScene = -1;      // load this scene at once (-1: none)
};

class Harness {
public:
    explicit Harness(HarnessOptions options = {});
    ~Harness();
    // A fresh engine (and with it a fresh run of the game) in a fresh data folder, as at
    // construction; for the next case of a table.
    void Restart();

    engine::Engine& engine() { return *engine_; }
    // Makes this harness's engine the one in use until the scope ends, for calls of the game's
    // static forms from a test body while another harness lives (every harness call does it itself).
    [[nodiscard]] engine::Engine::CurrentScope Use() { return engine::Engine::CurrentScope(*engine_); }
    engine::ManualDeviceClock& deviceClock() { return *deviceClock_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    engine::LogCapture& log() { return log_; }

    // Runs frames until the given game seconds have passed (at least one frame).
    void Advance(double seconds);
    void Frames(int n);
    // An active object by name or path from a root; null when not shown.
    engine::GameObject* Find(const std::string& path) const;

    // --- acting as a player; each fails (with the reason) when a real tap would not reach
    // the widget: missing, hidden, not interactable, covered, or under a modal panel ---
    // A tap at the widget's centre (press and release in one frame).
    [[nodiscard]] ::testing::AssertionResult Tap(const std::string& path);
    // Presses, holds for the given game seconds, releases at the first frame after them.
    [[nodiscard]] ::testing::AssertionResult LongPress(const std::string& path, double seconds);
    // Taps the field, types the text and presses Enter (which ends the edit).
    [[nodiscard]] ::testing::AssertionResult Type(const std::string& path, const std::string& text);
    // Opens the dropdown and taps the option.
    [[nodiscard]] ::testing::AssertionResult PickDropdown(const std::string& path, int index);
    // Taps the slider where it gives the value.
    [[nodiscard]] ::testing::AssertionResult SetSlider(const std::string& path, float value);
    // A key pressed and released in one frame ("escape", "enter", "a" ...).
    [[nodiscard]] ::testing::AssertionResult Key(const std::string& name);
    // A wheel turn over the widget (positive scrolls up).
    [[nodiscard]] ::testing::AssertionResult Scroll(const std::string& path, float notches);

    // The text shown by a widget (as stored, with any rich tags); "" when missing.
    std::string TextOf(const std::string& path) const;
    // Active, on a canvas, not faded out.
    bool IsShown(const std::string& path) const;
    // Every clip started on the object's Animation, in order.
    std::vector<std::string> ClipsPlayed(const std::string& path) const;
    // What the frame shows now.
    const engine::DrawList& Draw();
    engine::UIDriver& driver() { return *driver_; }

private:
    void Start();
    void Stop();
    ::testing::AssertionResult Result(const std::string& error, const std::string& what);

    HarnessOptions options_;
    std::filesystem::path dataDir_;
    engine::LogCapture log_;
    engine::ManualDeviceClock* deviceClock_ = nullptr;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::UIDriver> driver_;
    engine::DrawList drawList_;
};

} // namespace testing_support
