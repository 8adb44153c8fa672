#pragma once
// The drawing quality level: 0 none, 1 low, 2 high (the start). A level below high draws a
// window's screen without multisampling, the costliest thing the renderer does per pixel on a
// software rasteriser; headless screens never multisample.

namespace engine {

class QualitySettings {
 public:
  static constexpr int kHigh = 2;

  static int level();
  // Takes effect from the next frame's screen.
  static void SetLevel(int level);
  // Samples per pixel of a window's screen at the current level.
  static int WindowSamples();
};

}  // namespace engine
