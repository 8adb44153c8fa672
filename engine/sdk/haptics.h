#pragma once
// Haptics: typed impacts and continuous play, on the first SDL rumble device when there is one;
// every request is counted either way (for tests).

#include <array>
#include <string_view>

#include "engine/core/engine.h"

struct _SDL_Haptic;

namespace engine::sdk {

enum class ImpactType { Light, Medium, Heavy, Rigid, Soft, Selection, Success, Warning, Failure };
inline constexpr int kImpactTypeCount = 9;
std::string_view ImpactTypeName(ImpactType type);

struct ContinuousHaptic {
  float intensity = 0.0f;  // 0..1
  float sharpness = 0.0f;  // 0..1
  float duration = 0.0f;   // seconds
};

class Haptics : public Module {
 public:
  explicit Haptics(Engine& engine);
  ~Haptics() override;
  Haptics(const Haptics&) = delete;
  Haptics& operator=(const Haptics&) = delete;
  static Haptics& Get(Engine& engine = Engine::Get()) { return engine.GetModule<Haptics>(); }

  void PlayImpact(ImpactType type);
  // intensity and sharpness are clamped to 0..1; duration in seconds.
  void PlayContinuous(float intensity, float sharpness, float duration);
  void Stop();

  bool hasDevice() const { return device_ != nullptr; }
  int impactCount(ImpactType type) const { return impacts_[static_cast<int>(type)]; }
  int impactCount() const;
  int continuousCount() const { return continuous_; }
  int stopCount() const { return stops_; }
  const ContinuousHaptic& lastContinuous() const { return last_; }

 private:
  void Rumble(float strength, float seconds);

  _SDL_Haptic* device_ = nullptr;
  bool subsystem_ = false;
  std::array<int, kImpactTypeCount> impacts_{};
  int continuous_ = 0;
  int stops_ = 0;
  ContinuousHaptic last_;
};

}  // namespace engine::sdk
