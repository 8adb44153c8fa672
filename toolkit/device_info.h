#pragma once
// The device model and memory size, and whether the device counts as weak: the profile takes its
// default graphics preset from that answer and the ad services hold back heavy formats on it.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace QuorTools {

class DeviceInfo {
 public:
  // Model-name fragments of phones that are weak even with 3 to 4 GB of memory.
  static const std::vector<std::string> WeakDevices;

  static const std::string& DeviceModel() { return deviceModel_; }
  static void SetDeviceModel(std::string model) { deviceModel_ = std::move(model); }
  static int Ram() { return ram_; }
  static void SetRam(int megabytes) { ram_ = megabytes; }

  // Reads the platform's model name and memory size and logs "Device Model: {0}, RAM: {1}";
  // every call reads and logs again.
  static void GetDeviceInfo();
  // GetDeviceInfo, then: under 3072 MB always weak; 3072 to 4095 MB weak only for a listed model
  // (exact, case-sensitive substring); 4096 MB or more never.
  static bool IsWeakDevice();
  static bool ContainsAny(std::string_view text, const std::vector<std::string>& fragments);

  // Where GetDeviceInfo reads from (the platform's device facts by default); null restores the
  // platform.
  using ModelSource = std::function<std::string()>;
  using MemorySource = std::function<int()>;
  static void SetPlatformSource(ModelSource model, MemorySource memoryMB);

 private:
  static inline std::string deviceModel_;
  static inline int ram_ = 0;
};

}  // namespace QuorTools
