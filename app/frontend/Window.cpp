#include "app/frontend/Window.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>

#include "app/ScriptRunner.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace app {

namespace {
bool SaveScreenshot(SDL_Renderer* renderer, const std::filesystem::path& file) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) == 0 &&
              IMG_SavePNG(s, file.string().c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}
} // namespace

int RunWindow(engine::Engine& engine, ScriptRunner* script, ScriptActions& actions, const WindowOptions& options) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr,
                     "pcworkshop: cannot open a window (%s).\n"
                     "Run it on a desktop with a display, under xvfb-run, or with --headless.\n",
                     SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("PC Workshop", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280,
                                          720, SDL_WINDOW_RESIZABLE);
    if (!window) {
        std::fprintf(stderr, "pcworkshop: cannot open a window (%s).\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    int code = 0;
    bool running = true;
    long long frames = 0;
    while (running) {
        SDL_Event ev;
        while (SDL_PollEvent(&ev))
            if (ev.type == SDL_QUIT) running = false;
        engine.Step();
        ++frames;
        if (script) {
            script->Tick(engine, actions);
            if (script->finished()) running = false;
        }
        if (options.frames && frames >= *options.frames) running = false;
        SDL_SetRenderDrawColor(renderer, 236, 239, 244, 255);
        SDL_RenderClear(renderer);
        if (!running && options.screenshot && !SaveScreenshot(renderer, *options.screenshot)) {
            std::fprintf(stderr, "pcworkshop: cannot write %s\n", options.screenshot->string().c_str());
            code = 1;
        }
        SDL_RenderPresent(renderer);
    }
    if (script && !script->error().empty()) {
        std::fprintf(stderr, "pcworkshop: %s\n", script->error().c_str());
        code = 2;
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return code;
}

} // namespace app
