/*
 * Creates the service components on one persistent object and connects them to the shell through
 * FrameHooks. The shell sees only three small adapters, which look up the current component at
 * each call and forward to it. When the component is absent they answer with a fallback, so the
 * shell keeps working before the services exist or after they are gone.
 */
#include "services/services_install.h"

#include <charconv>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/sdk/analytics.h"
#include "engine/sdk/sdk_module.h"
#include "services/app_open_ad_manager.h"
#include "services/firebase_analytics.h"
#include "services/kz_ads.h"
#include "services/kz_interface.h"
#include "services/net_manager.h"
#include "services/notification_console.h"
#include "shell/frame_hooks.h"

namespace Tranquo::Services {
namespace {

class FacadeHook final : public IServiceFacade {
 public:
  void ShowInterAds(float delay, const std::string& where, int level, std::function<void()> onCompleteAction,
                    bool isNeedContinuePopup) override {
    // Without a facade no ad can be shown, yet the completion action still runs, since the
    // caller's flow continues from it.
    if (Kz_Interface* f = Kz_Interface::current()) {
      f->ShowInterAds(delay, where, level, std::move(onCompleteAction), isNeedContinuePopup, nullptr);
    } else if (onCompleteAction) {
      onCompleteAction();
    }
  }
  void ShowAppOpenAd() override {
    if (Kz_Interface* f = Kz_Interface::current()) f->ShowAppOpenAd();
  }
  bool IsJustLaunch() const override {
    const Kz_Interface* f = Kz_Interface::current();
    // Without a facade the game counts as just launched.
    return f ? f->isJustLaunch : true;
  }
  void SetIsJustLaunch(bool value) override {
    if (Kz_Interface* f = Kz_Interface::current()) f->isJustLaunch = value;
  }
  void SetCountInterCap(int value) override {
    if (Kz_Interface* f = Kz_Interface::current()) f->countInterCap = value;
  }
  std::string Version() const override {
    const Kz_Interface* f = Kz_Interface::current();
    if (!f) return "0";
    // The configured text wins because a float cannot keep a trailing zero.
    if (!f->versionText.empty()) return f->versionText;
    char buf[32];
    // Writes the shortest digits that read back as the same float, independent of locale, so 0.4f
    // gives "0.4" and not a longer expansion.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f->version);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
  }
  bool IsShowInterAtExitMinigame() const override {
    const Kz_Interface* f = Kz_Interface::current();
    return f && f->isShowInterAtExittMinigame;
  }
  bool IsSortCategory() const override {
    const Kz_Interface* f = Kz_Interface::current();
    // Sorting is on unless a facade turns it off, the opposite fallback to the exit interstitial
    // above.
    return !f || f->isSortCategory;
  }
};

class SwitchesHook final : public IRemoteSwitches {
 public:
  bool CanPlayOffline() const override {
    const Firebase_Analytics* fa = Firebase_Analytics::current();
    // Offline play is allowed until a live component says otherwise.
    return !fa || fa->canPlayOffline;
  }
  bool IsShowAOAAtStart() const override {
    const Firebase_Analytics* fa = Firebase_Analytics::current();
    return fa && fa->isShowAOAAtStart;
  }
};

class LoggerHook final : public IGameLogger {
 public:
  void LogLevel(int level, ZRNetWork::LevelDifficulty difficulty, int duration, ZRNetWork::PassLevelStatus status,
                const std::string& where) override {
    LogManager::LogLevel(level, difficulty, duration, status, where);
  }
  void LogFirstOpen() override { LogManager::LogFirstOpen(); }
};

// FrameHooks receives plain pointers to these objects. Static storage keeps them alive across
// scene loads, and they hold no state of their own.
FacadeHook facadeHook;
SwitchesHook switchesHook;
LoggerHook loggerHook;

}  // namespace

engine::GameObject* Install(engine::Engine& engine, const InstallOptions& options) {
  const engine::sdk::ServicesConfig& keys = engine::sdk::SdkModule::Get(engine).services();
  engine::sdk::Attribution::Get(engine).Initialize(keys.attributionDevKey, keys.attributionAppId);

  engine::GameObject* root = engine.CreateObject("Services");
  // Keeps the root, and with it the components and the child object added below, alive when scenes
  // change.
  engine.DontDestroyOnLoad(root);
  root->AddComponent<Kz_Interface>();
  root->AddComponent<Kz_Ads>();
  root->AddComponent<AppOpenAdManager>();
  root->AddComponent<Firebase_Analytics>();
  // On an object of its own: a maker client made earlier (found or created on first use) stays,
  // and this one then removes only its own object.
  engine.CreateObject("NetMonobehavior", root)->AddComponent<NetMonobehavior>();
  // NotificationConsole::Start reads this flag, so it has to be set here, before Start runs.
  root->AddComponent<NotificationConsole>()->requestOnStart = options.requestRemindersOnStart;

  FrameHooks::SetFacade(&facadeHook);
  FrameHooks::SetRemoteSwitches(&switchesHook);
  FrameHooks::SetLogger(&loggerHook);
  engine::Log::Info("Services installed");
  return root;
}

// Detaches the adapters only. The "Services" object and its components stay until their owner
// destroys them.
void Uninstall() {
  FrameHooks::SetFacade(nullptr);
  FrameHooks::SetRemoteSwitches(nullptr);
  FrameHooks::SetLogger(nullptr);
}

}  // namespace Tranquo::Services
