/*
 * Plays out a consent form and full-screen ads from the settings in sdk_.ads().secondNetwork, with
 * SdkModule doing the timing and the panels. Outcomes are posted, so a caller is not re-entered
 * from inside its own request. Consent runs as an info update, then the form, then Answer, which
 * stores the choice. Ads run as Initialize, then Load, then Show on the NetworkAd that Load hands
 * over. The two halves share no state: Load does not look at the consent status.
 */
#include "engine/sdk/second_network.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/sdk/panels.h"
#include "engine/store/settings_store.h"

namespace engine::sdk {
namespace {

constexpr const char* kConsentPanel = "SdkConsent";
// These words are written to the settings store; with a changed word, answers kept earlier would
// no longer be recognised.
constexpr const char* kAccepted = "accepted";
constexpr const char* kDeclined = "declined";

}  // namespace

std::string_view ConsentStatusName(ConsentStatus status) {
  switch (status) {
    case ConsentStatus::Unknown: return "Unknown";
    case ConsentStatus::Required: return "Required";
    case ConsentStatus::NotRequired: return "NotRequired";
    case ConsentStatus::Obtained: return "Obtained";
  }
  return "Unknown";
}

// ---------------------------------------------------------------- consent

ConsentSdk::ConsentSdk(Engine& engine) : sdk_(SdkModule::Get(engine)) {}

void ConsentSdk::RequestConsentInfoUpdate(ErrorCallback done) {
  // The store is read when the delay has passed, not at the call, so an answer given in between
  // counts.
  sdk_.Post(sdk_.ads().secondNetwork.consentDelay, [this, done = std::move(done)] {
    std::string kept = SettingsStore::Instance().GetString(kConsentStoreKey);
    if (kept == kAccepted || kept == kDeclined) {
      status_ = ConsentStatus::Obtained;
      personalised_ = kept == kAccepted;
    } else if (status_ != ConsentStatus::Obtained) {
      status_ = sdk_.ads().secondNetwork.consentRequired ? ConsentStatus::Required : ConsentStatus::NotRequired;
    }
    Log::Info("Consent: status ", ConsentStatusName(status_));
    if (done) done(std::nullopt);
  });
}

void ConsentSdk::LoadAndShowConsentFormIfRequired(ErrorCallback done) {
  auto answerLater = [this](ErrorCallback cb, std::optional<SdkError> error) {
    sdk_.Post(0.0, [cb = std::move(cb), error = std::move(error)] {
      if (cb) cb(error);
    });
  };
  if (status_ == ConsentStatus::Unknown) {
    return answerLater(std::move(done), SdkError{kErrorInfoNotUpdated, "Consent info was not updated"});
  }
  if (formShowing_) return answerLater(std::move(done), SdkError{kErrorFormShowing, "The consent form is showing"});
  if (status_ != ConsentStatus::Required) return answerLater(std::move(done), std::nullopt);

  // Set before the panel opens, so a second request gets kErrorFormShowing and cannot overwrite
  // formDone_.
  formShowing_ = true;
  formDone_ = std::move(done);
  Log::Info("Consent: form shown");
  sdk_.panels().ShowQuestion(kConsentPanel, "Your privacy",
                             "We and our partners use data from this device to show ads and to "
                             "measure them. Do you agree to personalised ads?",
                             "Accept", "Decline", [this](bool accept) { Answer(accept); });
  if (formAnswer_) {
    sdk_.Post(0.0, [this] {
      // Both are checked again when this runs: a tap may have closed the form meanwhile, or
      // SetFormAnswer may have changed or withdrawn the scripted answer.
      if (formShowing_ && formAnswer_) Answer(*formAnswer_);
    });
  }
}

void ConsentSdk::Answer(bool accept) {
  if (!formShowing_) return;
  formShowing_ = false;
  sdk_.panels().CloseQuestion(kConsentPanel);
  status_ = ConsentStatus::Obtained;
  personalised_ = accept;
  SettingsStore::Instance().SetString(kConsentStoreKey, accept ? kAccepted : kDeclined);
  Log::Info("Consent: ", accept ? kAccepted : kDeclined);
  sdk_.Post(0.0, [done = std::move(formDone_)] {
    if (done) done(std::nullopt);
  });
  // A moved-from std::function has an unspecified value, so it is emptied explicitly.
  formDone_ = nullptr;
}

// The status returns to Unknown, so the form request fails with kErrorInfoNotUpdated until another
// info update has run.
void ConsentSdk::Reset() {
  SettingsStore::Instance().DeleteKey(kConsentStoreKey);
  status_ = ConsentStatus::Unknown;
  personalised_ = false;
}

// ---------------------------------------------------------------- ads

NetworkAd::NetworkAd(SecondAdSdk& owner, AdFormat format, std::string unitId, AdBehaviour behaviour)
    : owner_(owner), format_(format), unitId_(std::move(unitId)), behaviour_(std::move(behaviour)) {}

void NetworkAd::Show() {
  SdkModule& sdk = owner_.sdk();
  // Keeps the ad alive through the posted steps and the close callback, even if the caller drops
  // its pointer. The ad must already be owned by a shared_ptr, as those from Load are.
  std::shared_ptr<NetworkAd> self = shared_from_this();
  auto fail = [&](int code, const char* message) {
    Log::Info("Second ad SDK: ", AdFormatTitle(format_), " ", unitId_, " cannot show: ", message);
    sdk.Post(0.0, [self, error = SdkError{code, message}] { self->onAdFullScreenContentFailed.Invoke(error); });
  };
  if (used_) return fail(SecondAdSdk::kErrorAlreadyUsed, "The ad was already shown");
  // Marked before the checks below, so a display failure or another ad on screen also uses up this
  // ad; a retry needs a new load.
  used_ = true;
  if (behaviour_.neverCallBack) {
    Log::Info("Second ad SDK: show of ", AdFormatTitle(format_), " ", unitId_, " will never answer");
    return;
  }
  if (behaviour_.displayFails) return fail(SecondAdSdk::kErrorDisplayFailed, "Test display failure");
  if (sdk.fullScreenAdShowing()) return fail(SecondAdSdk::kErrorAnotherAdShowing, "Another ad is showing");

  sdk.Post(0.0, [self, &sdk] {
    FullScreenAdRequest request;
    request.network = sdk.ads().secondNetwork.networkName;
    request.format = self->format_;
    request.unitId = self->unitId_;
    request.onClosed = [self] { self->onAdFullScreenContentClosed.Invoke(); };
    // Asked again here because another ad can have opened between Show and this step.
    if (!sdk.ShowFullScreenAd(std::move(request))) {
      self->onAdFullScreenContentFailed.Invoke(SdkError{SecondAdSdk::kErrorAnotherAdShowing, "Another ad is showing"});
      return;
    }
    self->onAdFullScreenContentOpened.Invoke();
    AdValue value;
    // Rounded rather than cut, as the product may fall just under a whole number: revenue 0.0125
    // gives 12500 micros.
    value.valueMicros = std::llround(self->behaviour_.revenue * 1e6);
    value.currencyCode = sdk.ads().currency;
    self->onAdPaid.Invoke(value);
  });
}

SecondAdSdk::SecondAdSdk(Engine& engine) : sdk_(SdkModule::Get(engine)) {}

void SecondAdSdk::Initialize(std::function<void()> onInitialized) {
  Log::Info("Second ad SDK: initialising (app id: ", SecretState(sdk_.services().secondNetworkAppId), ")");
  // The flag is set in the posted step, so a Load made right after Initialize still gets
  // kErrorNotInitialized. Repeated calls run their callback too.
  sdk_.Post(0.0, [this, done = std::move(onInitialized)] {
    if (!initialized_) Log::Info("Second ad SDK: initialised (", sdk_.ads().secondNetwork.networkName, ")");
    initialized_ = true;
    if (done) done();
  });
}

// Formats other than AppOpen fall through to the interstitial settings, which is why Configure and
// Load check the format first.
AdBehaviour& SecondAdSdk::behaviour(AdFormat format) {
  SecondNetworkConfig& c = sdk_.ads().secondNetwork;
  return format == AdFormat::AppOpen ? c.appOpen : c.interstitial;
}

void SecondAdSdk::Configure(AdFormat format, const AdBehaviour& b) {
  if (format != AdFormat::AppOpen && format != AdFormat::Interstitial) {
    Log::Error("Second ad SDK: no ", AdFormatTitle(format), " format");
    return;
  }
  behaviour(format) = b;
}

void SecondAdSdk::Load(AdFormat format, const std::string& unitId, AdLoadCallback done) {
  if (format != AdFormat::AppOpen && format != AdFormat::Interstitial) {
    Log::Error("Second ad SDK: no ", AdFormatTitle(format), " format");
    return;
  }
  if (!initialized_) {
    Log::Warning("Second ad SDK: load of ", unitId, " before initialisation");
    sdk_.Post(0.0, [done = std::move(done)] {
      if (done) done(nullptr, SdkError{kErrorNotInitialized, "SDK not initialized"});
    });
    return;
  }
  // A copy: a Configure made while the load is pending affects later loads only, and the finished
  // ad keeps these values for its Show.
  const AdBehaviour b = behaviour(format);
  if (b.neverCallBack) {
    Log::Info("Second ad SDK: load of ", AdFormatTitle(format), " ", unitId, " will never answer");
    return;
  }
  sdk_.Post(b.loadDelay, [this, format, unitId, b, done = std::move(done)] {
    if (!done) return;
    if (!b.fill) {
      done(nullptr, SdkError{kErrorNoFill, "No fill"});
      return;
    }
    done(std::make_shared<NetworkAd>(*this, format, unitId, b), std::nullopt);
  });
}

}  // namespace engine::sdk
