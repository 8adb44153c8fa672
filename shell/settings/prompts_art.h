#pragma once
// The rate popup with its five stars, the thank-you popup and the offer popup with its three
// buttons, drawn in code; and the run's rating tracker.

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "shell/home/ui_manager.h"
#include "shell/settings/prompts.h"

namespace Tranquo::Settings {

struct PromptPopups {
  UI::RatePopup::RatePopup* rate = nullptr;
  UI::ThankForRatingPopup::ThankForRatingPopup* thanks = nullptr;
  UI::OfferPopup::OfferPopup* offer = nullptr;
};

// Builds the three popups (inactive) under `canvas` and registers them in `ui`. The facade's offer
// calls reach the offer popup once UI::OfferPopup::InstallOfferHooks() has run.
PromptPopups BuildPromptPopups(engine::GameObject& canvas, UI::UIManager& ui);

// The rating tracker on a persistent object, made when there is none; it installs itself as the
// flow's rating prompt.
PushRateTracking* EnsurePushRateTracking(engine::Engine& engine);

}  // namespace Tranquo::Settings
