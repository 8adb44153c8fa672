#pragma once
// The balloon symbols drawn as templates for the gesture recogniser: "Curves", "WP", "WWW",
// "Loop", "A", "O", "I", "V" and "Z", in a box of about 0..1 with y up.

#include <string>
#include <vector>

#include "engine/gesture/gesture_recognizer.h"

namespace engine::gesture {

struct SymbolTemplate {
  std::string name;
  Drawing drawing;
};

const std::vector<SymbolTemplate>& BalloonSymbols();
// A recogniser trained on every balloon symbol.
GestureRecognizer BalloonRecognizer();

}  // namespace engine::gesture
