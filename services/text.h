#pragma once
// Small text helpers of the services' log lines.

namespace Tranquo::Services {

// "True" or "False", as the game's log lines write flags.
inline const char* BoolText(bool value) { return value ? "True" : "False"; }

}  // namespace Tranquo::Services
