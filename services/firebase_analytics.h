#pragma once
// The analytics service's start-up object: it checks the service, switches collection on, and
// reads the service's remote values (app-open and medium-rectangle switches, the pacing column,
// shelf sorting, offline play, the app-open ad at start), once or twice per launch. Every
// analytics event is skipped until the service is ready (isInit_firebase).

#include <functional>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/sdk/analytics.h"
#include "engine/sdk/remote_config.h"

class Firebase_Analytics : public engine::Component {
 public:
  // The instance: the first object made sets it, a later one destroys its own object.
  static Firebase_Analytics* current() { return current_.get(); }
  // Run after every read of the remote values (the facade installs its callback).
  static inline std::function<void()> OnCallback;

  bool isInit_firebase = false;
  engine::sdk::DependencyStatus dependencyStatus = engine::sdk::DependencyStatus::UnavailableOther;

  // The remote values (field defaults until the first read).
  bool showAOA = true;
  bool showMrec = true;
  int interTimeCapLevel = 1;
  bool sortCategory = true;
  bool canPlayOffline = true;
  bool isShowAOAAtStart = false;
  bool showInterEndGame = true;  // read nowhere

  bool isFetchCompleted = true;
  bool isRemoteConfigSetup = false;

  // Registers the defaults and fetches.
  void InitializeFirebase();
  void FetchDataAsync();
  void FetchComplete(engine::sdk::FetchStatus status);
  // Reads the six values into the fields, then runs OnCallback.
  void GetFirebaseConfig();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  static inline engine::Weak<Firebase_Analytics> current_;
};
