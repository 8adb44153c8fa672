#include "app/platform.h"

#include <SDL_image.h>

#include <filesystem>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace app {

namespace {
constexpr int kReferenceWidth = 1080;
constexpr int kReferenceHeight = 1920;
}  // namespace

bool Platform::Open() {
  if (options_.headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    engine::Log::Error("SDL could not start: ", SDL_GetError());
    return false;
  }
  sdlStarted_ = true;
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options_.headless) flags = SDL_WINDOW_HIDDEN;
  window_ = SDL_CreateWindow("Tranquo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.width,
                             options_.height, flags);
  if (!window_) {
    engine::Log::Error("The window could not be opened: ", SDL_GetError());
    return false;
  }
  if (!options_.noRender) {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
      engine::Log::Error("No renderer: ", SDL_GetError());
      return false;
    }
    // The game is laid out at 1080x1920; other window shapes are letterboxed.
    SDL_RenderSetLogicalSize(renderer_, kReferenceWidth, kReferenceHeight);
  }
  return true;
}

void Platform::Close() {
  if (renderer_) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (sdlStarted_) SDL_Quit();
  sdlStarted_ = false;
}

void Platform::Attach(engine::Engine& engine) {
  engine.AddSystem(engine::Phase::Input, [this, &engine] { PumpEvents(engine); });
  if (renderer_) engine.AddSystem(engine::Phase::Render, [this] { Present(); });
}

void Platform::PumpEvents(engine::Engine& engine) {
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    switch (ev.type) {
      case SDL_QUIT:
        closeRequested_ = true;
        break;
      case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) engine.SendApplicationFocus(true);
        if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) engine.SendApplicationFocus(false);
        if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED) engine.SendApplicationPause(true);
        if (ev.window.event == SDL_WINDOWEVENT_RESTORED) engine.SendApplicationPause(false);
        break;
      default:
        break;
    }
  }
}

void Platform::Present() {
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_Rect full{0, 0, kReferenceWidth, kReferenceHeight};
  SDL_SetRenderDrawColor(renderer_, 0xFF, 0xE9, 0xF0, 255);
  SDL_RenderFillRect(renderer_, &full);
  SDL_RenderPresent(renderer_);
}

}  // namespace app

namespace app {

std::string Platform::SaveScreenshot(const std::string& name) {
  if (!renderer_) return {};
  std::string dir = options_.screenshotDir.empty() ? options_.dataDir + "/screenshots" : options_.screenshotDir;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
  if (!surface) return {};
  std::string path = dir + "/" + name + ".png";
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ABGR8888, surface->pixels, surface->pitch) != 0 ||
      IMG_SavePNG(surface, path.c_str()) != 0) {
    engine::Log::Error("Screenshot failed: ", SDL_GetError());
    path.clear();
  }
  SDL_FreeSurface(surface);
  return path;
}

}  // namespace app
