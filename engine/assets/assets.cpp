/*
 * Loads JSON assets and text files from one data folder and shares parsed JSON through two caches,
 * one by path and one of converted objects by path and C++ type. A load checks the path, settles
 * the root, reads and parses the file, then stores the result; a failure is logged and gives null
 * or nullopt. The root and both caches sit behind one mutex. It is not recursive, so code that
 * already holds it must use RootLocked and not DataRoot.
 */
#include "engine/assets/assets.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <system_error>
#include <utility>

#include "engine/core/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

struct AssetState {
  std::mutex mutex;
  bool rootKnown = false;
  std::string root;
  std::map<std::string, std::shared_ptr<const Json>> json;
  // Assets::Load casts the untyped pointer back by the type in the key, so that type must be the
  // one the object was made with.
  std::map<std::pair<std::string, std::type_index>, std::shared_ptr<const void>> converted;
};

AssetState& State() {
  static AssetState* state = new AssetState();  // lives to the end of the process
  return *state;
}

// The caller must hold the mutex. An empty result is remembered too, so a failed search for the
// folder is not repeated until SetDataRoot is called.
std::string RootLocked(AssetState& s) {
  if (!s.rootKnown) {
    s.root = Assets::DefaultDataRoot();
    s.rootKnown = true;
  }
  return s.root;
}

// A path inside the data root: relative, without "..".
bool InsideRoot(const std::string& relative) {
  if (relative.empty()) return false;
  fs::path p(relative);
  if (p.is_absolute() || p.has_root_name()) return false;
  // Whole components are compared, so "Data/../x" is refused while "Data/a..b" passes.
  for (const fs::path& part : p) {
    if (part == "..") return false;
  }
  return true;
}

bool IsFolder(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

std::optional<std::string> ReadFile(const fs::path& file) {
  std::error_code ec;
  // Opening a directory as a stream can succeed on Linux, so only regular files go on.
  if (!fs::is_regular_file(file, ec)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  // An empty file sets the fail state on the output stream only, so it comes back as an empty
  // string and not as nullopt.
  if (in.bad()) return std::nullopt;
  return std::move(out).str();
}

}  // namespace

void Assets::SetDataRoot(const std::string& path) {
  AssetState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.root = path;
  s.rootKnown = true;
  // The keys do not contain the root, so entries from the old folder would answer for the new one.
  // Objects already handed out live on through their shared pointers.
  s.json.clear();
  s.converted.clear();
}

std::string Assets::DataRoot() {
  AssetState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  return RootLocked(s);
}

std::string Assets::DefaultDataRoot() {
  if (const char* env = std::getenv("TRANQUO_DATA_DIR_ROOT"); env && *env) {
    if (IsFolder(env)) return fs::path(env).lexically_normal().string();
    Log::Warning("TRANQUO_DATA_DIR_ROOT is not a folder: ", env);
  }
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return "";
  fs::path dir = exe.parent_path();
  // For /opt/game/bin/toy the candidates are /opt/game/bin/data, /opt/game/data and /opt/data, in
  // that order.
  for (const char* up : {"data", "../data", "../../data"}) {
    fs::path candidate = (dir / up).lexically_normal();
    if (IsFolder(candidate)) return candidate.string();
  }
  return "";
}

std::shared_ptr<const Json> Assets::LoadShared(const std::string& resourcesPath) {
  AssetState& s = State();
  // The lock is held through reading and parsing, so a second thread asking for the same asset
  // waits and then finds the first one's result.
  std::lock_guard<std::mutex> lock(s.mutex);
  if (auto it = s.json.find(resourcesPath); it != s.json.end()) return it->second;

  if (!InsideRoot(resourcesPath)) {
    Log::Error("Asset path \"", resourcesPath, "\" is not a resources path");
    return nullptr;
  }
  std::string root = RootLocked(s);
  if (root.empty()) {
    Log::Warning("Asset ", resourcesPath, " not loaded: no data folder");
    return nullptr;
  }
  fs::path file = fs::path(root) / (resourcesPath + ".json");
  std::optional<std::string> text = ReadFile(file);
  if (!text) {
    Log::Warning("Asset ", resourcesPath, " not found or unreadable (", file.string(), ")");
    return nullptr;
  }
  try {
    auto json = std::make_shared<const Json>(Json::parse(*text));
    s.json.emplace(resourcesPath, json);
    return json;
  } catch (const Json::exception& e) {
    Log::Error("Asset ", resourcesPath, " is not valid JSON (", file.string(), "): ", e.what());
    return nullptr;
  }
}

std::optional<Json> Assets::LoadJson(const std::string& resourcesPath) {
  std::shared_ptr<const Json> json = LoadShared(resourcesPath);
  if (!json) return std::nullopt;
  // A deep copy, which the caller may change without touching the cached value.
  return *json;
}

std::shared_ptr<const void> Assets::FindConverted(const std::string& resourcesPath,
                                                  std::type_index type) {
  AssetState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  auto it = s.converted.find({resourcesPath, type});
  return it == s.converted.end() ? nullptr : it->second;
}

std::shared_ptr<const void> Assets::StoreConverted(const std::string& resourcesPath,
                                                   std::type_index type,
                                                   std::shared_ptr<const void> value) {
  AssetState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  // If another thread got there first, everyone shares its copy.
  return s.converted.try_emplace({resourcesPath, type}, std::move(value)).first->second;
}

void Assets::LogConversionFailure(const std::string& resourcesPath, const char* what) {
  Log::Error("Asset ", resourcesPath, " does not have the expected shape: ", what);
}

void Assets::ClearCache() {
  AssetState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.json.clear();
  s.converted.clear();
}

std::optional<std::string> Assets::ReadText(const std::string& relativePath) {
  if (!InsideRoot(relativePath)) {
    Log::Error("Data file path \"", relativePath, "\" is not inside the data folder");
    return std::nullopt;
  }
  // DataRoot releases the lock before returning, so this read does not hold up other loads.
  std::string root = DataRoot();
  if (root.empty()) {
    Log::Warning("Data file ", relativePath, " not read: no data folder");
    return std::nullopt;
  }
  fs::path file = fs::path(root) / relativePath;
  std::optional<std::string> text = ReadFile(file);
  if (!text) Log::Warning("Data file ", relativePath, " not found or unreadable (", file.string(), ")");
  return text;
}

}  // namespace engine
