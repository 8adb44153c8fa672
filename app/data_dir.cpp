#include "app/data_dir.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/core/log.h"

#ifndef TRANQUO_INSTALLED_DATA_RELATIVE
#define TRANQUO_INSTALLED_DATA_RELATIVE "../share/tranquo"
#endif
#ifndef TRANQUO_BUILD_DATA_DIR
#define TRANQUO_BUILD_DATA_DIR ""
#endif
#ifndef TRANQUO_INSTALLED_DATA_DIR
#define TRANQUO_INSTALLED_DATA_DIR ""
#endif

namespace app {
namespace {

namespace fs = std::filesystem;

bool IsFolder(const fs::path& path) {
  std::error_code ec;
  return !path.empty() && fs::is_directory(path, ec);
}

}  // namespace

DataDirPlaces CurrentDataDirPlaces() {
  DataDirPlaces places;
  if (const char* env = std::getenv("TRANQUO_DATA_DIR_ROOT")) places.fromEnvironment = env;
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) places.executableDir = exe.parent_path().string();
  places.installedRelative = TRANQUO_INSTALLED_DATA_RELATIVE;
  places.buildTree = TRANQUO_BUILD_DATA_DIR;
  places.installedAbsolute = TRANQUO_INSTALLED_DATA_DIR;
  return places;
}

std::string FindDataDir(const DataDirPlaces& places) {
  if (!places.fromEnvironment.empty()) {
    if (IsFolder(places.fromEnvironment)) return fs::path(places.fromEnvironment).lexically_normal().string();
    engine::Log::Warning("TRANQUO_DATA_DIR_ROOT is not a folder: ", places.fromEnvironment);
  }
  const fs::path exeDir = places.executableDir;
  std::vector<fs::path> candidates;
  if (!exeDir.empty() && !places.installedRelative.empty()) candidates.push_back(exeDir / places.installedRelative);
  if (!places.buildTree.empty()) candidates.push_back(places.buildTree);
  if (!places.installedAbsolute.empty()) candidates.push_back(places.installedAbsolute);
  if (!exeDir.empty()) {
    for (const char* up : {"data", "../data", "../../data"}) candidates.push_back(exeDir / up);
  }
  // The executable's path has its links resolved already, so ".." can be taken lexically.
  for (const fs::path& candidate : candidates) {
    const fs::path normal = candidate.lexically_normal();
    if (IsFolder(normal)) return normal.string();
  }
  return "";
}

}  // namespace app
