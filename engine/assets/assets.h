#pragma once
// Data assets addressed by resources path: "Data/MiniGames" is the file
// <data root>/Data/MiniGames.json. An asset is read and parsed on first use and cached; one that
// is missing or unreadable gives none and one log line, and is not cached, so a later request
// tries again.

#include <memory>
#include <optional>
#include <string>
#include <typeindex>

#include "engine/assets/json_io.h"

namespace engine {

class Assets {
 public:
  // Sets the installed data folder (and forgets every cached asset).
  static void SetDataRoot(const std::string& path);
  // The data folder in use: the one set, or else DefaultDataRoot(), found on first use.
  static std::string DataRoot();
  // The first of: $TRANQUO_DATA_DIR_ROOT, <exe dir>/data, <exe dir>/../data,
  // <exe dir>/../../data that is a folder; empty when there is none.
  static std::string DefaultDataRoot();

  static std::optional<Json> LoadJson(const std::string& resourcesPath);

  // The asset converted to T with nlohmann-json's from_json; null when it is missing, unreadable
  // or does not convert. Each (path, T) is converted once and shared.
  template <class T>
  static std::shared_ptr<const T> Load(const std::string& resourcesPath);

  static void ClearCache();

  // A text file under the data root, e.g. "Localization/en.json"; not cached.
  static std::optional<std::string> ReadText(const std::string& relativePath);

 private:
  static std::shared_ptr<const Json> LoadShared(const std::string& resourcesPath);
  static std::shared_ptr<const void> FindConverted(const std::string& resourcesPath,
                                                   std::type_index type);
  static std::shared_ptr<const void> StoreConverted(const std::string& resourcesPath,
                                                    std::type_index type,
                                                    std::shared_ptr<const void> value);
  static void LogConversionFailure(const std::string& resourcesPath, const char* what);
};

template <class T>
std::shared_ptr<const T> Assets::Load(const std::string& resourcesPath) {
  const std::type_index type(typeid(T));
  if (auto found = FindConverted(resourcesPath, type)) {
    return std::static_pointer_cast<const T>(found);
  }
  std::shared_ptr<const Json> json = LoadShared(resourcesPath);
  if (!json) return nullptr;
  std::shared_ptr<const T> value;
  try {
    value = std::make_shared<const T>(json->template get<T>());
  } catch (const nlohmann::json::exception& e) {
    LogConversionFailure(resourcesPath, e.what());
    return nullptr;
  }
  return std::static_pointer_cast<const T>(StoreConverted(resourcesPath, type, value));
}

}  // namespace engine
