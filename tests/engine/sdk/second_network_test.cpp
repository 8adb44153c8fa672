// Consent and the second ad network through their public calls, with the frame loop running.

#include <optional>
#include <string>
#include <vector>

#include "engine/sdk/panels.h"
#include "engine/sdk/second_network.h"
#include "engine/ui/ui.h"
#include "tests/engine/sdk/sdk_fixture.h"

namespace sdktest {
namespace {

using engine::sdk::AdBehaviour;
using engine::sdk::AdFormat;
using engine::sdk::AdValue;
using engine::sdk::ConsentSdk;
using engine::sdk::ConsentStatus;
using engine::sdk::NetworkAdPtr;
using engine::sdk::SdkError;
using engine::sdk::SdkModule;
using engine::sdk::SecondAdSdk;

// Drives the consent flow from the info request to the form and the stored answer. A case first
// calls Update, because the form refuses to run without the consent info, then asks for the form
// and lets frames pass until the callback has run. The answer lives in the settings store, so it
// outlasts Restart and is removed only by Reset.
class SdkConsentTest : public SdkTest {
 protected:
  std::optional<SdkError> Update() {
    // An empty optional means success, so the result starts as an error with code -99. If the
    // callback never ran, the caller would see -99 and not a false success.
    std::optional<SdkError> result{SdkError{-99, "no answer"}};
    ConsentSdk::Get(*e).RequestConsentInfoUpdate([&](const std::optional<SdkError>& err) { result = err; });
    Run(1.0);
    return result;
  }
};

TEST_F(SdkConsentTest, RequiredConsentIsAskedOnceAndKept) {
  ConsentSdk& consent = ConsentSdk::Get(*e);
  EXPECT_EQ(consent.consentStatus(), ConsentStatus::Unknown);
  EXPECT_FALSE(consent.CanRequestAds());

  // The form needs the consent info first.
  std::optional<SdkError> formResult{SdkError{-99, "no answer"}};
  consent.LoadAndShowConsentFormIfRequired([&](const std::optional<SdkError>& err) { formResult = err; });
  Frame();
  // The optional is read on the next line, so an empty one has to stop the case here.
  ASSERT_TRUE(formResult.has_value());
  EXPECT_EQ(formResult->code, ConsentSdk::kErrorInfoNotUpdated);

  EXPECT_EQ(Update(), std::nullopt);
  EXPECT_EQ(consent.consentStatus(), ConsentStatus::Required);
  EXPECT_FALSE(consent.CanRequestAds());

  formResult = SdkError{-99, "no answer"};
  consent.LoadAndShowConsentFormIfRequired([&](const std::optional<SdkError>& err) { formResult = err; });
  Run(2.0);
  EXPECT_TRUE(SdkModule::Get(*e).panels().questionVisible("SdkConsent"));
  // After 2 s, or 120 frames, the start value is still there: the form waits for the player and
  // has no timeout in that span.
  EXPECT_EQ(formResult->code, -99) << "the form answered before the player did";
  engine::GameObject* accept = e->Find("SdkConsent/Card/Yes");
  ASSERT_NE(accept, nullptr);
  accept->GetComponent<engine::ui::Button>()->Press();
  Frame();
  EXPECT_EQ(formResult, std::nullopt);
  EXPECT_EQ(consent.consentStatus(), ConsentStatus::Obtained);
  EXPECT_TRUE(consent.CanRequestAds());
  EXPECT_TRUE(consent.personalisedAds());
  EXPECT_FALSE(SdkModule::Get(*e).panels().questionVisible("SdkConsent"));

  // After a restart the kept answer holds: no form.
  Restart();
  // The reference taken at the top belonged to the engine that Restart destroyed, so Get is called
  // again from here on.
  EXPECT_EQ(Update(), std::nullopt);
  EXPECT_EQ(ConsentSdk::Get(*e).consentStatus(), ConsentStatus::Obtained);
  ConsentSdk::Get(*e).LoadAndShowConsentFormIfRequired([](const std::optional<SdkError>&) {});
  Frame();
  EXPECT_FALSE(SdkModule::Get(*e).panels().questionVisible("SdkConsent"));
  EXPECT_TRUE(ConsentSdk::Get(*e).CanRequestAds());
}

TEST_F(SdkConsentTest, TestAnswersAndConsentNotRequired) {
  struct Case {
    const char* name;
    bool required;
    // True or false answers the form without a player; empty sets no answer.
    std::optional<bool> answer;
    ConsentStatus status;
    bool personalised;
  };
  // Obtained means that the player answered, not that they agreed. Declining still allows ads to
  // be requested, but not personalised ones.
  const std::vector<Case> cases = {
      {"declined", true, false, ConsentStatus::Obtained, false},
      {"accepted", true, true, ConsentStatus::Obtained, true},
      {"not required", false, std::nullopt, ConsentStatus::NotRequired, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    ConsentSdk& consent = ConsentSdk::Get(*e);
    // Restart reopens the same store, so without this the answer of the case before would hold and
    // the form would not be asked.
    consent.Reset();
    // Set before Update, because the info request is what turns the status from Unknown into
    // Required or NotRequired.
    SdkModule::Get(*e).ads().secondNetwork.consentRequired = c.required;
    consent.SetFormAnswer(c.answer);
    ASSERT_EQ(Update(), std::nullopt);
    bool answered = false;
    // The callback also runs without an error when no consent is required, so a game can wait for
    // it in either case.
    consent.LoadAndShowConsentFormIfRequired([&](const std::optional<SdkError>& err) {
      EXPECT_EQ(err, std::nullopt);
      answered = true;
    });
    Run(0.5);
    EXPECT_TRUE(answered);
    EXPECT_EQ(consent.consentStatus(), c.status);
    EXPECT_TRUE(consent.CanRequestAds());
    EXPECT_EQ(consent.personalisedAds(), c.personalised);
  }
}

// Holds the events of the second network as text. Unlike the mediation layer, it hands out an ad
// object, and the events hang on that object.
class SdkSecondNetworkTest : public SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    net = &SecondAdSdk::Get(*e);
    // Changes the configuration of this engine in place. The automatic close after 1 s fits in the
    // 2 s that the cases run after a show.
    SdkModule::Get(*e).ads().autoCloseSeconds = 1.0f;
    SdkModule::Get(*e).ads().closeDelaySeconds = 0.5f;
    bool done = false;
    net->Initialize([&] { done = true; });
    Frame();
    ASSERT_TRUE(done);
  }
  // Loads and returns the ad (or the error as an event).
  NetworkAdPtr Load(AdFormat format) {
    NetworkAdPtr got;
    net->Load(format, "unit-" + std::string(engine::sdk::AdFormatKey(format)),
              [&](const NetworkAdPtr& ad, const std::optional<SdkError>& err) {
                if (err) events.push_back("loadFailed " + std::to_string(err->code));
                got = ad;
              });
    Run(1.0);
    return got;
  }
  // Has to be called for each ad between its load and its show, or the first events are missed.
  void Listen(const NetworkAdPtr& ad) {
    ad->onAdFullScreenContentOpened.Add([this] { events.push_back("opened"); });
    ad->onAdFullScreenContentClosed.Add([this] { events.push_back("closed"); });
    ad->onAdFullScreenContentFailed.Add([this](const SdkError& err) {
      events.push_back("failed " + std::to_string(err.code));
    });
    // The value is in millionths of the currency unit: a revenue of 0.0042 becomes 4200.
    ad->onAdPaid.Add([this](const AdValue& v) {
      events.push_back("paid " + std::to_string(v.valueMicros) + " " + v.currencyCode);
    });
  }

  SecondAdSdk* net = nullptr;
  std::vector<std::string> events;
};

TEST_F(SdkSecondNetworkTest, ScriptedBehavioursPerFormat) {
  struct Case {
    const char* name;
    AdFormat format;
    AdBehaviour behaviour;
    std::vector<std::string> expected;
  };
  auto with = [](auto change) {
    AdBehaviour b;
    b.loadDelay = 0.2f;
    b.revenue = 0.0042;
    change(b);
    return b;
  };
  const std::vector<Case> cases = {
      {"app open fills", AdFormat::AppOpen, with([](AdBehaviour&) {}), {"opened", "paid 4200 USD", "closed"}},
      {"interstitial fills", AdFormat::Interstitial, with([](AdBehaviour&) {}), {"opened", "paid 4200 USD", "closed"}},
      {"interstitial no fill", AdFormat::Interstitial, with([](AdBehaviour& b) { b.fill = false; }),
       {"loadFailed " + std::to_string(SecondAdSdk::kErrorNoFill)}},
      {"app open fails to show", AdFormat::AppOpen, with([](AdBehaviour& b) { b.displayFails = true; }),
       {"failed " + std::to_string(SecondAdSdk::kErrorDisplayFailed)}},
      {"app open never calls back", AdFormat::AppOpen, with([](AdBehaviour& b) { b.neverCallBack = true; }), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    net->Configure(c.format, c.behaviour);
    NetworkAdPtr ad = Load(c.format);
    // The ad that fails to show still loads, so it goes through Show. A null ad gets a longer run
    // instead, to catch late events.
    if (ad) {
      Listen(ad);
      EXPECT_TRUE(ad->CanShowAd());
      ad->Show();
      EXPECT_TRUE(events.empty()) << "an event ran inside Show";
      Run(2.0);
      // An ad is used up by its show, whether it was displayed or failed.
      EXPECT_FALSE(ad->CanShowAd());
    } else {
      Run(20.0);
    }
    EXPECT_EQ(events, c.expected);
    EXPECT_FALSE(SdkModule::Get(*e).fullScreenAdShowing());
  }
}

TEST_F(SdkSecondNetworkTest, AnAdShowsOnce) {
  AdBehaviour b;
  b.loadDelay = 0.0f;
  net->Configure(AdFormat::Interstitial, b);
  NetworkAdPtr ad = Load(AdFormat::Interstitial);
  ASSERT_NE(ad, nullptr);
  Listen(ad);
  ad->Show();
  Frame();
  EXPECT_NE(e->Find("SdkTestAd"), nullptr);
  // The second Show comes while the first is still on screen. It reports its error between "paid"
  // and "closed" and does not disturb the running ad. The default revenue of 0.002 gives the 2000
  // in the list.
  ad->Show();
  Run(2.0);
  EXPECT_EQ(events, (std::vector<std::string>{"opened", "paid 2000 USD",
                                              "failed " + std::to_string(SecondAdSdk::kErrorAlreadyUsed), "closed"}));
}

}  // namespace
}  // namespace sdktest
