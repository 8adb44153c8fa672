/*
 * One atomic integer holds the level for the whole process, and WindowSamples derives its count
 * from it per call.
 */
#include "engine/render/quality.h"

#include <atomic>

namespace engine {
namespace {

std::atomic<int> g_level{QualitySettings::kHigh};

}  // namespace

int QualitySettings::level() { return g_level.load(); }

void QualitySettings::SetLevel(int level) { g_level.store(level); }

int QualitySettings::WindowSamples() { return level() >= kHigh ? 4 : 1; }

}  // namespace engine
