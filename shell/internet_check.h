#pragma once
// The check behind the no-internet popup: logs whether the device is online and shows or hides
// the popup to match. The popup calls it every frame while it is shown.

#include <functional>

namespace Tranquo {

class InternetCheck {
 public:
  static void CheckInternetConnection();
  // Whether the device has any internet reachability (the device's own answer unless set; tests).
  static void SetReachabilitySource(std::function<bool()> source);
  static bool IsReachable();
};

}  // namespace Tranquo
