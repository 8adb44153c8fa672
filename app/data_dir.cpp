/*
 * Gathers the folders that may hold the game data, turns them into one ordered list without
 * repeats, and returns the first that contains the marker file. Only the gathering step reads the
 * environment and /proc/self/exe; the search and the failure message work from the DataDirPlaces
 * they are given, so equal places give both the same list. Nothing is cached, and an empty field
 * simply drops its candidates.
 */
#include "app/data_dir.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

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

}  // namespace

DataDirPlaces CurrentDataDirPlaces() {
  DataDirPlaces places;
  if (const char* env = std::getenv("TRANQUO_DATA_DIR_ROOT")) places.fromEnvironment = env;
  std::error_code ec;
  // On failure ec is set and executableDir stays empty, which drops the installed relative folder
  // and the three data/ folders from the list.
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) places.executableDir = exe.parent_path().string();
  places.installedRelative = TRANQUO_INSTALLED_DATA_RELATIVE;
  places.buildTree = TRANQUO_BUILD_DATA_DIR;
  places.installedAbsolute = TRANQUO_INSTALLED_DATA_DIR;
  return places;
}

std::vector<std::string> DataDirCandidates(const DataDirPlaces& places) {
  std::vector<std::string> out;
  // A folder named in the environment is the only one tried: the player asked for it.
  if (!places.fromEnvironment.empty()) {
    out.push_back(fs::path(places.fromEnvironment).lexically_normal().string());
    return out;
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
    std::string normal = candidate.lexically_normal().string();
    // The first spelling keeps its rank: with /src/build/app as the executable's folder and
    // /src/data as buildTree, "../../data" also becomes /src/data and is not added again.
    if (std::find(out.begin(), out.end(), normal) == out.end()) out.push_back(std::move(normal));
  }
  return out;
}

std::string FindDataDir(const DataDirPlaces& places) {
  for (const std::string& candidate : DataDirCandidates(places)) {
    std::error_code ec;
    // The ec overload returns false instead of throwing, so a missing or unreadable folder just
    // moves the search on.
    if (fs::is_regular_file(fs::path(candidate) / kDataDirMarker, ec)) return candidate;
  }
  return "";
}

std::string NoDataDirMessage(const DataDirPlaces& places) {
  std::string tried;
  for (const std::string& candidate : DataDirCandidates(places)) tried += (tried.empty() ? "" : ", ") + candidate;
  return "no game data found (" + std::string(kDataDirMarker) + " in " + tried +
         "); set TRANQUO_DATA_DIR_ROOT to the folder that holds it";
}

}  // namespace app
