#include "minigames/fidget/nails/nail_ui.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/factory.h"
#include "engine/ui/rect_transform.h"
#include "minigames/fidget/nails/nail_art.h"
#include "minigames/fidget/nails/nail_paint_manager.h"
#include "shell/frame_hooks.h"
#include "shell/home/home_art.h"
#include "toolkit/enum_names.h"
#include "toolkit/static_variables.h"

namespace Tranquo::MiniGame::NailPaint::UI {
namespace {

using QuorTools::StaticVariables;
namespace eui = engine::ui;

constexpr float kBrushCell = 170.0f;
constexpr float kColorCell = 118.0f;
constexpr float kGap = 14.0f;

const char* StateName(ButtonState s) {
  switch (s) {
    case ButtonState::Unlocked: return "Unlocked";
    case ButtonState::LockedByAds: return "LockedByAds";
    case ButtonState::LockedByLuckyWheel: return "LockedByLuckyWheel";
    case ButtonState::None: break;
  }
  return "None";
}

// A cell: the button, its picture, the tick and the ad badge.
template <class B>
B* MakeCell(engine::GameObject& content, const std::string& name, float cell, int index, engine::SpritePtr picture,
            engine::Color tint, engine::Weak<eui::Image>& pictureSlot) {
  eui::Button* b = eui::CreateButton(content, name, "",
                                     eui::Place::At({0.0f, 0.5f}, {0.0f, 0.5f}, {cell, cell}, {kGap + (cell + kGap) * static_cast<float>(index), 0}),
                                     engine::Color::FromRGB(0xFFF4FA));
  auto* button = b->gameObject().template AddComponent<B>();
  button->button = b;
  eui::Image* pic = eui::CreateImage(b->gameObject(), "Picture", std::move(picture), eui::Place::Center({cell * 0.8f, cell * 0.8f}), tint);
  pic->raycastTarget = false;
  pictureSlot = pic;
  eui::Image* tick = eui::CreateImage(b->gameObject(), "Tick", NailArt::Get().Tick(), eui::Place::At({0.0f, 1.0f}, {cell * 0.42f, cell * 0.42f}, {-4, 4}));
  tick->raycastTarget = false;
  button->tickIconImage = tick;
  eui::Image* ads = eui::CreateImage(b->gameObject(), "AdsIcon", Tranquo::Home::Art::AdLockSprite(),
                                     eui::Place::At({1.0f, 1.0f}, {cell * 0.42f, cell * 0.42f}, {4, 4}));
  ads->raycastTarget = false;
  button->adsIcon = ads;
  return button;
}

engine::GameObject& ContentOf(eui::ScrollRect* scroll, float width) {
  if (eui::RectTransform* content = scroll->content.get()) {
    content->SetSizeDelta({width, 0.0f});
    return content->gameObject();
  }
  return scroll->gameObject();
}

}  // namespace

void NailChooseButton::SetState(ButtonState s) {
  state_ = s;
  if (s == ButtonState::None) return;
  SetActiveAdsIcon(s == ButtonState::LockedByAds);
}

void NailChooseButton::SetActiveAdsIcon(bool active) {
  eui::Image* icon = adsIcon.get();
  if (!icon) return;
  icon->gameObject().SetActive(active);
  if (active && !shake_.IsActive()) {
    shake_ = engine::DOShakeRotation(icon->transform(), 1.2f, glm::vec3(0.0f, 0.0f, 14.0f), 8, 0.0f, true).SetLoops(-1).SetDelay(0.4f);
  }
  if (!active) shake_.Kill();
}

void NailChooseButton::OnEnable() {
  if (!button) button = GetComponent<eui::Button>();
  engine::Weak<NailChooseButton> self(this);
  if (eui::Button* b = button.get()) {
    clickListener_ = b->onClick.AddListener([self] {
      if (NailChooseButton* me = self.get()) me->ListenerMethod();
    });
  }
  if (NailPaintManager* m = NailPaintManager::Instance()) {
    auto refresh = [self] {
      if (NailChooseButton* me = self.get()) me->UpdateUI();
    };
    changeListener_ = dynamic_cast<ChooseBrushButton*>(this) ? m->OnChangeBrush.AddListener(refresh)
                                                              : m->OnChangeColor.AddListener(refresh);
  }
}

void NailChooseButton::OnDisable() {
  if (eui::Button* b = button.get()) b->onClick.RemoveListener(clickListener_);
  if (NailPaintManager* m = NailPaintManager::Instance()) {
    if (dynamic_cast<ChooseBrushButton*>(this)) {
      m->OnChangeBrush.RemoveListener(changeListener_);
    } else {
      m->OnChangeColor.RemoveListener(changeListener_);
    }
  }
  clickListener_ = changeListener_ = 0;
}

// ---- brushes

ButtonState ChooseBrushButton::StateOf(BrushID brushId) {
  if (NailPaintManager::IsBrushUnlocked(brushId)) return ButtonState::Unlocked;
  NailPaintManager* m = NailPaintManager::Instance();
  Brush* b = m ? m->GetBrush(brushId) : nullptr;
  return b && b->IsFree ? ButtonState::Unlocked : ButtonState::LockedByAds;
}

void ChooseBrushButton::Init(BrushID brushId) {
  id = brushId;
  if (NailPaintManager* m = NailPaintManager::Instance()) {
    if (eui::Image* icon = iconImage.get()) icon->sprite = m->GetSprite(brushId);
  }
  UpdateUI();
}

void ChooseBrushButton::UpdateUI() {
  SetState(StateOf(id));
  engine::Log::Info("ButtonState", StateName(state_));
  if (eui::Image* tick = tickIconImage.get()) tick->gameObject().SetActive(StaticVariables::CurrentBrushId() == id);
}

void ChooseBrushButton::ListenerMethod() {
  FrameHooks::Feedback().PlayUIClick();
  FrameHooks::Feedback().PlayLightImpact();
  if (state_ == ButtonState::Unlocked) {
    StaticVariables::SetCurrentBrushId(id);
    if (NailPaintManager* m = NailPaintManager::Instance()) m->ShowBrush(id);
  } else if (state_ == ButtonState::LockedByAds) {
    engine::Weak<ChooseBrushButton> self(this);
    NailPaintManager::RequestReward("REWARD_" + QuorTools::EnumName(id), [self](bool earned) {
      ChooseBrushButton* me = self.get();
      if (!earned || !me) return;
      me->SetState(ButtonState::Unlocked);
      if (NailPaintManager* m = NailPaintManager::Instance()) m->ShowBrush(me->id);
      StaticVariables::UnlockBrush(me->id);
      me->UpdateUI();
    });
  }
}

void ChooseBrushScrollView::SpawnChooseButton() {
  eui::ScrollRect* scroll = scrollRect.get();
  if (!scroll) return;
  const int n = static_cast<int>(BrushID::None);
  engine::GameObject& content = ContentOf(scroll, kGap + (kBrushCell + kGap) * static_cast<float>(n));
  chooseButtonList.clear();
  for (int i = 0; i < n; ++i) {
    const auto id = static_cast<BrushID>(i);
    engine::Weak<eui::Image> picture;
    auto* b = MakeCell<ChooseBrushButton>(content, "ChooseBrush_" + QuorTools::EnumName(id), kBrushCell, i, nullptr,
                                          engine::Color::White(), picture);
    b->iconImage = picture;
    b->Init(id);
    chooseButtonList.push_back(b);
  }
}

void ChooseBrushScrollView::UpdateUI() {
  for (auto& b : chooseButtonList) {
    if (ChooseBrushButton* button = b.get()) button->UpdateUI();
  }
}

// ---- colours

ButtonState ChooseColorButton::StateOf(ColorID colorId) {
  return NailPaintManager::IsColorUnlocked(colorId) ? ButtonState::Unlocked : ButtonState::LockedByAds;
}

void ChooseColorButton::Init(ColorID colorId) {
  id = colorId;
  if (NailPaintManager* m = NailPaintManager::Instance()) {
    if (eui::Image* swatch = imgColor.get()) swatch->color = m->GetColor(colorId);
  }
  UpdateUI();
}

void ChooseColorButton::UpdateUI() {
  SetState(StateOf(id));
  if (eui::Image* tick = tickIconImage.get()) tick->gameObject().SetActive(StaticVariables::CurrentColorId() == id);
}

void ChooseColorButton::ListenerMethod() {
  FrameHooks::Feedback().PlayUIClick();
  FrameHooks::Feedback().PlayLightImpact();
  if (state_ == ButtonState::Unlocked) {
    StaticVariables::SetCurrentColorId(id);
    if (NailPaintManager* m = NailPaintManager::Instance()) m->SetColor(id);
  } else if (state_ == ButtonState::LockedByAds) {
    engine::Weak<ChooseColorButton> self(this);
    NailPaintManager::RequestReward("REWARD_" + QuorTools::EnumName(id), [self](bool earned) {
      ChooseColorButton* me = self.get();
      if (!earned || !me) return;
      me->SetState(ButtonState::Unlocked);
      if (NailPaintManager* m = NailPaintManager::Instance()) m->SetColor(me->id);
      StaticVariables::UnlockColor(me->id);
      me->UpdateUI();
    });
  }
}

std::vector<ColorID> ChooseColorScrollView::RowOrder() {
  std::vector<ColorID> order;
  for (const auto& r : StaticVariables::ColorBrushUnlockProgressList()) {
    const int v = static_cast<int>(r.id);
    if (v < 0 || v >= static_cast<int>(ColorID::None)) continue;  // a record of no colour
    if (std::find(order.begin(), order.end(), r.id) == order.end()) order.push_back(r.id);
  }
  for (int v = 0; v < static_cast<int>(ColorID::None); ++v) {
    const auto id = static_cast<ColorID>(v);
    if (std::find(order.begin(), order.end(), id) == order.end()) order.push_back(id);
  }
  return order;
}

void ChooseColorScrollView::SpawnChooseButton() {
  eui::ScrollRect* scroll = scrollRect.get();
  if (!scroll) return;
  for (auto& b : chooseButtonList) {
    if (ChooseColorButton* button = b.get()) engine::Engine::Get().Destroy(&button->gameObject());
  }
  chooseButtonList.clear();
  const std::vector<ColorID> order = RowOrder();
  engine::GameObject& content = ContentOf(scroll, kGap + (kColorCell + kGap) * static_cast<float>(order.size()));
  int i = 0;
  for (ColorID id : order) {
    engine::Weak<eui::Image> picture;
    auto* b = MakeCell<ChooseColorButton>(content, "ChooseColor_" + QuorTools::EnumName(id), kColorCell, i++,
                                          NailArt::Get().Swatch(), engine::Color::White(), picture);
    b->imgColor = picture;
    b->Init(id);
    chooseButtonList.push_back(b);
  }
}

void ChooseColorScrollView::UpdateUI() {
  for (auto& b : chooseButtonList) {
    if (ChooseColorButton* button = b.get()) button->UpdateUI();
  }
}

// ---- panel

void ScrollPopup::SpawnButton() {
  if (ChooseBrushScrollView* brushes = chooseBrushScrollView.get()) brushes->SpawnChooseButton();
  if (ChooseColorScrollView* colours = chooseColorScrollView.get()) colours->SpawnChooseButton();
}

void ScrollPopup::UpdateUI() {
  if (ChooseColorScrollView* colours = chooseColorScrollView.get()) colours->UpdateUI();
  if (ChooseBrushScrollView* brushes = chooseBrushScrollView.get()) brushes->UpdateUI();
}

void ScrollPopup::SetActiveTutorialText(bool active) {
  if (eui::Text* t = tutorialText.get(); t && t->gameObject().activeSelf() != active) t->gameObject().SetActive(active);
}

void ButtonResetNail::OnEnable() {
  if (!button) button = GetComponent<eui::Button>();
  if (eui::Button* b = button.get()) {
    listener_ = b->onClick.AddListener([] {
      if (NailPaintManager* m = NailPaintManager::Instance()) m->ResetNail();
    });
  }
}

void ButtonResetNail::OnDisable() {
  if (eui::Button* b = button.get()) b->onClick.RemoveListener(listener_);
  listener_ = 0;
}

}  // namespace Tranquo::MiniGame::NailPaint::UI
