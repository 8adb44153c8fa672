#pragma once
// The game's icon, painted by the art toolkit: a glossy tile holding a pop-it of rainbow
// bubbles. The window shows it, and the build writes it out in the desktop's icon sizes.

#include "engine/render/display.h"

namespace app {

// The icon at size x size pixels (rows top first, straight RGBA).
engine::Image PaintIcon(int size);

}  // namespace app
