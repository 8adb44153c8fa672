/*
 * Brings the analytics service up and copies six remote values into plain fields. Control runs in
 * one chain: Start checks the dependencies, InitializeFirebase registers defaults and starts a
 * fetch, and FetchComplete reads the values, then activates and reads again if the fetch
 * succeeded. Each asynchronous answer goes through a weak handle, so one that arrives after the
 * component is gone does nothing. OnCallback runs at the end of a read, so it must tolerate
 * several calls per launch.
 */
#include "services/firebase_analytics.h"

#include <map>
#include <string>

#include "engine/core/log.h"
#include "services/kz_ads.h"
#include "services/text.h"

using Tranquo::Services::BoolText;

namespace sdk = engine::sdk;

void Firebase_Analytics::Awake() {
  if (current_ && current_.get() != this) {
    engine::Destroy(&gameObject());
    return;
  }
  current_ = this;
}

void Firebase_Analytics::OnDestroy() {
  // Compared by id: while the engine shuts down the handle may no longer resolve.
  if (current_.id() == id()) current_.reset();
}

void Firebase_Analytics::Start() {
  // A duplicate rejected in Awake differs from current_; it must not initialise the service a
  // second time.
  if (current_.get() != this) return;
  engine::Weak<Firebase_Analytics> self(this);
  sdk::Analytics::Get(engine()).Initialize([self](sdk::DependencyStatus status) {
    Firebase_Analytics* me = self.get();
    if (!me) return;
    me->dependencyStatus = status;
    if (status != sdk::DependencyStatus::Available) {
      engine::Log::Error("Could not resolve all Firebase dependencies: ", sdk::DependencyStatusName(status));
      return;
    }
    sdk::Analytics::Get(me->engine()).SetAnalyticsCollectionEnabled(true);
    me->InitializeFirebase();
    me->isInit_firebase = true;
  });
}

void Firebase_Analytics::InitializeFirebase() {
  // std::map keeps no order; the service does not depend on it.
  sdk::RemoteConfig::Get(engine()).SetDefaults({
      {"showAOA", true},
      {"showMrec", true},
      {"interTimeCapLevel", 1},
      {"sortCategory", true},
      {"canPlayOffline", true},
      {"isShowAOAAtStart", false},
  });
  engine::Log::Info("RemoteConfig configured and ready!");
  isRemoteConfigSetup = true;
  FetchDataAsync();
}

void Firebase_Analytics::FetchDataAsync() {
  engine::Log::Info("Fetching data...");
  engine::Weak<Firebase_Analytics> self(this);
  sdk::RemoteConfig::Get(engine()).FetchAsync(0.0, [self](sdk::FetchStatus status) {
    if (Firebase_Analytics* me = self.get()) me->FetchComplete(status);
  });
}

// Reads the values once before looking at the status, so listeners need not wait for activation.
// On Failure or Pending a second read follows at once, on Success it follows when ActivateAsync
// answers, and NoFetchYet leaves it at one.
void Firebase_Analytics::FetchComplete(sdk::FetchStatus status) {
  (void)status;
  // The stand-in's answer is always a completed task; the outcome is in the last-fetch status.
  GetFirebaseConfig();
  isFetchCompleted = true;
  engine::Log::Info("Fetch completed successfully!");
  sdk::RemoteConfig& rc = sdk::RemoteConfig::Get(engine());
  engine::Weak<Firebase_Analytics> self(this);
  switch (rc.lastFetchStatus()) {
    case sdk::FetchStatus::Success:
      rc.ActivateAsync([self](bool) {
        if (Firebase_Analytics* me = self.get()) {
          engine::Log::Info("Remote data loaded and ready.");
          me->GetFirebaseConfig();
        }
      });
      break;
    case sdk::FetchStatus::Failure:
      engine::Log::Info("Fetch failed for unknown reason");
      GetFirebaseConfig();
      break;
    case sdk::FetchStatus::Pending:
      engine::Log::Info("Latest Fetch call still pending.");
      GetFirebaseConfig();
      break;
    case sdk::FetchStatus::NoFetchYet:
      break;
  }
}

void Firebase_Analytics::GetFirebaseConfig() {
  const sdk::RemoteConfig& rc = sdk::RemoteConfig::Get(engine());
  showAOA = rc.GetValue("showAOA").asBool();
  showMrec = rc.GetValue("showMrec").asBool();
  interTimeCapLevel = static_cast<int>(rc.GetValue("interTimeCapLevel").asLong());
  sortCategory = rc.GetValue("sortCategory").asBool();
  canPlayOffline = rc.GetValue("canPlayOffline").asBool();
  isShowAOAAtStart = rc.GetValue("isShowAOAAtStart").asBool();
  // Runs on each read, after the fields are set: a false showMrec takes a rectangle already on
  // screen away, and DestroyMREC also clears the click flag that blocks app-open ads.
  if (!showMrec) {
    if (Kz_Ads* ads = Kz_Ads::Current()) ads->DestroyMREC();
  }
  engine::Log::Info("Remote values: showAOA ", BoolText(showAOA), ", showMrec ", BoolText(showMrec),
                    ", interTimeCapLevel ", interTimeCapLevel, ", sortCategory ", BoolText(sortCategory),
                    ", canPlayOffline ", BoolText(canPlayOffline), ", isShowAOAAtStart ", BoolText(isShowAOAAtStart));
  // Comes last so that the callback finds all six fields updated.
  if (OnCallback) OnCallback();
}
