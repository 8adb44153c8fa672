#pragma once
// Questions about single interface objects, for tools and the automation driver.

#include <optional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/render/rect.h"

namespace engine::ui {

// The object's rectangle on the screen (pixels, y up; the bounds when rotated), or nothing
// when it has no rectangle transform.
std::optional<Rect> ScreenRectOf(GameObject& object);
// The text of the object's Text component, or nothing when it has none.
std::optional<std::string> TextOf(GameObject& object);
// True when the object has a selectable that is active, interactable and not switched off by a
// canvas group.
bool IsInteractable(GameObject& object);

}  // namespace engine::ui
