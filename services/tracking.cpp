/*
 * Turns shown ads, levels and sessions into named events for the analytics and attribution
 * services. The methods without a parameter raise a counter stored in the player preferences and
 * send an event only when the new count is in a fixed list; those given a count or level use the
 * caller's number and store nothing. Analytics events are skipped until that service is ready,
 * while attribution events do not wait for it.
 */
#include "services/tracking.h"

#include <map>

#include "engine/core/log.h"
#include "engine/sdk/analytics.h"
#include "services/firebase_analytics.h"
#include "services/kz_ads.h"
#include "toolkit/hv_debug.h"
#include "toolkit/player_prefs.h"

namespace {

namespace sdk = engine::sdk;
using QuorTools::QuorPlayerPrefs;

// The pointer is tested first, so the flag is not read before the component exists.
bool AnalyticsReady() {
  Firebase_Analytics* fa = Firebase_Analytics::current();
  return fa && fa->isInit_firebase;
}

void Attribution(const std::string& name) { sdk::Attribution::Get().LogEvent(name, {}); }

bool OneOf(int value, std::initializer_list<int> list) {
  for (int v : list) {
    if (v == value) return true;
  }
  return false;
}

// A missing key counts as 0, so the first call stores and returns 1.
int Increment(const char* key) {
  int n = QuorPlayerPrefs::GetInt(key, 0) + 1;
  QuorPlayerPrefs::SetInt(key, n);
  return n;
}

}  // namespace

bool Kz_Tracking::IsMilestone(int count) { return OneOf(count, {1, 3, 5, 10, 15, 20, 30, 40, 50}); }

void Kz_Tracking::LogEvent(const std::string& eventName) {
  if (AnalyticsReady()) sdk::Analytics::Get().LogEvent(eventName);
  Attribution("af_" + eventName);
}

// The tenth call sends "inters_10" to analytics and "af_inters_10" to attribution; the eleventh
// only raises the counter.
void Kz_Tracking::LogInter() {
  int n = Increment(kInterCountKey);
  engine::Log::Info("Show ", n);
  if (IsMilestone(n)) {
    LogEvent("inters_" + std::to_string(n));
    engine::Log::Info("inter show ", n, " times");
  }
}

void Kz_Tracking::LogReward() {
  int n = Increment(kRewardCountKey);
  engine::Log::Info("Show ", n);
  if (IsMilestone(n)) {
    LogEvent("reward_" + std::to_string(n));
    engine::Log::Info("rv show ", n, " times");
  }
}

// Level 7 gives only the analytics event "PassLevel_7"; level 10 also gives "af_pass_level_10".
// The readiness test covers the analytics half alone.
void Kz_Tracking::PassLevel(int level) {
  if (level > 100) return;
  if (AnalyticsReady()) sdk::Analytics::Get().LogEvent("PassLevel_" + std::to_string(level));
  if (OneOf(level, {1, 3, 4, 5, 10, 20})) Attribution("af_pass_level_" + std::to_string(level));
}

// Has no attribution half, so without analytics there is nothing to send and the record line is
// skipped too.
void Kz_Tracking::PlayLevel(int level) {
  if (level > 100 || !AnalyticsReady()) return;
  engine::Log::RecordWarning("play level: ", level);  // the tracking record, on the console with --verbose
  sdk::Analytics::Get().LogEvent("PlayLevel_" + std::to_string(level));
}

void Kz_Tracking::LogSessionStart() {
  int n = Increment(kSessionCountKey);
  if (OneOf(n, {1, 2, 3, 4, 5, 10})) {
    Attribution("af_session_start_" + std::to_string(n));
    engine::Log::Info("LOG SESSION: ", n);
  }
}

void AppsflyerTracking::LogAdRevenue(const std::string& adNetwork, const std::string& mediationNetwork,
                                     double eventRevenue, const std::string& revenueCurrency,
                                     const std::string& AdFormat) {
  // Any tag other than the one of Kz_Ads, an unknown one included, is reported as SecondNetwork.
  const AdRevenueMediationNetwork mediation = mediationNetwork == Kz_Ads::kMediationTag
                                                  ? AdRevenueMediationNetwork::MediationSdk
                                                  : AdRevenueMediationNetwork::SecondNetwork;
  const std::map<std::string, std::string> extra{{"ad_type", AdFormat}};
  sdk::Attribution::Get().LogAdRevenue(adNetwork, QuorTools::EnumName(mediation), revenueCurrency, eventRevenue,
                                       extra);
  engine::Log::Info("Ad revenue: network ", adNetwork, ", mediation ", QuorTools::EnumName(mediation), ", revenue ",
                    eventRevenue, " ", revenueCurrency, ", format ", AdFormat);
}

void AppsflyerTracking::LogInter(int count) {
  if (OneOf(count, {3, 5, 10})) Attribution("af_inters_" + std::to_string(count));
}

void AppsflyerTracking::LogRewardAds(int count) {
  if (OneOf(count, {1, 3, 5, 10})) Attribution("af_rv_" + std::to_string(count));
}

void AppsflyerTracking::LogPassLevel(int level) {
  if (OneOf(level, {1, 3, 4, 5, 10, 20})) Attribution("af_pass_level_" + std::to_string(level));
}

// Raises the same stored counter as Kz_Tracking::LogSessionStart, so a call to either moves the
// other's next milestone.
void AppsflyerTracking::LogSessionStart() {
  int n = Increment(Kz_Tracking::kSessionCountKey);
  if (OneOf(n, {1, 2, 3, 4, 5, 10})) {
    Attribution("af_session_start_" + std::to_string(n));
    Hv::Utilities::HvDebug::Log("LOG SESSION: " + std::to_string(n));
  }
}

void ATT::Start() {
  if (engine::GameObject* af = AFobj.get()) af->SetActive(true);
}
