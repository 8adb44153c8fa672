/*
 * Builds and runs the developer overlays. CreateDeveloperOverlays makes both hidden and hands them
 * to one KeepOpject, whose Awake shows or hides them by the developer switches. FpsCounter
 * averages frames over a short window, and the console gathers log lines as they arrive but writes
 * its text at most once a frame.
 */
#include "shell/keep_object.h"

#include <cstdio>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/factory.h"
#include "toolkit/static_variables.h"

namespace Tranquo {

void KeepOpject::Awake() {
  Singleton::Awake();
  // A second copy stops here, so it is neither kept across scenes nor allowed to set the overlays.
  if (Instance() != this) return;
  engine::DontDestroyOnLoad(&gameObject());
  // The switches are read just in Awake; changing one later does not move the overlay by itself.
  if (auto* g = fpsText.get()) g->SetActive(QuorTools::StaticVariables::IsShowFps());
  if (auto* g = ingameDebug.get()) g->SetActive(QuorTools::StaticVariables::IsShowDebug());
}

void FpsCounter::Update() {
  elapsed_ += engine::Time::unscaledDeltaTime();
  ++frames_;
  // Waits for half a second of unscaled time, so 30 frames in 0.5 s read as 60 FPS. It also means
  // the division below never sees zero.
  if (elapsed_ < 0.5f) return;
  if (auto* t = text.get()) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.0f FPS", static_cast<double>(frames_) / static_cast<double>(elapsed_));
    t->text = buffer;
  }
  elapsed_ = 0.0f;
  frames_ = 0;
}

void InGameDebugConsole::OnEnable() {
  // The callback holds `this`, so OnDisable must remove the sink before the component goes away.
  // Lines logged while it is disabled are not collected, though earlier ones stay.
  sink_ = engine::Log::AddSink([this](engine::LogLevel level, const std::string& line) {
    lines_.push_back(std::string(engine::LogLevelName(level)) + ": " + line);
    while (static_cast<int>(lines_.size()) > maxLines) lines_.pop_front();
    dirty_ = true;
  });
}

void InGameDebugConsole::OnDisable() {
  if (sink_) engine::Log::RemoveSink(sink_);
  // Zero stands for no sink, so a repeated OnDisable removes nothing twice.
  sink_ = 0;
}

void InGameDebugConsole::LateUpdate() {
  if (!dirty_) return;
  dirty_ = false;
  if (auto* t = text.get()) {
    std::string all;
    for (const std::string& line : lines_) {
      all += line;
      all += '\n';
    }
    t->text = std::move(all);
  }
}

KeepOpject* CreateDeveloperOverlays(engine::Engine& engine, engine::GameObject* parent) {
  using namespace engine::ui;
  engine::GameObject* canvas = CreateCanvas(engine, "DeveloperCanvas", 900, 0.0f, parent);
  auto* keep = canvas->AddComponent<KeepOpject>();

  Text* fps = CreateText(*canvas, "FpsText", "", Place::At({0.0f, 1.0f}, {220, 60}, {16, -16}), 34.0f,
                         engine::Color::FromRGB(0x2E7D32), engine::TextAnchor::UpperLeft);
  fps->gameObject().AddComponent<FpsCounter>()->text = fps;
  // Overlays do not take touches, so the interface beneath them still gets its input.
  fps->raycastTarget = false;
  fps->gameObject().SetActive(false);
  keep->fpsText = &fps->gameObject();

  Image* back = CreatePanel(*canvas, "InGameDebug", Place::Bottom(520, 0), engine::Color(0, 0, 0, 0.6f), 0.0f);
  back->raycastTarget = false;
  Text* lines = CreateText(back->gameObject(), "Lines", "", Place::Stretch({16, 12}, {16, 12}), 24.0f,
                           engine::Color::White(), engine::TextAnchor::LowerLeft, false);
  lines->raycastTarget = false;
  back->gameObject().AddComponent<InGameDebugConsole>()->text = lines;
  back->gameObject().SetActive(false);
  keep->ingameDebug = &back->gameObject();
  return keep;
}

}  // namespace Tranquo
