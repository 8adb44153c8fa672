#pragma once
// The logical game screen: the pixels the game is laid out in (1080x1920 portrait by default;
// tests may pick other shapes), origin bottom-left, y up. The window shows it letterboxed.

#include <glm/vec2.hpp>
#include <glm/ext/vector_int2.hpp>

#include "engine/render/rect.h"

namespace engine {

class Screen {
 public:
  static constexpr int kReferenceWidth = 1080;
  static constexpr int kReferenceHeight = 1920;

  static int width();
  static int height();
  static float aspect() { return static_cast<float>(width()) / static_cast<float>(height()); }
  // Changes the logical size (an open display follows on its next frame).
  static void SetLogicalSize(int width, int height);
  // The whole screen (no notch on desktop).
  static Rect safeArea();
  static float dpi();
  static void SetDpi(float dpi);
  // The window (or offscreen surface) in window points; set by the display.
  static glm::ivec2 windowSize();
  static void SetWindowSize(int width, int height);
  // Restores the defaults (1080x1920, window 540x960, 160 dpi); for tests.
  static void Reset();
};

}  // namespace engine
