/*
 * Turns program names, wallpaper ids, PC scores and random draws into plain results for the
 * desktop to show. The functions keep no state and draw nothing at random themselves, so the same
 * input gives the same answer. Out-of-range input is clamped or mapped to a default rather than
 * reported.
 */
#include "software/DesktopRules.h"

#include <algorithm>
#include <cmath>

namespace pcw {
namespace {

constexpr const char* kGames[] = {"GTAV",     "FORTNITE", "CSGO",    "MINECRAFT", "COD4",
                                  "DOTA2",    "GTASA",    "PORTAL2", "PUBG",      "SUPERMARIO64",
                                  "WITCHER3", "WOT",      "VALORANT"};

long long Trunc(float v) {
    // Casting an infinite or NaN value to an integer is undefined, so those give 0.
    return std::isfinite(v) ? static_cast<long long>(std::trunc(v)) : 0;
}

} // namespace

bool IsGameName(const std::string& programName) {
    return std::find(std::begin(kGames), std::end(kGames), programName) != std::end(kGames);
}

ProgramWindow WindowFor(const std::string& name) {
    if (name == "DRIVERPACK") return ProgramWindow::DriverPack;
    if (name == "CCLEANER") return ProgramWindow::Cleaner;
    if (name == "AVAST" || name == "ESET") return ProgramWindow::Antivirus;
    if (name == "GEEKBENCH") return ProgramWindow::Benchmark;
    if (name == "WALL") return ProgramWindow::Wallpapers;
    if (name == "CHROME") return ProgramWindow::Browser;
    if (IsGameName(name)) return ProgramWindow::Game;
    return ProgramWindow::None;
}

InstallTraces TracesFor(int r, int trash) {
    return {std::max(r - 2, 0), std::clamp(trash, 0, 249)};
}

int WallpaperIndex(int id, int n) {
    return id >= 1 && id <= n ? id : 0;
}

int StepWallpaper(int id, int n, int step) {
    if (n <= 0) return 0;
    const int from = WallpaperIndex(id, n);
    const int count = n + 1;
    // A remainder in C++ can be negative, hence the added count: with three custom wallpapers, a
    // step of -1 from 0 gives -1, then 3, the last one.
    return ((from + step) % count + count) % count;
}

std::string TrashSizeText(const std::string& templateText, int trashSize) {
    static const std::string kMark = "560MB";
    const std::string size = std::to_string(trashSize) + "MB";
    std::string out = templateText;
    const size_t at = out.find(kMark);
    // A template without the mark comes back unchanged.
    if (at != std::string::npos) out.replace(at, kMark.size(), size);
    return out;
}

float GameFPS(const PCEvaluation& e, float performanceMultiplier, int viruses) {
    const float base = (e.cpu + e.vc + e.ram) * performanceMultiplier;
    const float fps = base - 10.0f * static_cast<float>(viruses);
    // Tested before the clamp, which would let NaN through. Scores adding up to 40 with a
    // multiplier of 2 and three viruses give 80 - 30 = 50.
    if (!std::isfinite(fps)) return 5.0f;
    return std::clamp(fps, 5.0f, 1000.0f);
}

float VideoSpeed(float fps) {
    return std::clamp(fps, 0.0f, 60.0f) / 60.0f;
}

float CounterFPS(float targetFPS, int limit, int r) {
    if (targetFPS >= static_cast<float>(limit)) return static_cast<float>(limit + r);
    return targetFPS + static_cast<float>(r);
}

std::string CounterText(float activeFPS) {
    return std::to_string(Trunc(activeFPS));
}

BenchmarkFigures FiguresOf(const PCEvaluation& e) {
    BenchmarkFigures f;
    // The order must match kBenchmarkParts, because the window pairs names and scores by index.
    const float parts[] = {e.mb, e.cpu, e.ram, e.vc, e.drives, e.ps, e.cool, e.os};
    for (size_t i = 0; i < f.parts.size(); ++i)
        f.parts[i] = Trunc(parts[i]);
    f.summ = Trunc(e.GetSumm());
    return f;
}

} // namespace pcw
