/*
 * Holds the logical size, window size and dpi in one process-wide state that the static Screen
 * methods read and write.
 */
#include "engine/render/screen.h"

#include <algorithm>

namespace engine {

namespace {
struct ScreenState {
  int width = Screen::kReferenceWidth;
  int height = Screen::kReferenceHeight;
  int windowWidth = 540;
  int windowHeight = 960;
  float dpi = 160.0f;
};
ScreenState& State() {
  // Built on first use, so code running during static initialisation can already ask for the size.
  static ScreenState s;
  return s;
}
}  // namespace

int Screen::width() { return State().width; }
int Screen::height() { return State().height; }

void Screen::SetLogicalSize(int width, int height) {
  // At least 1, so dividing by the size stays valid: (0, -5) is stored as 1 by 1.
  State().width = std::max(1, width);
  State().height = std::max(1, height);
}

Rect Screen::safeArea() { return {0, 0, static_cast<float>(width()), static_cast<float>(height())}; }
float Screen::dpi() { return State().dpi; }
void Screen::SetDpi(float dpi) { State().dpi = dpi; }
glm::ivec2 Screen::windowSize() { return {State().windowWidth, State().windowHeight}; }

void Screen::SetWindowSize(int width, int height) {
  State().windowWidth = width;
  State().windowHeight = height;
}

void Screen::Reset() { State() = ScreenState{}; }

}  // namespace engine
