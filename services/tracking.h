#pragma once
// Milestone events about shown ads to the analytics and attribution services (Kz_Tracking), ad
// revenue to the attribution service (AppsflyerTracking), and the attribution service's scene
// object switch (ATT).

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "toolkit/enum_names.h"

class Kz_Tracking {
 public:
  static constexpr const char* kInterCountKey = "ShowInterCount";
  static constexpr const char* kRewardCountKey = "ShowRVCount";
  static constexpr const char* kSessionCountKey = "SessionStartCount";

  // Analytics event (when the service is ready) and, always, attribution event "af_" + name.
  static void LogEvent(const std::string& eventName);
  // One more interstitial shown through the mediation network; milestones send "inters_" + n.
  static void LogInter();
  // One more rewarded ad started; milestones send "reward_" + n.
  static void LogReward();
  static void PassLevel(int level);
  static void PlayLevel(int level);
  static void LogSessionStart();

  // The counts that send a milestone: 1, 3, 5, 10, 15, 20, 30, 40, 50.
  static bool IsMilestone(int count);
};

// The attribution service's identifiers of the two ad networks.
enum class AdRevenueMediationNetwork : int { SecondNetwork = 1, MediationSdk = 3 };

namespace QuorTools {
template <>
struct EnumTable<AdRevenueMediationNetwork> {
  using E = AdRevenueMediationNetwork;
  static constexpr EnumEntry<E> entries[] = {{E::SecondNetwork, "SecondNetwork"}, {E::MediationSdk, "MediationSdk"}};
};
}  // namespace QuorTools

class AppsflyerTracking {
 public:
  // One paid impression. mediationNetwork is the wrapper's tag (Kz_Ads::kMediationTag or
  // AppOpenAdManager::kMediationTag).
  static void LogAdRevenue(const std::string& adNetwork, const std::string& mediationNetwork, double eventRevenue,
                           const std::string& revenueCurrency, const std::string& AdFormat);
  static void LogInter(int count);
  static void LogRewardAds(int count);
  static void LogPassLevel(int level);
  static void LogSessionStart();
};

// Switches the attribution service's scene object on when its scene starts.
class ATT : public engine::Component {
 public:
  engine::Weak<engine::GameObject> AFobj;
  bool isCheckShowCMP = false;  // read nowhere

 protected:
  void Start() override;
};
