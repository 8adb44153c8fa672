/*
 * Keeps the last read model name and memory size in static fields and judges the device from them.
 * Each reading comes from a replaceable source, and an empty source falls back to the engine's own
 * query.
 */
#include "toolkit/device_info.h"

#include "engine/core/log.h"
#include "engine/device/device.h"

namespace QuorTools {
namespace {

// Built on first call, so a source can be set even while other static objects are still being
// constructed.
DeviceInfo::ModelSource& ModelFrom() {
  static DeviceInfo::ModelSource source;
  return source;
}

DeviceInfo::MemorySource& MemoryFrom() {
  static DeviceInfo::MemorySource source;
  return source;
}

}  // namespace

const std::vector<std::string> DeviceInfo::WeakDevices = {
    "Redmi 9A",   "Redmi 10A", "Galaxy A10", "A17k",     "Redmi 9C",  "CPH2185",      "TCL TAB 8 LE", "V2120",
    "Galaxy A03", "Redmi A1",  "vivo 1906",  "M2006C3LG", "V2026",    "SM-A105F",     "CPH1931",      "220333QAG",
    "CPH1909",    "SM-A226B",  "M2003J15SC", "moto g(9)", "moto e(7)", "vivo 1904",
};

void DeviceInfo::SetPlatformSource(ModelSource model, MemorySource memoryMB) {
  ModelFrom() = std::move(model);
  MemoryFrom() = std::move(memoryMB);
}

void DeviceInfo::GetDeviceInfo() {
  deviceModel_ = ModelFrom() ? ModelFrom()() : engine::Device::ModelName();
  ram_ = MemoryFrom() ? MemoryFrom()() : engine::Device::SystemMemoryMB();
  engine::Log::Info("Device Model: ", deviceModel_, ", RAM: ", ram_);
}

bool DeviceInfo::IsWeakDevice() {
  // Reading first overwrites whatever SetDeviceModel or SetRam stored.
  GetDeviceInfo();
  if (ram_ < 3072) return true;
  // At 3500 MB "moto g(9) play" is weak because it contains "moto g(9)"; at 4096 MB the list is
  // not consulted.
  return ram_ <= 4095 && ContainsAny(deviceModel_, WeakDevices);
}

bool DeviceInfo::ContainsAny(std::string_view text, const std::vector<std::string>& fragments) {
  for (const std::string& f : fragments) {
    // An empty fragment would match every model.
    if (text.find(f) != std::string_view::npos) return true;
  }
  return false;
}

}  // namespace QuorTools
