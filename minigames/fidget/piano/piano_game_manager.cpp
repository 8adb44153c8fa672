/*
 * Mutes the background music while its component is enabled; both handlers do nothing when there
 * is no MusicSystem instance.
 */
#include "minigames/fidget/piano/piano_game_manager.h"

#include "shell/home/audio_systems.h"

namespace Tranquo::MiniGame::Piano {

void PianoGameManager::OnEnable() {
  if (auto* music = MusicSystem::Instance()) music->SetMusicVolume(0.0f);
}

void PianoGameManager::OnDisable() {
  if (auto* music = MusicSystem::Instance()) music->SetVolumeToDefault();
}

}  // namespace Tranquo::MiniGame::Piano
