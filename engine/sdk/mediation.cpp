/*
 * Runs test ads as a small state machine for full-screen units and a pair of flags for banners and
 * medium rectangles. A load takes a full-screen unit from Idle through Loading to Ready, a show
 * takes it to Showing, and closing the ad puts it back to Idle, so it has to be loaded again.
 * Calls check and change the state at once, while load results and failures reach listeners from
 * callbacks posted to SdkModule. The delayed load answers look their unit or view up again, since
 * it may have changed in between.
 */
#include "engine/sdk/mediation.h"

#include "engine/core/log.h"

namespace engine::sdk {

MediationSdk::MediationSdk(Engine& engine) : sdk_(SdkModule::Get(engine)) {}

void MediationSdk::Initialize(const std::string& sdkKey, std::function<void()> onInitialized) {
  if (sdkKey.empty()) Log::Warning("Mediation SDK: initialising without an SDK key");
  Log::Info("Mediation SDK: initialising (sdk key: ", SecretState(sdkKey), ")");
  // The flag is set in the posted callback, so a load made right after this call still fails as
  // not initialised; start loads from onInitialized. A repeated call runs its own callback too,
  // but the change is logged once.
  sdk_.Post(0.0, [this, done = std::move(onInitialized)] {
    if (!initialized_) Log::Info("Mediation SDK: initialised (", sdk_.ads().networkName, ")");
    initialized_ = true;
    if (done) done();
  });
}

// Loads, shows and view creation copy the behaviour when they start, so a change here leaves the
// fill and delay of requests under way as they were.
void MediationSdk::Configure(AdFormat format, const AdBehaviour& behaviour) { sdk_.ads()[format] = behaviour; }

const AdBehaviour& MediationSdk::behaviour(AdFormat format) { return sdk_.ads()[format]; }

void MediationSdk::ConfigureClose(float closeDelaySeconds, float autoCloseSeconds) {
  sdk_.ads().closeDelaySeconds = closeDelaySeconds;
  sdk_.ads().autoCloseSeconds = autoCloseSeconds;
}

FullScreenAdEvents& MediationSdk::EventsOf(AdFormat format) {
  // The default branch would also catch the view formats, which is why LoadFullScreen and
  // ShowFullScreen turn away formats that are not full-screen before asking for events.
  switch (format) {
    case AdFormat::Rewarded: return rewarded;
    case AdFormat::AppOpen: return appOpen;
    default: return interstitial;
  }
}

AdViewEvents& MediationSdk::ViewEventsOf(AdFormat format) { return format == AdFormat::MRec ? mrec : banner; }

AdInfo MediationSdk::MakeInfo(AdFormat format, const std::string& unitId, const std::string& placement) {
  AdInfo info;
  info.networkName = sdk_.ads().networkName;
  info.adUnitIdentifier = unitId;
  info.adFormat = std::string(AdFormatLabel(format));
  info.revenue = behaviour(format).revenue;
  info.placement = placement;
  info.currency = sdk_.ads().currency;
  return info;
}

// ---------------------------------------------------------------- full-screen formats

void MediationSdk::LoadFullScreen(AdFormat format, const std::string& unitId) {
  if (!IsFullScreen(format)) {
    Log::Error("Mediation SDK: ", AdFormatTitle(format), " is not a full-screen format");
    return;
  }
  if (!initialized_) {
    Log::Warning("Mediation SDK: load of ", unitId, " before initialisation");
    sdk_.Post(0.0, [this, format, unitId] {
      EventsOf(format).onLoadFailed.Invoke(unitId, SdkError{MediationError::kNotInitialized, "SDK not initialized"});
    });
    return;
  }
  const Key key{format, unitId};
  // Creates the entry, Idle, the first time a unit is asked for.
  Unit& unit = units_[key];
  if (unit.state != UnitState::Idle) {
    Log::Info("Mediation SDK: ", AdFormatTitle(format), " ", unitId, " is already loading or loaded");
    return;
  }
  const AdBehaviour b = behaviour(format);
  // Returns with the unit still Idle, so a later load is accepted once the behaviour has been
  // changed.
  if (b.neverCallBack) {
    Log::Info("Mediation SDK: load of ", AdFormatTitle(format), " ", unitId, " will never answer");
    return;
  }
  unit.state = UnitState::Loading;
  const std::uint64_t generation = unit.generation = nextGeneration_++;
  sdk_.Post(b.loadDelay, [this, key, b, generation] {
    auto it = units_.find(key);
    // The answer counts only while the unit is still Loading under the number this request took.
    if (it == units_.end() || it->second.generation != generation || it->second.state != UnitState::Loading) return;
    const auto& [format, unitId] = key;
    if (b.fill) {
      // The state changes before the listeners run, so one that shows the ad from onLoaded finds
      // it Ready, and one that loads again from onLoadFailed finds it Idle.
      it->second.state = UnitState::Ready;
      EventsOf(format).onLoaded.Invoke(unitId, MakeInfo(format, unitId, ""));
    } else {
      it->second.state = UnitState::Idle;
      EventsOf(format).onLoadFailed.Invoke(unitId, SdkError{MediationError::kNoFill, "No fill"});
    }
  });
}

bool MediationSdk::IsReady(AdFormat format, const std::string& unitId) const {
  // Uses find rather than the index operator, so asking about an unknown unit adds no entry.
  auto it = units_.find(Key{format, unitId});
  return initialized_ && it != units_.end() && it->second.state == UnitState::Ready;
}

void MediationSdk::ShowFullScreen(AdFormat format, const std::string& unitId, const std::string& placement) {
  if (!IsFullScreen(format)) {
    Log::Error("Mediation SDK: ", AdFormatTitle(format), " is not a full-screen format");
    return;
  }
  // Built before the checks so that onDisplayFailed also carries the placement and revenue.
  const AdInfo info = MakeInfo(format, unitId, placement);
  // The helper refers to this call's locals, but the callback it posts holds copies, because it
  // runs after the call has returned.
  auto fail = [&](int code, const char* message) {
    Log::Info("Mediation SDK: ", AdFormatTitle(format), " ", unitId, " cannot show: ", message);
    sdk_.Post(0.0, [this, format, unitId, info, error = SdkError{code, message}] {
      EventsOf(format).onDisplayFailed.Invoke(unitId, error, info);
    });
  };
  if (!initialized_) return fail(MediationError::kNotInitialized, "SDK not initialized");
  auto it = units_.find(Key{format, unitId});
  if (it == units_.end() || it->second.state != UnitState::Ready) return fail(MediationError::kNotReady, "Ad not ready");
  // A unit counts as Showing from the moment its show is accepted, before any panel is up. If
  // units A and B are Ready and both are shown in one frame, B fails with kAnotherAdShowing; a
  // second show of A fails earlier with kNotReady.
  bool anotherShowing = sdk_.fullScreenAdShowing();
  for (const auto& [k, u] : units_) anotherShowing = anotherShowing || u.state == UnitState::Showing;
  if (anotherShowing) return fail(MediationError::kAnotherAdShowing, "Another ad is showing");

  Unit& unit = it->second;
  const AdBehaviour b = behaviour(format);
  if (b.neverCallBack) {
    unit.state = UnitState::Idle;
    Log::Info("Mediation SDK: show of ", AdFormatTitle(format), " ", unitId, " will never answer");
    return;
  }
  if (b.displayFails) {
    // A forced display failure uses the ad up: the unit needs a new load before the next show.
    unit.state = UnitState::Idle;
    return fail(MediationError::kDisplayFailed, "Test display failure");
  }
  unit.state = UnitState::Showing;
  const Key key{format, unitId};
  sdk_.Post(0.0, [this, key, info, b] {
    const auto& [format, unitId] = key;
    FullScreenAdRequest request;
    request.network = sdk_.ads().networkName;
    request.format = format;
    request.unitId = unitId;
    request.placement = info.placement;
    request.onClicked = [this, key, info] { EventsOf(key.first).onClicked.Invoke(key.second, info); };
    request.onClosed = [this, key, info, b] {
      // Freed before the events, so a reward or hidden listener can load the next ad for this unit
      // straight away.
      if (auto u = units_.find(key); u != units_.end()) u->second.state = UnitState::Idle;
      FullScreenAdEvents& events = EventsOf(key.first);
      // The reward comes before onHidden, so a listener that resumes the game on hidden already
      // knows whether a reward was given.
      if (key.first == AdFormat::Rewarded) {
        if (b.withholdReward) {
          Log::Info("Mediation SDK: reward of ", key.second, " withheld");
        } else {
          events.onReceivedReward.Invoke(key.second, AdReward{b.rewardLabel, b.rewardAmount}, info);
        }
      }
      events.onHidden.Invoke(key.second, info);
    };
    // The screen may have been taken since the check in ShowFullScreen, so a refusal here is
    // reported as a display failure and the unit goes back to Idle.
    if (!sdk_.ShowFullScreenAd(std::move(request))) {
      if (auto u = units_.find(key); u != units_.end()) u->second.state = UnitState::Idle;
      EventsOf(format).onDisplayFailed.Invoke(
          unitId, SdkError{MediationError::kAnotherAdShowing, "Another ad is showing"}, info);
      return;
    }
    FullScreenAdEvents& events = EventsOf(format);
    events.onDisplayed.Invoke(unitId, info);
    events.onRevenuePaid.Invoke(unitId, info);
  });
}

// ---------------------------------------------------------------- banners and medium rectangles

void MediationSdk::CreateView(AdFormat format, const std::string& unitId, AdViewPosition position) {
  if (!initialized_) {
    Log::Warning("Mediation SDK: ", AdFormatTitle(format), " ", unitId, " created before initialisation");
    sdk_.Post(0.0, [this, format, unitId] {
      ViewEventsOf(format).onLoadFailed.Invoke(unitId, SdkError{MediationError::kNotInitialized, "SDK not initialized"});
    });
    return;
  }
  // Views are keyed by unit id alone, so a banner and a medium rectangle cannot share one id.
  if (views_.count(unitId)) {
    Log::Info("Mediation SDK: ", AdFormatTitle(format), " ", unitId, " already exists");
    return;
  }
  View& view = views_[unitId];
  view.format = format;
  view.position = position;
  view.generation = nextGeneration_++;
  const AdBehaviour b = behaviour(format);
  if (b.neverCallBack) {
    Log::Info("Mediation SDK: load of ", AdFormatTitle(format), " ", unitId, " will never answer");
    return;
  }
  sdk_.Post(b.loadDelay, [this, unitId, b, generation = view.generation] {
    auto it = views_.find(unitId);
    // Drops answers meant for a destroyed view. If a banner is created as generation 5, destroyed
    // and created again as 6, the first answer finds 6 and stops, leaving the new view to its own
    // answer.
    if (it == views_.end() || it->second.generation != generation) return;
    View& v = it->second;
    if (!b.fill) {
      ViewEventsOf(v.format).onLoadFailed.Invoke(unitId, SdkError{MediationError::kNoFill, "No fill"});
      return;
    }
    v.loaded = true;
    // Format and shown are copied because an onLoaded listener may destroy the view, which would
    // leave v dangling. Taking shown before the listeners also means that a view first shown from
    // onLoaded, which goes on screen at once, is not put there a second time with a second revenue
    // event.
    const AdFormat f = v.format;
    const bool shown = v.shown;
    ViewEventsOf(f).onLoaded.Invoke(unitId, MakeInfo(f, unitId, ""));
    if (shown) {
      auto again = views_.find(unitId);
      if (again != views_.end() && again->second.generation == generation) PutViewOnScreen(unitId, again->second);
    }
  });
}

void MediationSdk::SetViewShown(AdFormat format, const std::string& unitId, bool shown) {
  auto it = views_.find(unitId);
  if (it == views_.end() || it->second.format != format) {
    Log::Warning("Mediation SDK: no ", AdFormatTitle(format), " ", unitId, " was created");
    return;
  }
  View& view = it->second;
  // Asking for the state it already has does nothing, so repeated shows do not report revenue
  // again; hiding and showing again does.
  if (view.shown == shown) return;
  view.shown = shown;
  if (!shown) {
    sdk_.panels().HideAdView(unitId);
  } else if (view.loaded) {
    PutViewOnScreen(unitId, view);
  }
}

void MediationSdk::PutViewOnScreen(const std::string& unitId, View& view) {
  const AdFormat format = view.format;
  const AdInfo info = MakeInfo(format, unitId, "");
  sdk_.panels().ShowAdView(unitId, format, view.position, [this, format, unitId, info] {
    // Posted, so a listener may destroy the view without pulling the button away during its own
    // click.
    sdk_.Post(0.0, [this, format, unitId, info] { ViewEventsOf(format).onClicked.Invoke(unitId, info); });
  });
  sdk_.Post(0.0, [this, format, unitId, info] { ViewEventsOf(format).onRevenuePaid.Invoke(unitId, info); });
}

void MediationSdk::DestroyView(AdFormat format, const std::string& unitId) {
  auto it = views_.find(unitId);
  if (it == views_.end() || it->second.format != format) return;
  // Erasing the entry is also what makes a load still under way drop its answer.
  views_.erase(it);
  sdk_.panels().DestroyAdView(unitId);
}

bool MediationSdk::IsViewOnScreen(const std::string& unitId) const {
  auto it = views_.find(unitId);
  // Answers from the two flags kept here, without asking the panels.
  return it != views_.end() && it->second.loaded && it->second.shown;
}

void MediationSdk::ShowMediationDebugger() { Log::Info("Mediation SDK: the mediation debugger is not available in test ads"); }

}  // namespace engine::sdk
