#pragma once
// The switchable debug log: its lines reach the engine log only while the stored switch
// "Vornik.Debug.Show" holds 1, so debug output can stay in shipped code. The switch is read from
// the settings store on every call.

#include <exception>
#include <string>

#include "engine/core/handle.h"
#include "engine/core/log.h"
#include "toolkit/text_format.h"

namespace Hv::Utilities {

class HvDebug {
 public:
  static constexpr const char* KEY_DEBUG_SHOW = "Vornik.Debug.Show";

  static bool IsShow();
  static void SetIsShow(bool show);  // stored without an immediate flush
  static void Show() { SetIsShow(true); }
  static void Hide() { SetIsShow(false); }

  // The context object is accepted for symmetry with the engine log, which has no use for it.
  template <class T>
  static void Log(const T& message, const engine::Object* context = nullptr) {
    (void)context;
    if (IsShow()) engine::Log::Info(QuorTools::ToText(message));
  }
  template <class... Args>
  static void LogFormat(const std::string& format, const Args&... args) {
    if (IsShow()) engine::Log::Info(QuorTools::Format(format, args...));
  }
  template <class... Args>
  static void LogFormat(const engine::Object* context, const std::string& format, const Args&... args) {
    (void)context;
    LogFormat(format, args...);
  }
  template <class T>
  static void LogWarning(const T& message, const engine::Object* context = nullptr) {
    (void)context;
    if (IsShow()) engine::Log::Warning(QuorTools::ToText(message));
  }
  template <class... Args>
  static void LogWarningFormat(const std::string& format, const Args&... args) {
    if (IsShow()) engine::Log::Warning(QuorTools::Format(format, args...));
  }
  template <class... Args>
  static void LogWarningFormat(const engine::Object* context, const std::string& format, const Args&... args) {
    (void)context;
    LogWarningFormat(format, args...);
  }
  template <class T>
  static void LogError(const T& message, const engine::Object* context = nullptr) {
    (void)context;
    if (IsShow()) engine::Log::Error(QuorTools::ToText(message));
  }
  template <class... Args>
  static void LogErrorFormat(const std::string& format, const Args&... args) {
    if (IsShow()) engine::Log::Error(QuorTools::Format(format, args...));
  }
  template <class... Args>
  static void LogErrorFormat(const engine::Object* context, const std::string& format, const Args&... args) {
    (void)context;
    LogErrorFormat(format, args...);
  }
  static void LogException(const std::exception& error, const engine::Object* context = nullptr) {
    (void)context;
    if (IsShow()) engine::Log::Exception(error.what());
  }
  // Assertions read the switch and write nothing.
  template <class T>
  static void LogAssertion(const T&, const engine::Object* = nullptr) {
    (void)IsShow();
  }
  template <class... Args>
  static void LogAssertionFormat(const std::string&, const Args&...) {
    (void)IsShow();
  }
};

}  // namespace Hv::Utilities
