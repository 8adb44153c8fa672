#pragma once
// A headless display (software renderer, 1080x1920 unless a test changes the screen) and a fresh
// engine for each test; tests skip when this machine cannot make a renderer.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/display.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"

namespace engine::testing {

class RenderFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::Reset();
    display_ = std::make_unique<Display>();
    DisplayOptions o;
    o.headless = true;
    o.software = true;
    if (!display_->Open(o) || !display_->canDraw()) GTEST_SKIP() << "no offscreen renderer on this machine";
    engine_ = std::make_unique<Engine>();
  }
  void TearDown() override {
    engine_.reset();
    if (display_) display_->Close();
    Screen::Reset();
  }
  // Runs one frame and reads the screen back.
  Image Frame() {
    engine_->Tick(1.0f / 60.0f);
    return display_->ReadPixels();
  }
  // The main camera, 10 units behind the origin looking along +Z, on black (perspective).
  Camera* AddMainCamera() {
    GameObject* go = engine_->CreateObject("Main Camera");
    go->SetTag("MainCamera");
    go->transform().SetPosition({0, 0, -10});
    Camera* camera = go->AddComponent<Camera>();
    camera->backgroundColor = Color::Black();
    return camera;
  }
  Engine& engine() { return *engine_; }
  Display& display() { return *display_; }

  std::unique_ptr<Display> display_;
  std::unique_ptr<Engine> engine_;
};

inline bool Near(const Color& a, const Color& b, float tolerance = 0.03f) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

}  // namespace engine::testing
