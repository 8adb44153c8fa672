#pragma once
// Puts the services into a running game: one persistent object "Services" with the ad wrappers of
// both networks, the facade, the analytics start-up, the maker's HTTP client and the reminder
// console, the attribution service started with its keys, and the shell's hooks (facade, remote
// switches, logger) pointed at them. The app calls Install once, after the settings store and the
// data root are set and before the first scene starts.

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace Tranquo::Services {

struct InstallOptions {
  // Ask for the reminders' permission when the services start (once per installation).
  bool requestRemindersOnStart = false;
};

engine::GameObject* Install(engine::Engine& engine, const InstallOptions& options = {});
// Points the shell's hooks back at their defaults (the objects stay).
void Uninstall();

}  // namespace Tranquo::Services
