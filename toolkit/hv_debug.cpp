#include "toolkit/hv_debug.h"

#include <string>

#include "toolkit/player_prefs.h"

namespace Hv::Utilities {
namespace {

// Made once: the switch is read on every log call.
const std::string& Key() {
  static const std::string key = HvDebug::KEY_DEBUG_SHOW;
  return key;
}

}  // namespace

bool HvDebug::IsShow() { return QuorTools::QuorPlayerPrefs::GetBool(Key(), false); }

void HvDebug::SetIsShow(bool show) { QuorTools::QuorPlayerPrefs::SetBool(Key(), show, false); }

}  // namespace Hv::Utilities
