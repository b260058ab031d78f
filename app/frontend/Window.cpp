#include "app/frontend/Window.h"

#include <SDL_image.h>

#include <cstdio>
#include <string>

#include "app/ScriptRunner.h"
#include "app/frontend/Renderer.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"

namespace app {

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

engine::KeyCode KeyFromSdl(SDL_Keycode k) {
    using engine::KeyCode;
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return KeyCode::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_LEFT: return KeyCode::Left;
    case SDLK_RIGHT: return KeyCode::Right;
    case SDLK_UP: return KeyCode::Up;
    case SDLK_DOWN: return KeyCode::Down;
    case SDLK_HOME: return KeyCode::Home;
    case SDLK_END: return KeyCode::End;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    default: return KeyCode::None;
    }
}

// Held keys repeat only where repeating means something: editing a field.
bool Repeats(engine::KeyCode k) {
    using engine::KeyCode;
    return k == KeyCode::Backspace || k == KeyCode::Delete || k == KeyCode::Left || k == KeyCode::Right;
}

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
    if (ww > 0 && wh > 0) s = {static_cast<float>(pw) / static_cast<float>(ww),
                               static_cast<float>(ph) / static_cast<float>(wh)};
    return s;
}

} // namespace

bool FeedEvent(engine::Engine& engine, const SDL_Event& ev, PointerScale scale) {
    auto& input = engine::InputSystem::Of(engine);
    switch (ev.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (ev.button.button != SDL_BUTTON_LEFT) return false;
        const float x = static_cast<float>(ev.button.x) * scale.x, y = static_cast<float>(ev.button.y) * scale.y;
        if (ev.type == SDL_MOUSEBUTTONDOWN) input.PointerDown(x, y);
        else input.PointerUp(x, y);
        return true;
    }
    case SDL_MOUSEMOTION:
        input.PointerMove(static_cast<float>(ev.motion.x) * scale.x, static_cast<float>(ev.motion.y) * scale.y);
        return true;
    case SDL_MOUSEWHEEL: {
        float notches = ev.wheel.preciseY;
        if (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
        if (notches == 0) return false;
        input.Wheel(static_cast<float>(ev.wheel.mouseX) * scale.x, static_cast<float>(ev.wheel.mouseY) * scale.y,
                    notches);
        return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        engine::KeyCode k = KeyFromSdl(ev.key.keysym.sym);
        if (k == engine::KeyCode::None) return false;
        if (ev.type == SDL_KEYUP) {
            input.KeyUp(k);
            return true;
        }
        if (ev.key.repeat && !Repeats(k)) return false;
        input.KeyDown(k);
        return true;
    }
    case SDL_TEXTINPUT:
        if (ev.text.text[0] == '\0') return false;
        input.TextInput(ev.text.text);
        return true;
    default: return false;
    }
}

int RunWindow(engine::Engine& engine, ScriptRunner* script, ScriptActions& actions, const WindowOptions& options) {
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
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
    SDL_Renderer* sdlRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!sdlRenderer) sdlRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!sdlRenderer) {
        std::fprintf(stderr, "pcworkshop: cannot draw in the window (%s).\n", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    SDL_StartTextInput();

    int code = 0;
    {
        Renderer renderer(sdlRenderer);
        engine::DrawList frame;
        PointerScale scale = SyncScreenSize(engine, window, sdlRenderer);
        const Uint64 ticksPerSecond = SDL_GetPerformanceFrequency();
        bool running = true;
        long long frames = 0;
        while (running) {
            const Uint64 frameStart = SDL_GetPerformanceCounter();
            SDL_Event ev;
            while (SDL_PollEvent(&ev)) {
                if (ev.type == SDL_QUIT) {
                    running = false;
                } else if (ev.type == SDL_WINDOWEVENT && ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    scale = SyncScreenSize(engine, window, sdlRenderer);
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

            engine.BuildDrawList(frame);
            renderer.Draw(frame);
            if (!running && options.screenshot) {
                std::string error;
                if (!SaveScreenshot(sdlRenderer, *options.screenshot, error)) {
                    std::fprintf(stderr, "pcworkshop: cannot write the screenshot %s: %s\n",
                                 options.screenshot->string().c_str(), error.c_str());
                    code = 1;
                }
            }
            SDL_RenderPresent(sdlRenderer);

            // Vsync may be missing (software renderer, Xvfb): keep to about 60 frames a second.
            const double spent =
                static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / static_cast<double>(ticksPerSecond);
            if (running && spent < kFrameSeconds) SDL_Delay(static_cast<Uint32>((kFrameSeconds - spent) * 1000.0));
        }
        if (script && !script->error().empty()) {
            std::fprintf(stderr, "pcworkshop: %s\n", script->error().c_str());
            code = 2;
        }
    }
    SDL_StopTextInput();
    SDL_DestroyRenderer(sdlRenderer);
    SDL_DestroyWindow(window);
    IMG_Quit();
    SDL_Quit();
    return code;
}

} // namespace app
