#pragma once
// The nail salon: a hand lies on screen with five bare nails; the player drags the chosen brush
// over them to paint them in the chosen colour, picks brushes and colours from two chooser rows,
// and wipes every nail clean with the reset button, which slides the hand out and back.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/painting/paint_manager.h"
#include "engine/painting/paint_surface.h"
#include "engine/render/color.h"
#include "engine/render/sprite.h"
#include "engine/ui/event.h"
#include "minigames/fidget/nails/nail_brush.h"
#include "toolkit/game_ids.h"
#include "toolkit/singleton.h"

namespace Tranquo::MiniGame::NailPaint::UI {
class ScrollPopup;
}

namespace Tranquo::MiniGame::NailPaint {

// The painting package as the scene uses it: the nails as paintable surfaces, the brushes' tools,
// one paint step a frame and the clear-all of every nail.
class NailPainter : public engine::Component {
 public:
  engine::PaintManager paint;
  std::vector<std::shared_ptr<engine::PaintableSprite>> nails;
  std::vector<engine::Weak<engine::GameObject>> nailObjects;  // where each nail is drawn now

  void ClearAll() { paint.ClearAll(); }

 protected:
  void LateUpdate() override;
};

class NailPaintManager : public QuorTools::Singleton<NailPaintManager> {
 public:
  static constexpr float kFingerSeconds = 1.0f;
  static constexpr float kStepSeconds = 0.01f;

  engine::Weak<UI::ScrollPopup> scrollPopup;
  engine::Weak<engine::GameObject> finger;
  std::vector<engine::Weak<Brush>> brush;  // indexed by BrushID
  bool isClick = false;                    // the reset button is armed
  engine::Weak<NailPainter> cwButtonClearAll;
  BrushID currentBrushID = BrushID::None;
  glm::vec3 posTarget{0.0f};  // the hand out of view
  glm::vec3 posStart{0.0f};   // the hand in place
  std::vector<engine::Color> colors;      // by ColorID
  std::vector<engine::SpritePtr> sprite;  // brush icons by BrushID
  engine::Color currentColor = engine::Color::White();
  engine::Event<> OnChangeColor;
  engine::Event<> OnChangeBrush;

  void ShowBrush(BrushID id);
  void SetColor(ColorID id);
  void ResetNail();
  void SetTutorial();
  engine::Color GetColor(ColorID id) const;
  const std::vector<engine::Color>& GetColors() const { return colors; }
  Brush* GetBrush(BrushID id) const;
  const std::vector<engine::Weak<Brush>>& GetBrushes() const { return brush; }
  engine::SpritePtr GetSprite(BrushID id) const;
  // The first start-up step: the three first colours unlocked, the panel hidden.
  void Init();
  // Whether the profile holds an unlock record of the colour or brush.
  static bool IsColorUnlocked(ColorID id);
  static bool IsBrushUnlocked(BrushID id);
  bool IsResetRunning() const { return resetRunning_; }

 protected:
  void Start() override;

 private:
  bool resetRunning_ = false;
};

}  // namespace Tranquo::MiniGame::NailPaint
