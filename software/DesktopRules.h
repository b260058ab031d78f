#pragma once
// The desktop's rules that need no screen: what a program's tile opens, the install's traces, the
// wallpaper steps, the cleaner's size text, the frame rate of games and the benchmark's figures.
#include <array>
#include <string>

#include "core/PCEvaluation.h"

namespace pcw {

// What a tile of this program name opens.
enum class ProgramWindow { None, DriverPack, Cleaner, Antivirus, Benchmark, Wallpapers, Game, Browser };
ProgramWindow WindowFor(const std::string& programName);
// The thirteen games that have a menu on the desktop.
bool IsGameName(const std::string& programName);

// One install's traces: r a whole number from 1 to 3 (a virus when 3), trash 0 to 249 megabytes.
struct InstallTraces {
    int viruses = 0;
    int trash = 0;
};
InstallTraces TracesFor(int r, int trash);

// The wallpaper after a step of +1 or -1 among the system's own (0) and n custom ones; an id
// outside 0..n counts as the system's own.
int StepWallpaper(int id, int n, int step);
// The custom wallpaper an id shows (1..n), or 0 for the system's own picture.
int WallpaperIndex(int id, int n);

// The cleaner's text: the template's "560MB" replaced by the size in decimal digits and "MB".
std::string TrashSizeText(const std::string& templateText, int trashSize);

// clamp((cpu + vc + ram) x multiplier - 10 x viruses, 5, 1000).
float GameFPS(const PCEvaluation& e, float performanceMultiplier, int viruses);
// The video's playback speed: clamp(fps, 0, 60) / 60.
float VideoSpeed(float fps);
// The counter's value for a draw r: at or over the monitor's limit L, L + r (r in {-1, 0});
// under it, the target + r (r in {-3 .. 2}).
float CounterFPS(float targetFPS, int limit, int r);
// The counter's text: the integer part, toward zero.
std::string CounterText(float activeFPS);

// The benchmark's eight scores (mb, cpu, ram, vc, drives, ps, cool, os) and the sum, each the
// integer part toward zero; the sum truncates the float sum once.
struct BenchmarkFigures {
    std::array<long long, 8> parts{};
    long long summ = 0;
};
BenchmarkFigures FiguresOf(const PCEvaluation& e);
inline constexpr std::array<const char*, 8> kBenchmarkParts{"MB",     "CPU", "RAM",  "VC",
                                                            "DRIVES", "PS",  "COOL", "OS"};

} // namespace pcw
