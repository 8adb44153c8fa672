#pragma once
// The home screen a player sees: the title, the category tabs and the shelf of two-tile rows,
// the home popup's three buttons, the favourites popup, the information popups, the in-game home
// bar that stays over a running game, the panel shown before a full-screen ad, and the registry
// (UIManager) that reaches them all. Also the sound, music and haptics systems and the loading
// popup of the start-up scene.
//
// The app's one call:
//   Tranquo::Home::RegisterScenes(engine);  // the shell's scenes, with these builders
//   Tranquo::StartGame(engine);

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "shell/home/home_popups.h"
#include "shell/home/ui_manager.h"

namespace Tranquo::Home {

// Builds the home screen's interface into the scene being built (returns its registry). Makes the
// audio systems too when none exist yet.
UI::UIManager* BuildHomeUi(engine::Scene& scene);
// "MainHomeScene": the home camera and BuildHomeUi.
void BuildHomeScene(engine::Scene& scene);
// The loading popup on a canvas of its own (drawn above everything but the ad panel), hidden.
UI::LoadingScenePopup* CreateLoadingScenePopup(engine::Engine& engine, engine::GameObject* parent);
// The shell's start-up scene with this loading popup in place of the plain one.
void BuildBootScene(engine::Scene& scene);
// Tranquo::RegisterScenes: the two builders above for the start-up and home scenes, then the games.
void RegisterScenes(engine::Engine& engine);
// The flow's feedback hook and the services' panel hooks (the builders install them as well).
void Install();

}  // namespace Tranquo::Home
