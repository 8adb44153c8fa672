/*
 * Counts nested pauses: after two calls to Pause, the first Resume leaves time at 0.
 */
#include "services/ad_time_scale.h"

namespace Tranquo::Services {

void AdTimeScale::Pause() {
  if (depth_++ == 0) kept_ = engine_.time().timeScale;
  engine_.time().timeScale = 0.0f;
}

void AdTimeScale::Resume() {
  if (depth_ == 0) return;
  if (--depth_ == 0) engine_.time().timeScale = kept_;
}

}  // namespace Tranquo::Services
