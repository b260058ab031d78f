#include "app/frontend/Window.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/ScriptRunner.h"
#include "app/frontend/AudioMixer.h"
#include "app/frontend/Renderer.h"
#include "app/frontend/WindowEvents.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "room/GameSettingsController.h"
#include "room/QualitySettings.h"

namespace app {

namespace {

constexpr int kDefaultFrameRate = 60;
constexpr int kEnergySavingFrameRate = 30;
constexpr int kUnseenFrameRate = 10;

// The refresh rate of the display the window is on; 0 when it tells none.
int DisplayHz(SDL_Window* window) {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate > 0 ? mode.refresh_rate : 0;
}

// The frame time the game asks for now: its settings live in the running engine's session.
double FrameSeconds(engine::Engine& engine, SDL_Window* window, int displayHz) {
    engine::Engine::CurrentScope use(engine);
    const bool visible = (SDL_GetWindowFlags(window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0;
    return 1.0 / FrameRateCap(displayHz, pcw::QualitySettings::targetFrameRate(),
                              pcw::GameSettingsController::activeGameSettings().energySaving, visible);
}

// Main-thread time per frame, by phase, for PCW_FRAME_STATS (a file for one line a frame, or "1"
// for the summary only): what a frame costs, without the wait for the next one.
class FrameStats {
public:
    FrameStats() {
        if (const char* v = std::getenv("PCW_FRAME_STATS"); v && *v) {
            on_ = true;
            if (std::string(v) != "1") file_ = v;
        }
    }
    bool on() const { return on_; }
    void Add(double step, double build, double draw, double present) {
        if (on_) rows_.push_back({step, build, draw, present});
    }
    ~FrameStats() {
        if (!on_ || rows_.empty()) return;
        if (!file_.empty()) {
            std::ofstream out(file_);
            out << "step_ms,build_ms,draw_ms,present_ms,total_ms\n";
            for (const Row& r : rows_)
                out << r.step << ',' << r.build << ',' << r.draw << ',' << r.present << ',' << r.total()
                    << '\n';
        }
        std::vector<double> totals;
        for (const Row& r : rows_)
            totals.push_back(r.total());
        std::sort(totals.begin(), totals.end());
        auto at = [&](double q) {
            return totals[static_cast<size_t>(q * static_cast<double>(totals.size() - 1))];
        };
        char line[160];
        std::snprintf(line, sizeof line,
                      "[WINDOW] %zu frames, main-thread ms a frame: median %.3f, p90 %.3f, max %.3f",
                      totals.size(), at(0.5), at(0.9), totals.back());
        engine::Log::Write(line);
    }

private:
    struct Row {
        double step, build, draw, present;
        double total() const { return step + build + draw + present; }
    };
    bool on_ = false;
    std::string file_;
    std::vector<Row> rows_;
};

bool SaveScreenshot(SDL_Renderer* renderer, const std::filesystem::path& file, std::string& error) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    if (!s) {
        error = SDL_GetError();
        return false;
    }
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) != 0) {
        error = SDL_GetError();
        return false;
    }
    return SaveSurfacePng(s.get(), file, &error);
}

// The engine's screen is the renderer's output in pixels; the pointer arrives in window units.
PointerScale SyncScreenSize(engine::Engine& engine, SDL_Window* window, SDL_Renderer* renderer) {
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    if (SDL_GetRendererOutputSize(renderer, &pw, &ph) != 0 || pw <= 0 || ph <= 0) {
        pw = ww;
        ph = wh;
    }
    engine.SetScreenSize(pw, ph);
    PointerScale s;
    if (ww > 0 && wh > 0)
        s = {static_cast<float>(pw) / static_cast<float>(ww),
             static_cast<float>(ph) / static_cast<float>(wh)};
    return s;
}

} // namespace

int FrameRateCap(int displayHz, int targetFrameRate, bool energySaving, bool visible) {
    int cap = displayHz > 0 ? displayHz : kDefaultFrameRate;
    if (targetFrameRate > 0) cap = std::min(cap, targetFrameRate);
    if (energySaving) cap = std::min(cap, kEnergySavingFrameRate);
    if (!visible) cap = std::min(cap, kUnseenFrameRate);
    return cap;
}

void ShowStartFailure(const std::string& text) {
    // Needs no window of ours; with no desktop to show it on it fails at once, and stderr has said it.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "pcworkshop", text.c_str(), nullptr);
}

int RunWindow(engine::Engine& engine, ScriptRunner* script, ScriptActions& actions,
              const WindowOptions& options) {
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // The software renderer's frames go to the display server as they are (on X11 one copy
    // through shared memory), not through a GL texture uploaded and drawn again each frame, which
    // under Xvfb costs five times as much. Accelerated renderers never use the window surface;
    // SDL_FRAMEBUFFER_ACCELERATION in the environment still wins.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr,
                     "pcworkshop: cannot open a window (%s).\n"
                     "Run it on a desktop with a display, under xvfb-run, or with --headless.\n",
                     SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("PC Workshop", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, engine.screenWidth(),
                         engine.screenHeight(), SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        std::fprintf(stderr,
                     "pcworkshop: cannot open a window (%s).\n"
                     "Run it on a desktop with a display, under xvfb-run, or with --headless.\n",
                     SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_SetWindowMinimumSize(window, 480, 320);
    SDL_Renderer* sdlRenderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!sdlRenderer) sdlRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!sdlRenderer) {
        std::fprintf(stderr, "pcworkshop: cannot draw in the window (%s).\n", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    SDL_RendererInfo info{};
    const bool software =
        SDL_GetRendererInfo(sdlRenderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    if (info.name)
        engine::Log::Write(std::string("[WINDOW] Drawing with ") + info.name +
                           ((info.flags & SDL_RENDERER_PRESENTVSYNC) ? " (vsync)" : ""));
    // No sound device leaves the game silent, never stopped.
    InstallMixerAudio(engine);
    SDL_StartTextInput();

    int code = 0;
    {
        Renderer renderer(sdlRenderer);
        engine::DrawList frame, shown;
        // A frame equal to the one on screen is neither drawn nor presented, unless the window
        // lost its picture (exposed, resized) or a screenshot is due.
        bool redraw = true;
        PointerScale scale = SyncScreenSize(engine, window, sdlRenderer);
        int displayHz = DisplayHz(window);
        engine::Log::Write("[WINDOW] The display refreshes " +
                           (displayHz > 0 ? std::to_string(displayHz) + " times a second"
                                          : std::string("at a rate it does not tell")));
        const Uint64 ticksPerSecond = SDL_GetPerformanceFrequency();
        bool running = true;
        long long frames = 0;
        FrameStats stats;
        auto ms = [&](Uint64 from, Uint64 to) {
            return static_cast<double>(to - from) * 1000.0 / static_cast<double>(ticksPerSecond);
        };
        while (running) {
            const Uint64 frameStart = SDL_GetPerformanceCounter();
            SDL_Event ev;
            while (SDL_PollEvent(&ev)) {
                if (ev.type == SDL_QUIT) {
                    running = false;
                } else if (ev.type == SDL_WINDOWEVENT && ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    scale = SyncScreenSize(engine, window, sdlRenderer);
                    displayHz = DisplayHz(window); // it may have moved to another display
                    redraw = true;
                } else if (ev.type == SDL_WINDOWEVENT || ev.type == SDL_RENDER_TARGETS_RESET ||
                           ev.type == SDL_RENDER_DEVICE_RESET) {
                    if (ev.type != SDL_WINDOWEVENT || ev.window.event == SDL_WINDOWEVENT_EXPOSED ||
                        ev.window.event == SDL_WINDOWEVENT_SHOWN ||
                        ev.window.event == SDL_WINDOWEVENT_RESTORED)
                        redraw = true;
                    FeedEvent(engine, ev, scale);
                } else {
                    FeedEvent(engine, ev, scale);
                }
            }
            engine.Step();
            ++frames;
            if (script) {
                script->Tick(engine, actions);
                if (script->finished()) running = false;
            }
            if (options.frames && frames >= *options.frames) running = false;

            const Uint64 stepped = SDL_GetPerformanceCounter();
            engine.BuildDrawList(frame);
            const Uint64 built = SDL_GetPerformanceCounter();
            const bool screenshotDue = !running && options.screenshot;
            if (redraw || screenshotDue || frame != shown) {
                // SDL's software renderer draws into the window's surface (a new one after a resize).
                renderer.SetTarget(software ? SDL_GetWindowSurface(window) : nullptr);
                renderer.Draw(frame);
                const Uint64 drawn = SDL_GetPerformanceCounter();
                if (screenshotDue) {
                    std::string error;
                    if (!SaveScreenshot(sdlRenderer, *options.screenshot, error)) {
                        std::fprintf(stderr, "pcworkshop: cannot write the screenshot %s: %s\n",
                                     options.screenshot->string().c_str(), error.c_str());
                        code = 1;
                    }
                }
                SDL_RenderPresent(sdlRenderer);
                const Uint64 presented = SDL_GetPerformanceCounter();
                stats.Add(ms(frameStart, stepped), ms(stepped, built), ms(built, drawn),
                          ms(drawn, presented));
                std::swap(frame, shown);
                redraw = false;
            } else {
                stats.Add(ms(frameStart, stepped), ms(stepped, SDL_GetPerformanceCounter()), 0, 0);
            }

            // Vsync may be missing (software renderer, Xvfb) or faster than the game needs: each frame
            // takes at least the capped frame time, the rest of it asleep.
            const double frameSeconds = FrameSeconds(engine, window, displayHz);
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) /
                                 static_cast<double>(ticksPerSecond);
            if (running && spent < frameSeconds)
                SDL_Delay(static_cast<Uint32>((frameSeconds - spent) * 1000.0));
        }
        if (script && !script->error().empty()) {
            std::fprintf(stderr, "pcworkshop: %s\n", script->error().c_str());
            code = 2;
        }
    }
    SDL_StopTextInput();
    RemoveMixerAudio(engine);
    SDL_DestroyRenderer(sdlRenderer);
    SDL_DestroyWindow(window);
    IMG_Quit();
    SDL_Quit();
    return code;
}

} // namespace app
