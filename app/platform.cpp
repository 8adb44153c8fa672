/*
 * Ties the display, SDL and the engine together for the executable. main calls Open first, then
 * Attach with a fresh engine, runs its loop, and calls Close once the engine is gone. Attach hands
 * the engine callbacks that lead back here: Input gets SDL events through PumpEvents, and the
 * automation driver captures pictures through the display. A request to close travels the other
 * way, as a flag that main polls.
 */
#include "app/platform.h"

#include <SDL.h>

#include <filesystem>
#include <optional>

#include "app/icon.h"
#include "engine/automation/automation.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/ui/query.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace app {

bool Platform::Open() {
  engine::DisplayOptions d;
  d.headless = options_.headless;
  d.noRender = options_.noRender;
  d.drawEveryFrame = options_.drawEveryFrame;
  d.width = options_.width;
  d.height = options_.height;
  d.fitScreen = !options_.sizeGiven;  // the first window fits the screen; --size is taken as given
  d.title = "Tranquo";
  // Declared outside the if because d.icon only points at it; it has to live until display_.Open
  // returns.
  engine::Image icon;
  if (!options_.headless && !options_.noRender) {
    icon = PaintIcon(64);
    d.icon = &icon;
  }
  // The display says in one line why it could not open.
  return display_.Open(d);
}

// main calls this and the destructor calls it again, so closing the display has to tolerate a
// second call.
void Platform::Close() { display_.Close(); }

std::string Platform::screenshotDir() const {
  return options_.screenshotDir.empty() ? options_.dataDir + "/screenshots" : options_.screenshotDir;
}

void Platform::Attach(engine::Engine& engine) {
  auto& input = engine.GetModule<engine::Input>();
  engine.GetModule<engine::EventSystem>();  // after Input: it reads this frame's touches
  engine.GetModule<engine::Renderer>();
  engine.GetModule<engine::ui::UISystem>();
  // This callback holds this, and the next one also holds engine by reference, so the Platform
  // must outlive the engine's use of them; main's inner block destroys the engine first.
  input.SetWindowToScreen([this](float x, float y) { return display_.WindowToScreen(x, y); });
  input.AddEventSource([this, &engine] { PumpEvents(engine); });
  if (!options_.headless) input.OpenAccelerometer();  // headless runs stay deterministic

  auto& bot = engine::Automation::Attach(engine);
  std::string shots = screenshotDir();
  std::error_code ec;
  std::filesystem::create_directories(shots, ec);
  bot.SetOutputDir(shots);
  bot.SetCapture([this](const std::string& path) { return display_.Capture(path); });
  engine::Automation::Inspector inspector;
  inspector.screenRect = [](engine::GameObject& g) -> std::optional<engine::Automation::Rect> {
    // A UI object without a screen rectangle ends at the RectTransform test with nullopt, so it is
    // not placed as a world object.
    if (auto r = engine::ui::ScreenRectOf(g)) return engine::Automation::Rect{r->x, r->y, r->width, r->height};
    // A world object: a small square around where its position shows on the main camera.
    if (g.GetComponent<engine::ui::RectTransform>()) return std::nullopt;
    engine::Camera* cam = engine::Engine::Get().GetModule<engine::Renderer>().mainCamera();
    if (!cam) return std::nullopt;
    glm::vec3 p = cam->WorldToScreenPoint(g.transform().position());
    if (p.z < 0.0f) return std::nullopt;
    // The square is centred on the point: (100, 200) gives x 96, y 196 and 8 by 8.
    return engine::Automation::Rect{p.x - 4.0f, p.y - 4.0f, 8.0f, 8.0f};
  };
  inspector.text = [](engine::GameObject& g) { return engine::ui::TextOf(g); };
  inspector.interactable = [](engine::GameObject& g) { return engine::ui::IsInteractable(g); };
  bot.SetInspector(inspector);
}

void Platform::PumpEvents(engine::Engine& engine) {
  auto& input = engine.GetModule<engine::Input>();
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    switch (ev.type) {
      case SDL_QUIT:
        // Only sets the flag, which is never cleared; main leaves its loop at the next check and
        // then sends the pause and quit itself.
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
    // Each event is passed on, including the window and quit events already handled above.
    input.HandleEvent(ev);
  }
}

}  // namespace app
