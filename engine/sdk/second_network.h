#pragma once
// The stand-in of the second ad network and its consent SDK.
//
// Consent: RequestConsentInfoUpdate learns whether the player must be asked (ads.json's
// secondNetwork.consentRequired) unless an answer is already kept in the settings store;
// LoadAndShowConsentFormIfRequired shows the consent panel (Accept / Decline) when it is needed.
// Either answer obtains consent (decline only turns personalised ads off) and is kept in the
// store under kConsentStoreKey. Tests answer the panel with SetFormAnswer.
//
// Ads: Initialize, then LoadAppOpen / LoadInterstitial give an ad object (or an error) in a
// later frame; ad->Show() puts the test ad panel on screen. Ad objects belong to the engine that
// made them: drop them before it goes.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/engine.h"
#include "engine/sdk/config.h"
#include "engine/sdk/sdk_module.h"

namespace engine::sdk {

enum class ConsentStatus { Unknown, Required, NotRequired, Obtained };
std::string_view ConsentStatusName(ConsentStatus status);

using ErrorCallback = std::function<void(const std::optional<SdkError>&)>;

class ConsentSdk : public Module {
 public:
  static constexpr const char* kConsentStoreKey = "sdk.consent";
  static constexpr int kErrorInfoNotUpdated = 1;
  static constexpr int kErrorFormShowing = 2;

  explicit ConsentSdk(Engine& engine);
  static ConsentSdk& Get(Engine& engine = Engine::Get()) { return engine.GetModule<ConsentSdk>(); }

  void RequestConsentInfoUpdate(ErrorCallback done);
  ConsentStatus consentStatus() const { return status_; }
  void LoadAndShowConsentFormIfRequired(ErrorCallback done);
  bool CanRequestAds() const { return status_ == ConsentStatus::Obtained || status_ == ConsentStatus::NotRequired; }
  // Whether the player accepted personalised ads (false after a decline or before an answer).
  bool personalisedAds() const { return personalised_; }
  bool formShowing() const { return formShowing_; }

  // Tests: the consent panel answers itself in the next frame (true: Accept); nullopt waits for a tap.
  void SetFormAnswer(std::optional<bool> accept) { formAnswer_ = accept; }
  // Forgets the kept answer (the next update asks again when consent is required).
  void Reset();

 private:
  void Answer(bool accept);

  SdkModule& sdk_;
  ConsentStatus status_ = ConsentStatus::Unknown;
  bool personalised_ = false;
  bool formShowing_ = false;
  std::optional<bool> formAnswer_;
  ErrorCallback formDone_;
};

// Precision of a paid value.
enum class AdValuePrecision { Unknown = 0, Estimated = 1, PublisherProvided = 2, Precise = 3 };

struct AdValue {
  std::int64_t valueMicros = 0;  // currency units times 1 000 000
  std::string currencyCode = "USD";
  AdValuePrecision precision = AdValuePrecision::Precise;
};

class SecondAdSdk;

// A loaded app-open or interstitial ad; good for one show.
class NetworkAd : public std::enable_shared_from_this<NetworkAd> {
 public:
  NetworkAd(SecondAdSdk& owner, AdFormat format, std::string unitId, AdBehaviour behaviour);

  AdFormat format() const { return format_; }
  const std::string& unitId() const { return unitId_; }
  bool CanShowAd() const { return !used_; }
  // Puts the ad on screen; the events below follow in later frames.
  void Show();

  Listeners<> onAdFullScreenContentOpened;
  Listeners<> onAdFullScreenContentClosed;
  Listeners<const SdkError&> onAdFullScreenContentFailed;
  Listeners<const AdValue&> onAdPaid;

 private:
  SecondAdSdk& owner_;
  AdFormat format_;
  std::string unitId_;
  AdBehaviour behaviour_;
  bool used_ = false;
};

using NetworkAdPtr = std::shared_ptr<NetworkAd>;
using AdLoadCallback = std::function<void(const NetworkAdPtr& ad, const std::optional<SdkError>& error)>;

class SecondAdSdk : public Module {
 public:
  static constexpr int kErrorNoFill = 3;
  static constexpr int kErrorNotInitialized = 0;
  static constexpr int kErrorAlreadyUsed = 1;
  static constexpr int kErrorAnotherAdShowing = 2;
  static constexpr int kErrorDisplayFailed = 4;

  explicit SecondAdSdk(Engine& engine);
  static SecondAdSdk& Get(Engine& engine = Engine::Get()) { return engine.GetModule<SecondAdSdk>(); }

  void Initialize(std::function<void()> onInitialized = {});
  bool initialized() const { return initialized_; }

  // Changes how a format (AppOpen or Interstitial) behaves from the next request on.
  void Configure(AdFormat format, const AdBehaviour& behaviour);
  AdBehaviour& behaviour(AdFormat format);

  // done(ad, nullopt) or done(nullptr, error), in a later frame (never for neverCallBack).
  void LoadAppOpen(const std::string& unitId, AdLoadCallback done) { Load(AdFormat::AppOpen, unitId, std::move(done)); }
  void LoadInterstitial(const std::string& unitId, AdLoadCallback done) {
    Load(AdFormat::Interstitial, unitId, std::move(done));
  }
  void Load(AdFormat format, const std::string& unitId, AdLoadCallback done);

  SdkModule& sdk() { return sdk_; }

 private:
  SdkModule& sdk_;
  bool initialized_ = false;
};

}  // namespace engine::sdk
