/*
 * Shakes the camera by tweening its position, and puts it back at the position recorded in Start,
 * either when a shake completes or when StopCameraShake cuts the latest one short.
 */
#include "minigames/fidget/drum/camera_manager.h"

#include "engine/tween/shortcuts.h"

namespace Tranquo::MiniGame::Drum {

void CameraManager::Start() {
  if (auto* cam = myCamera.get()) posStart = cam->transform().position();
}

void CameraManager::DOCameraShake() {
  engine::Camera* cam = myCamera.get();
  if (!cam) return;
  engine::Weak<CameraManager> self(this);
  // The callback captures a weak handle, so a shake that completes after this component is gone
  // does nothing.
  tweenCameraShake = engine::DOShakePosition(cam->transform(), duration, strength, vibrato, randomness, snapping, fadeOut)
                         .OnComplete([self] {
                           CameraManager* me = self.get();
                           if (!me) return;
                           if (auto* c = me->myCamera.get()) c->transform().SetPosition(me->posStart);
                         });
}

void CameraManager::StopCameraShake() {
  tweenCameraShake.Kill();
  if (auto* cam = myCamera.get()) cam->transform().SetPosition(posStart);
}

}  // namespace Tranquo::MiniGame::Drum
