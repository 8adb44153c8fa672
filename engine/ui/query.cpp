#include "engine/ui/query.h"
#include "engine/ui/kinds.h"

#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace engine::ui {

std::optional<Rect> ScreenRectOf(GameObject& object) {
  RectTransform* rt = kinds::RectOf(object);
  if (!rt) return std::nullopt;
  return rt->ScreenRect();
}

std::optional<std::string> TextOf(GameObject& object) {
  Text* t = object.GetComponent<Text>();
  if (!t) return std::nullopt;
  return t->text;
}

bool IsInteractable(GameObject& object) {
  Selectable* s = object.GetComponent<Selectable>();
  return s && s->isActiveAndEnabled() && s->IsInteractable();
}

}  // namespace engine::ui
