/*
 * Builds the rate, thank-you and offer popups as object trees and wires their components to the
 * texts, images and buttons they drive. Each builder creates the window, lowers it below the ad,
 * attaches the popup component, fills the body and deactivates the root until the popup is shown.
 * BuildPromptPopups then registers the results in UIManager, where the popup code looks them up.
 * The rating tracker is made apart from them, when none exists.
 */
#include "shell/settings/prompts_art.h"

#include <string>

#include "engine/locale/localization.h"
#include "engine/ui/factory.h"
#include "shell/home/home_art.h"
#include "shell/settings/settings_art.h"

namespace Tranquo::Settings {

using engine::Color;
using namespace engine::ui;
using namespace Tranquo::Home::Art;
namespace RP = Tranquo::UI::RatePopup;
namespace OP = Tranquo::UI::OfferPopup;

namespace {

Text* Words(engine::GameObject& parent, const std::string& name, const std::string& term, const Place& place, float size,
            Color color) {
  Text* t = CreateText(parent, name, engine::Localization::Translate(term), place, size, color,
                       engine::TextAnchor::MiddleCenter, false);
  t->raycastTarget = false;
  // Keeping the term beside the text lets TermText translate it again whenever it is enabled or
  // the language changes.
  t->gameObject().AddComponent<TermText>()->term = term;
  return t;
}

RP::RatePopup* CreateRatePopup(engine::GameObject& canvas) {
  Window w = CreateWindow(canvas, "RatePopup", {920, 760}, Sun(), "Rate us", true);
  LowerBelowMrec(w);  // it shows the medium-rectangle ad above it
  auto* popup = w.root->AddComponent<RP::RatePopup>();
  popup->closeButton = w.close;
  engine::GameObject& body = *w.body;
  CreateImage(body, "Smile", SmileSprite(), Place::Center({170, 170}, {0, 170}))->raycastTarget = false;
  Words(body, "Message", "Do you enjoy Tranquo? Tap a star!", Place::Center({800, 110}, {0, 20}), 44.0f, InkSoft());
  for (int i = 0; i < 5; ++i) {
    // Star centres run -320, -160, 0, 160 and 320; at 150 wide that leaves gaps of 10.
    Button* b = CreateButton(body, "Star" + std::to_string(i + 1), "", Place::Center({150, 150}, {-320.0f + 160.0f * i, -170}));
    b->transition = Selectable::Transition::None;
    // The base star stays pale and the bright one lies over it as a child, inset by 14 on each
    // side, so hiding the child is enough to darken a star.
    if (auto* img = b->gameObject().GetComponent<Image>()) {
      img->sprite = StarSprite();
      img->color = Color::FromRGB(0xD9D2F0);
    }
    Image* fill = CreateImage(b->gameObject(), "InsideStar", StarSprite(), Place::Stretch({14, 14}, {14, 14}));
    fill->raycastTarget = false;
    auto* star = b->gameObject().AddComponent<RP::StarButton>();
    // StarButton::OnEnable finds the Button itself if it runs before this assignment, so the press
    // gets connected either way.
    star->button = b;
    star->ratePopup = popup;
    // Indices start at zero, so the fifth star has index 4.
    star->startIndex = i;
    star->insideStarImage = fill;
    popup->starButtonList.emplace_back(star);
    if (i == 4) popup->fiveStarButton = star;
  }
  w.root->SetActive(false);
  return popup;
}

UI::ThankForRatingPopup::ThankForRatingPopup* CreateThanksPopup(engine::GameObject& canvas) {
  Window w = CreateWindow(canvas, "ThankForRatingPopup", {880, 700}, Mint(), "Thank you!", true);
  LowerBelowMrec(w);
  auto* popup = w.root->AddComponent<UI::ThankForRatingPopup::ThankForRatingPopup>();
  popup->closeButton = w.close;
  CreateImage(*w.body, "Heart", HeartSprite(), Place::Center({220, 220}, {0, 120}))->raycastTarget = false;
  Words(*w.body, "Message", "Thanks for your rating!", Place::Center({760, 100}, {0, -80}), 48.0f, Ink());
  Button* ok = CreatePillButton(*w.body, "OkButton", "OK", Mint(),
                                Place::Center({320, 120}, {0, -210}));
  // Held weakly, so a press after the popup is gone does nothing.
  engine::Weak<UI::PopupBase> weak(popup);
  ok->onClick.AddListener([weak] {
    if (UI::PopupBase* p = weak.get()) p->OnCloseClick();
  });
  w.root->SetActive(false);
  return popup;
}

OP::OfferPopup* CreateOfferPopup(engine::GameObject& canvas) {
  Window w = CreateWindow(canvas, "OfferPopup", {920, 1000}, Peach(), "Special offer", true);
  LowerBelowMrec(w);  // the offer shows the medium-rectangle ad above it
  auto* popup = w.root->AddComponent<OP::OfferPopup>();
  popup->closeButton = w.close;
  engine::GameObject& body = *w.body;
  Image* frame = CreatePanel(body, "IconFrame", Place::Center({330, 330}, {0, 190}), Color::White(), 60.0f);
  frame->raycastTarget = false;
  // No picture yet: OfferPopup::Init sets the sprite for each offer. The insets leave a square of
  // 270 inside the frame, and preserveAspect keeps icons of other proportions from being stretched
  // to it.
  Image* icon = CreateImage(frame->gameObject(), "Icon", nullptr, Place::Stretch({30, 30}, {30, 30}));
  icon->raycastTarget = false;
  icon->preserveAspect = true;
  popup->icon = icon;
  Image* tag = CreatePanel(frame->gameObject(), "TagLabel", Place::At({1.0f, 1.0f}, {170, 70}, {-40, -10}),
                           Color::FromRGB(0xF26B6B), 35.0f);
  tag->raycastTarget = false;
  Text* tagText = CreateText(tag->gameObject(), "TagLabelText", "", Place::Stretch(), 36.0f, Color::White());
  tagText->raycastTarget = false;
  tagText->fontStyle = Text::FontStyle::Bold;
  // The tag starts hidden, and since its text is a child, Init shows or hides both through this
  // one object.
  tag->gameObject().SetActive(false);
  popup->tagLabel = &tag->gameObject();
  popup->tagLabelText = tagText;
  // This text gets no TermText on purpose: Init picks the wording per offer, and a fixed term
  // would write over it on the next enable.
  Text* describe = CreateText(body, "DescribleText", "", Place::Center({800, 100}, {0, -40}), 46.0f, Ink(),
                              engine::TextAnchor::MiddleCenter, false);
  describe->raycastTarget = false;
  popup->describleText = describe;

  Button* accept = CreatePillButton(body, "AcceptOfferButton", "Get it", Mint(),
                                    Place::Center({460, 120}, {0, -170}));
  CreateImage(accept->gameObject(), "AdsIcon", AdLockSprite(), Place::At({1.0f, 1.0f}, {86, 86}, {-10, -10}))->raycastTarget =
      false;
  auto* acceptButton = accept->gameObject().AddComponent<OP::AcceptOfferButton>();
  acceptButton->button = accept;
  popup->acceptOfferButton = acceptButton;
  // The two lower buttons span -380 to -20 and 20 to 380, which leaves 40 between them.
  Button* no = CreatePillButton(body, "NoThankButton", "No, thanks", Lavender(),
                                Place::Center({360, 100}, {-200, -310}));
  no->gameObject().AddComponent<OP::NoThankButton>()->button = no;
  Button* later = CreatePillButton(body, "RemindLaterButton", "Later", Sky(),
                                   Place::Center({360, 100}, {200, -310}));
  later->gameObject().AddComponent<OP::RemindLaterButton>();
  engine::Weak<UI::PopupBase> weak(popup);
  // RemindLaterButton has no code of its own, so the press is wired here, while the other two
  // buttons subscribe in their OnEnable. It starts no ad and leaves the remind flag unchanged.
  later->onClick.AddListener([weak] {
    if (UI::PopupBase* p = weak.get()) p->OnCloseClick();
  });
  w.root->SetActive(false);
  return popup;
}

}  // namespace

PromptPopups BuildPromptPopups(engine::GameObject& canvas, UI::UIManager& ui) {
  PromptPopups made;
  made.rate = CreateRatePopup(canvas);
  made.thanks = CreateThanksPopup(canvas);
  made.offer = CreateOfferPopup(canvas);
  ui.ratePopup = made.rate;
  ui.thankForRatingPopup = made.thanks;
  ui.offerPopup = made.offer;
  // Comes last, when all three windows are already under the canvas.
  ui.RaiseClickBlocker(canvas);
  return made;
}

PushRateTracking* EnsurePushRateTracking(engine::Engine& engine) {
  if (PushRateTracking* t = PushRateTracking::Instance()) return t;
  engine::GameObject* g = engine.CreateObject("PushRateTracking");
  // The object stays inactive while it is set up, so IsDontDestroyOnLoad is in place before
  // activation runs Awake, which also hooks the tracker in.
  g->SetActive(false);
  auto* t = g->AddComponent<PushRateTracking>();
  t->IsDontDestroyOnLoad = true;
  g->SetActive(true);
  return t;
}

}  // namespace Tranquo::Settings
