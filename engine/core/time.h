#pragma once
// Game time. Scaled time stops when the time scale is 0 (full-screen ads rely on it); unscaled
// time always runs. Inside a fixed update, deltaTime() is the fixed step.

namespace engine {

struct TimeState {
  float deltaTime = 0.0f;          // scaled, this frame
  float unscaledDeltaTime = 0.0f;  // real, this frame
  float timeScale = 1.0f;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;
  double time = 0.0;               // scaled seconds since start
  double unscaledTime = 0.0;       // real seconds since start
  double fixedTime = 0.0;          // scaled time of the last fixed step
  long frameCount = 0;
  int targetFrameRate = 60;
  bool inFixedStep = false;
};

// Static view of the current engine's clock.
class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime();
  static float timeScale();
  static void SetTimeScale(float scale);
  static float time();
  static float unscaledTime();
  static float realtimeSinceStartup();
  static double timeAsDouble();
  static double unscaledTimeAsDouble();
  static long frameCount();
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);
};

}  // namespace engine
