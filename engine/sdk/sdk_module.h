#pragma once
// The shared ground of the stand-in SDKs: a queue of timed callbacks, the configuration, and the
// one full-screen ad that can be on screen at a time.
//
// Every SDK callback is asynchronous: it runs in the frame loop (Phase::Input, on the main
// thread), never inside the call that asked for it, and its delay runs on unscaled time, so the
// SDKs go on while the game sets the time scale to 0 under a full-screen ad.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/sdk/config.h"

namespace engine::sdk {

class Panels;

// An error an SDK reports: a code and a message.
struct SdkError {
  int code = 0;
  std::string message;
};

// A list of callbacks. A listener removed while the list runs is not called later in that run;
// one added while it runs is called from the next run on.
template <typename... Args>
class Listeners {
 public:
  using Fn = std::function<void(Args...)>;

  // An id for Remove (ids start at 1).
  int Add(Fn fn) {
    if (!fn) return 0;
    auto entry = std::make_unique<Entry>();
    entry->id = nextId_++;
    entry->fn = std::move(fn);
    entries_.push_back(std::move(entry));
    return entries_.back()->id;
  }
  bool Remove(int id) {
    for (auto& e : entries_) {
      if (e->id == id && !e->removed) {
        e->removed = true;
        Compact();
        return true;
      }
    }
    return false;
  }
  void Clear() {
    for (auto& e : entries_) e->removed = true;
    Compact();
  }
  void Invoke(const Args&... args) {
    ++depth_;
    std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count && i < entries_.size(); ++i) {
      Entry* e = entries_[i].get();
      if (!e->removed) e->fn(args...);
    }
    --depth_;
    Compact();
  }
  int count() const {
    int n = 0;
    for (const auto& e : entries_) n += e->removed ? 0 : 1;
    return n;
  }

 private:
  struct Entry {
    int id = 0;
    bool removed = false;
    Fn fn;
  };
  void Compact() {
    if (depth_ > 0) return;
    std::erase_if(entries_, [](const auto& e) { return e->removed; });
  }
  std::vector<std::unique_ptr<Entry>> entries_;
  int nextId_ = 1;
  int depth_ = 0;
};

// A full-screen test ad as put on screen by either network.
struct FullScreenAdRequest {
  std::string network;  // shown on the card
  AdFormat format = AdFormat::Interstitial;
  std::string unitId;
  std::string placement;
  std::function<void()> onClosed;   // queued once the ad has gone (close tap or auto close)
  std::function<void()> onClicked;  // queued for a tap on the ad itself
};

class SdkModule : public Module {
 public:
  explicit SdkModule(Engine& engine);
  ~SdkModule() override;
  SdkModule(const SdkModule&) = delete;
  SdkModule& operator=(const SdkModule&) = delete;

  static SdkModule& Get(Engine& engine = Engine::Get()) { return engine.GetModule<SdkModule>(); }

  Engine& engine() const { return engine_; }
  // Unscaled seconds since the engine started.
  double now() const { return engine_.time().unscaledTime; }

  // Runs fn after delaySeconds of unscaled time, in the frame loop. A callback queued while the
  // queue runs waits for a later frame even with no delay; callbacks due together run in the
  // order they were queued.
  void Post(double delaySeconds, std::function<void()> fn);
  std::size_t pendingCallbacks() const { return queue_.size(); }

  // ads.json (read on first use); tests change it through MediationSdk::Configure and here.
  AdsConfig& ads();
  void SetAds(AdsConfig config) { ads_ = std::move(config); adsLoaded_ = true; }
  // services.json (read on first use).
  const ServicesConfig& services();
  void SetServices(ServicesConfig config) { services_ = std::move(config); servicesLoaded_ = true; }

  // ---- the full-screen ad on screen
  // Shows the test ad panel over the game; false when another full-screen ad is on screen.
  bool ShowFullScreenAd(FullScreenAdRequest request);
  bool fullScreenAdShowing() const { return showing_.has_value(); }
  // The ad on screen, or null.
  const FullScreenAdRequest* fullScreenAd() const { return showing_ ? &showing_->request : nullptr; }
  // Seconds the ad has been on screen (0 when none).
  double fullScreenAdSeconds() const;
  // Whether the close button works yet.
  bool closeAvailable() const;
  // The close button: closes the ad once closeAvailable(); false when it did nothing.
  bool TapClose();
  // A tap on the ad itself (its clicked event).
  bool TapAd();

  Panels& panels() { return *panels_; }

 private:
  struct Timed {
    double due;
    std::uint64_t sequence;
    std::function<void()> fn;
  };
  struct Showing {
    FullScreenAdRequest request;
    double shownAt = 0.0;
    float closeDelay = 3.0f;
    float autoClose = 0.0f;
  };

  void Pump();
  void CloseFullScreenAd();

  Engine& engine_;
  int systemId_ = 0;
  std::vector<Timed> queue_;  // sorted by (due, sequence)
  std::vector<Timed> due_;    // reused while pumping
  std::uint64_t nextSequence_ = 1;
  AdsConfig ads_;
  bool adsLoaded_ = false;
  ServicesConfig services_;
  bool servicesLoaded_ = false;
  std::optional<Showing> showing_;
  std::unique_ptr<Panels> panels_;
};

}  // namespace engine::sdk
