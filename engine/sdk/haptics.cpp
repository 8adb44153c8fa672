/*
 * Counts haptic requests and plays them as a simple rumble if a device was opened at construction.
 * Impacts look up a fixed strength and duration, continuous play takes the caller's values, and
 * both end in Rumble, which does nothing without a device. The counters go up first, so they do
 * not depend on hardware.
 */
#include "engine/sdk/haptics.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine::sdk {
namespace {

struct ImpactFeel {
  std::string_view name;
  float strength;
  float seconds;
};

// Indexed by the enum's value, so the rows must follow the order of ImpactType.
constexpr std::array<ImpactFeel, kImpactTypeCount> kImpacts{{
    {"Light", 0.30f, 0.020f},
    {"Medium", 0.55f, 0.030f},
    {"Heavy", 0.85f, 0.045f},
    {"Rigid", 0.90f, 0.015f},
    {"Soft", 0.40f, 0.045f},
    {"Selection", 0.20f, 0.010f},
    {"Success", 0.50f, 0.080f},
    {"Warning", 0.70f, 0.100f},
    {"Failure", 0.90f, 0.150f},
}};

}  // namespace

std::string_view ImpactTypeName(ImpactType type) { return kImpacts[static_cast<int>(type)].name; }

// Only device 0 is tried. device_ is set once rumble is initialised, so a non-null device_ means
// ready to play; a device that opened but cannot rumble is closed again.
Haptics::Haptics(Engine&) {
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
    Log::Info("Haptics: no haptic support (", SDL_GetError(), "); requests are only counted");
    return;
  }
  subsystem_ = true;
  if (SDL_NumHaptics() > 0) {
    SDL_Haptic* device = SDL_HapticOpen(0);
    if (device && SDL_HapticRumbleSupported(device) == SDL_TRUE && SDL_HapticRumbleInit(device) == 0) {
      device_ = device;
      Log::Info("Haptics: rumble on ", SDL_HapticName(0) ? SDL_HapticName(0) : "a haptic device");
      return;
    }
    if (device) SDL_HapticClose(device);
  }
  Log::Info("Haptics: no rumble device; requests are only counted");
}

Haptics::~Haptics() {
  // The device must be closed before its subsystem shuts down.
  if (device_) SDL_HapticClose(device_);
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

int Haptics::impactCount() const {
  int n = 0;
  for (int c : impacts_) n += c;
  return n;
}

void Haptics::Rumble(float strength, float seconds) {
  if (!device_) return;
  // Seconds become whole milliseconds: 0.045 gives 45. Negative values are raised to 0 before the
  // cast to unsigned, where they would turn into huge durations.
  auto ms = static_cast<Uint32>(std::lround(std::max(0.0f, seconds) * 1000.0f));
  if (SDL_HapticRumblePlay(device_, std::clamp(strength, 0.0f, 1.0f), ms) != 0) {
    Log::Warning("Haptics: rumble failed: ", SDL_GetError());
  }
}

void Haptics::PlayImpact(ImpactType type) {
  ++impacts_[static_cast<int>(type)];
  const ImpactFeel& feel = kImpacts[static_cast<int>(type)];
  Rumble(feel.strength, feel.seconds);
}

void Haptics::PlayContinuous(float intensity, float sharpness, float duration) {
  ++continuous_;
  last_ = {std::clamp(intensity, 0.0f, 1.0f), std::clamp(sharpness, 0.0f, 1.0f), std::max(0.0f, duration)};
  // A plain rumble has no sharpness, so that value is only kept in last_.
  Rumble(last_.intensity, last_.duration);
}

void Haptics::Stop() {
  ++stops_;
  if (device_) SDL_HapticRumbleStop(device_);
}

}  // namespace engine::sdk
