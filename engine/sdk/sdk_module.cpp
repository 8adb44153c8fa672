/*
 * Runs queued callbacks and the single full-screen test ad from one per-frame pump on the engine's
 * unscaled clock. Post keeps the queue sorted by due time; the pump runs what is due, then closes
 * the ad or refreshes its countdown. Panel taps come back through TapClose and TapAd, and the
 * request's own callbacks go out through the same queue.
 */
#include "engine/sdk/sdk_module.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/sdk/panels.h"

namespace engine::sdk {
namespace {

// Timers compare sums of frame steps; a hair of slack keeps "after 0.5 s" from slipping a frame.
constexpr double kTimeSlack = 1e-6;

}  // namespace

SdkModule::SdkModule(Engine& engine) : engine_(engine), panels_(std::make_unique<Panels>(engine)) {
  systemId_ = engine_.AddSystem(Phase::Input, [this] { Pump(); });
}

// The registered system captures this, so it must be removed before the module goes away.
SdkModule::~SdkModule() { engine_.RemoveSystem(systemId_); }

void SdkModule::Post(double delaySeconds, std::function<void()> fn) {
  if (!fn) return;
  // Written as a negation so that NaN also becomes 0; a NaN due time would break the sorted order.
  if (!(delaySeconds > 0.0)) delaySeconds = 0.0;
  Timed t{now() + delaySeconds, nextSequence_++, std::move(fn)};
  auto at = std::upper_bound(queue_.begin(), queue_.end(), t, [](const Timed& a, const Timed& b) {
    return a.due < b.due || (a.due == b.due && a.sequence < b.sequence);
  });
  queue_.insert(at, std::move(t));
}

void SdkModule::Pump() {
  // Take what is due now; anything these callbacks queue waits for a later frame.
  const double t = now() + kTimeSlack;
  std::size_t n = 0;
  while (n < queue_.size() && queue_[n].due <= t) ++n;
  if (n > 0) {
    due_.clear();
    // Moved out before any of them runs, because a callback may call Post, which inserts into
    // queue_ and can reallocate it.
    for (std::size_t i = 0; i < n; ++i) due_.push_back(std::move(queue_[i]));
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(n));
    for (auto& timed : due_) timed.fn();
    due_.clear();
  }

  // Comes after the callbacks, so an ad that one of them shows gets its first update in this
  // frame. An autoClose of 0 or less leaves the ad up until the close tap.
  if (showing_) {
    double shown = fullScreenAdSeconds();
    if (showing_->autoClose > 0.0f && shown + kTimeSlack >= showing_->autoClose) {
      CloseFullScreenAd();
    } else {
      float delay = showing_->closeDelay;
      float left = static_cast<float>(std::max(0.0, delay - shown));
      // With a delay of 3 s and 1.2 s shown, left is 1.8 and progress 0.4; a zero delay skips the
      // division.
      float progress = delay > 0.0f ? std::clamp(static_cast<float>(shown / delay), 0.0f, 1.0f) : 1.0f;
      panels_->UpdateFullScreenAd(left, progress, closeAvailable());
    }
  }
}

AdsConfig& SdkModule::ads() {
  if (!adsLoaded_) {
    ads_ = AdsConfig::Load();
    adsLoaded_ = true;
  }
  return ads_;
}

const ServicesConfig& SdkModule::services() {
  if (!servicesLoaded_) {
    services_ = ServicesConfig::Load();
    servicesLoaded_ = true;
  }
  return services_;
}

bool SdkModule::ShowFullScreenAd(FullScreenAdRequest request) {
  if (showing_) return false;
  Showing s;
  s.shownAt = now();
  s.closeDelay = std::max(0.0f, ads().closeDelaySeconds);
  s.autoClose = ads().autoCloseSeconds;
  s.request = std::move(request);
  FullScreenPanelText text{s.request.network, s.request.format, s.request.unitId, s.request.placement};
  // Set before the panel calls, since closeAvailable and both tap handlers read showing_. The
  // timings were copied above, so later config changes do not affect this ad.
  showing_ = std::move(s);
  panels_->ShowFullScreenAd(text, [this] { TapClose(); }, [this] { TapAd(); });
  panels_->UpdateFullScreenAd(showing_->closeDelay, 0.0f, closeAvailable());
  Log::Info("Test ad on screen: ", AdFormatTitle(text.format), " ", text.unitId);
  return true;
}

double SdkModule::fullScreenAdSeconds() const { return showing_ ? now() - showing_->shownAt : 0.0; }

bool SdkModule::closeAvailable() const {
  return showing_ && fullScreenAdSeconds() + kTimeSlack >= showing_->closeDelay;
}

bool SdkModule::TapClose() {
  if (!closeAvailable()) return false;
  CloseFullScreenAd();
  return true;
}

bool SdkModule::TapAd() {
  if (!showing_) return false;
  // The callback is copied, not moved, because the ad stays up and every tap queues it again.
  if (showing_->request.onClicked) Post(0.0, showing_->request.onClicked);
  return true;
}

void SdkModule::CloseFullScreenAd() {
  if (!showing_) return;
  // Taken out, and the duration logged, before the reset destroys the request and ends the ad's
  // clock. By the time onClosed runs, showing_ is free for it to show another ad.
  std::function<void()> onClosed = std::move(showing_->request.onClosed);
  Log::Info("Test ad closed after ", std::lround(fullScreenAdSeconds() * 10.0) / 10.0, " s");
  showing_.reset();
  panels_->HideFullScreenAd();
  if (onClosed) Post(0.0, std::move(onClosed));
}

}  // namespace engine::sdk
