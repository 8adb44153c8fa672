#pragma once
// The home screen's look, made in code: a soft pastel palette, drawn icons (heart, ad lock, dice,
// gear, house, arrows, clock, cloud), the shelf's tiles and rows, and the parts every popup window
// shares (a dimmed backdrop, a rounded window with a coloured header and a close button).

#include <string>

#include <glm/vec2.hpp>

#include "engine/core/game_object.h"
#include "engine/render/color.h"
#include "engine/render/sprite.h"
#include "engine/ui/factory.h"
#include "shell/home/popup_base.h"
#include "shell/home/shelf.h"
#include "toolkit/menu_animation.h"

namespace Tranquo::Home::Art {

// ---- palette
inline constexpr engine::Color Ink() { return engine::Color::FromRGB(0x4B3F72); }       // titles
inline constexpr engine::Color InkSoft() { return engine::Color::FromRGB(0x8A7FB0); }   // captions
inline constexpr engine::Color Pink() { return engine::Color::FromRGB(0xFF8FB1); }
inline constexpr engine::Color Mint() { return engine::Color::FromRGB(0x7ED9B5); }
inline constexpr engine::Color Lavender() { return engine::Color::FromRGB(0xA99BF0); }
inline constexpr engine::Color Peach() { return engine::Color::FromRGB(0xFFC38A); }
inline constexpr engine::Color Sky() { return engine::Color::FromRGB(0x8EC5FC); }
inline constexpr engine::Color Sun() { return engine::Color::FromRGB(0xFFD66B); }

// ---- sprites (drawn once per run)
engine::SpritePtr Gradient(engine::Color top, engine::Color bottom);
engine::SpritePtr HeartSprite();
engine::SpritePtr HeartOutlineSprite();
engine::SpritePtr AdLockSprite();
engine::SpritePtr DiceSprite();
engine::SpritePtr GearSprite();
engine::SpritePtr HouseSprite();
engine::SpritePtr ArrowUpSprite();
engine::SpritePtr CloseSprite();
engine::SpritePtr ClockSprite();
engine::SpritePtr CloudOffSprite();
engine::SpritePtr StarSprite();
engine::SpritePtr SmileSprite();
// The three row backgrounds of the shelf.
engine::SpritePtr RowSprite(int variant);
// A ribbon's pill in the colour of its tag.
engine::SpritePtr RibbonSprite(MiniGameTag tag);
const char* RibbonText(MiniGameTag tag);

// ---- animation items
// Fades a canvas group's alpha (a whole panel with its texts), as the image fade does one image.
class GroupFadeItem : public QuorTools::UIAnimation::MenuItem {
 public:
  float showAlpha = 1.0f;
  float hideAlpha = 0.0f;

  void StartShow() override;
  void StartHide() override;
  void SetThisAsShow() override;
  void SetThisAsHide() override;
  void PreviewShow() override;
  void PreviewHide() override;

 protected:
  void IEStartShow() override;
  void IEStartHide() override;

 private:
  void FadeTo(float alpha, float duration, float delay, QuorTools::UIAnimation::MenuItemState done);
  void SetAlpha(float alpha);
};

// A controller on the object with the given items already listed.
QuorTools::UIAnimation::MenuAnimationControl* AddController(engine::GameObject& g);
// An item that slides a rectangle between two anchored positions.
QuorTools::UIAnimation::MenuItemMove* AddMove(engine::GameObject& g, glm::vec2 shown, glm::vec2 hidden,
                                              float seconds = 0.3f, engine::Ease easeShow = engine::Ease::OutBack);
QuorTools::UIAnimation::MenuItemFade* AddFade(engine::GameObject& g, float shownAlpha, float seconds = 0.25f);
GroupFadeItem* AddGroupFade(engine::GameObject& g, float seconds = 0.25f);

// ---- shelf parts
// The tag ribbons of a tile (one for every tag, None included).
std::vector<UI::ChooseGameButton::TagLabelData> TagLabels();
// A tile 500 x 228, centred in its parent until placed.
UI::ChooseGameButton* CreateTile(engine::GameObject& parent, const std::string& name);
// A row of the shelf with two tiles.
UI::Shelf* CreateShelfRow(engine::GameObject& content);
// Paints (once) every sprite a shelf row and its tiles are made with, so the first rows cost
// no painting when they are made.
void PaintShelfRowArt();

// ---- windows
struct Window {
  engine::GameObject* root = nullptr;       // full screen, the popup's object
  engine::ui::Image* backdrop = nullptr;    // dimmed, fades in
  engine::ui::Image* panel = nullptr;       // the window, slides in
  engine::ui::Text* title = nullptr;
  engine::ui::Button* close = nullptr;      // null without one
  engine::GameObject* body = nullptr;       // under the header
};
// A popup window of the given size with a header band of that colour; the root gets a controller
// (the backdrop fades, the window slides up from below) but no popup component. Titles, captions
// and labels of these makers are terms, shown in the current language.
Window CreateWindow(engine::GameObject& parent, const std::string& name, glm::vec2 size, engine::Color header,
                    const std::string& title, bool withClose);
// Moves a popup window (its shadow and their show and hide places) down into the band between
// the medium-rectangle ad at the top of the screen and the banner at the bottom: popups that show
// with that ad keep their title and buttons clear of it.
void LowerBelowMrec(Window& w);

// A text that shows a term in the current language and follows language changes: the object's
// interface text, or its world text when it has one; `upper` writes it in capitals.
class TermText : public engine::Component {
 public:
  std::string term;
  bool upper = false;
  void Write();

  // Gives the object a TermText showing `term`, written at once.
  static TermText& Show(engine::GameObject& object, std::string term);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  int listener_ = 0;
};
// Keeps the text on one line, shrinking it (down to minSize) when a language makes it longer
// than its box.
void FitOneLine(engine::ui::Text* text, float minSize);

// Gives the text that term, written now and again at every language change.
engine::ui::Text* Localize(engine::ui::Text* text, const std::string& term, bool upper = false);

// A round button with an icon and a caption under it.
engine::ui::Button* CreateRoundButton(engine::GameObject& parent, const std::string& name, engine::SpritePtr icon,
                                      engine::Color color, const std::string& caption, const engine::ui::Place& place);
// A wide pill button with a label.
engine::ui::Button* CreatePillButton(engine::GameObject& parent, const std::string& name, const std::string& label,
                                     engine::Color color, const engine::ui::Place& place);

}  // namespace Tranquo::Home::Art
