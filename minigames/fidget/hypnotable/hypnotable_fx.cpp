/*
 * Runs the tween-driven motions and builds the canvas controls that the scene connects to its
 * controller. Tweens go on after the call that starts them, so the fade and the nod reach their
 * objects through weak handles and do nothing once the object is gone. BuildControls returns plain
 * pointers to objects on the canvas, and starts the hand's nod itself before hiding the hand.
 */
#include "minigames/fidget/hypnotable/hypnotable_fx.h"

#include "engine/tween/shortcuts.h"
#include "engine/tween/tween.h"
#include "engine/ui/factory.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "minigames/fidget/hypnotable/hypnotable_art.h"
#include "shell/home/home_art.h"
#include "shell/settings/settings_art.h"

namespace Bopple::MiniGame::Hypnotable {

void TapRipple::Play() {
  if (!ring) ring = GetComponent<engine::SpriteRenderer>();
  engine::SpriteRenderer* r = ring.get();
  if (!r) return;
  // A second tap may come while the last fade is still running. That fade is targeted at this
  // object, so it is killed here before the ring goes back to its starting size and alpha.
  engine::Tweens::Manager().Kill(gameObject());
  transform().SetLocalScale(glm::vec3(0.9f));
  r->color.a = 0.9f;
  // The ring's radius is 0.88 units at scale 1, so it grows from about 0.79 to 1.67. It comes out
  // from behind the disc's 1.56-unit rim at a scale near 1.77.
  engine::DOScale(transform(), 1.9f, 0.45f).SetEase(engine::Ease::OutCubic);
  engine::Weak<engine::SpriteRenderer> w(r);
  engine::Tweens::To([w] { return w ? w->color.a : 0.0f; },
                     [w](float a) {
                       if (auto* s = w.get()) s->color.a = a;
                     },
                     0.0f, 0.45f)
      .SetTarget(&gameObject());
}

void SpinForever(engine::Transform& t, float secondsPerTurn) {
  // FastBeyond360 keeps -360 as a full turn; as a plain target angle it would equal the start.
  // Linear easing and Incremental loops let one turn run into the next without a pause.
  engine::DOLocalRotate(t, {0.0f, 0.0f, -360.0f}, secondsPerTurn, engine::RotateMode::FastBeyond360)
      .SetEase(engine::Ease::Linear)
      .SetLoops(-1, engine::LoopType::Incremental);
}

void NodForever(engine::GameObject& g, float pixels) {
  engine::Weak<engine::ui::RectTransform> rect(g.GetComponent<engine::ui::RectTransform>());
  if (!rect) return;
  // The resting place is read once, so the object must be placed before the call. From y = 200
  // with 30 pixels it goes to 170 and back in 0.8 seconds, and x is rewritten at each step.
  const glm::vec2 from = rect->anchoredPosition();
  engine::Tweens::To([rect, from] { return rect ? rect->anchoredPosition().y : from.y; },
                     [rect, from](float y) {
                       if (auto* r = rect.get()) r->SetAnchoredPosition({from.x, y});
                     },
                     from.y - pixels, 0.4f)
      .SetEase(engine::Ease::InOutSine)
      .SetLoops(-1, engine::LoopType::Yoyo)
      .SetTarget(&g);
}

Controls BuildControls(engine::Engine& engine) {
  using namespace engine::ui;
  auto& art = HypnotableArt::Get();
  Controls out;
  engine::GameObject* canvas = CreateCanvas(engine, "HypnotableCanvas", 10);
  Image* swingArea = CreateImage(*canvas, "SwingButton", engine::Color::Clear(), Place::Stretch());
  out.swing = swingArea->gameObject().AddComponent<Button>();
  Text* tutorial = CreateText(*canvas, "Tutorial", "Tap anywhere to swing it faster",
                              Place::At({0.5f, 0.0f}, {900, 90}, {0, 330}), 50.0f, engine::Color::White());
  // Lets a tap on the words through to the swing area beneath.
  tutorial->raycastTarget = false;
  tutorial->gameObject().AddComponent<Tranquo::Settings::TermText>()->term = "Tap anywhere to swing it faster";
  out.tutorial = &tutorial->gameObject();
  out.reload = Tranquo::Home::Art::CreateRoundButton(*canvas, "ReloadButton", art.ReloadIcon(), engine::Color::FromRGB(0xFF8FB8),
                                                     "Reset", Place::At({1.0f, 0.0f}, {170, 170}, {-150, 560}));
  // A light caption on the dark swirl.
  for (Text* caption : out.reload->gameObject().GetComponentsInChildren<Text>(true)) {
    caption->color = engine::Color::White();
    caption->resizeTextForBestFit = true;
    caption->resizeTextMinSize = 22.0f;
    // The present font size is the ceiling, so best fit can only shrink a long caption, down to
    // 22.
    caption->resizeTextMaxSize = caption->fontSize;
    caption->gameObject().AddComponent<Tranquo::Settings::TermText>()->term = "Reset";
  }
  Image* hand = CreateImage(out.reload->gameObject(), "HandPointReload", art.Hand(), Place::Center({130, 162}, {0, 200}));
  hand->raycastTarget = false;
  hand->gameObject().transform().SetLocalEulerAngles({0.0f, 0.0f, 180.0f});  // pointing down at the control
  NodForever(hand->gameObject(), 30.0f);
  hand->gameObject().SetActive(false);
  out.hand = &hand->gameObject();
  return out;
}

}  // namespace Bopple::MiniGame::Hypnotable
