/*
 * Compares the current reachability with the popup's state and touches the popup only when the two
 * disagree, so repeated calls neither reopen nor hide it again.
 */
#include "shell/internet_check.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/device/device.h"
#include "shell/frame_hooks.h"

namespace Tranquo {
namespace {

// Kept inside a function so that it is built on first use, whatever the order of static
// initialisation.
std::function<bool()>& Source() {
  static std::function<bool()> source;
  return source;
}

}  // namespace

void InternetCheck::SetReachabilitySource(std::function<bool()> source) { Source() = std::move(source); }

bool InternetCheck::IsReachable() {
  // An empty function tests false, so setting an empty source brings back the device's own answer.
  if (const auto& source = Source()) return source();
  return engine::Device::InternetReachability() != engine::NetworkReachability::NotReachable;
}

void InternetCheck::CheckInternetConnection() {
  IShellPanels& panels = FrameHooks::Panels();
  if (IsReachable()) {
    engine::Log::Info("<color=yellow>Device is connected to the internet.</color>");
    if (panels.IsNoInternetPopupShown()) panels.HideNoInternetPopup(true);
  } else {
    engine::Log::Info("<color=red>Device is NOT connected to the internet!</color>");
    if (!panels.IsNoInternetPopupShown()) panels.ShowNoInternetPopup();
  }
}

}  // namespace Tranquo
