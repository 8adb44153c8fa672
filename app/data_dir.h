#pragma once
// Where the game's data folder (Data/, Localization/, config/) is, for the executable:
//   1. $TRANQUO_DATA_DIR_ROOT: when set, the only place tried;
//   2. the installed copy, <exe dir>/<the installed data folder relative to the installed
//      executable>, normally <prefix>/bin/../share/tranquo, so a moved prefix still works;
//   3. the source tree's data/ the executable was built from;
//   4. the installed data folder as configured (an absolute path, for a prefix given as one);
//   5. data/ next to the executable or one or two folders up (a copied folder).
// A place counts only when it holds the game's catalogue (Data/MiniGames.json); an empty or
// foreign folder is no data folder.

#include <string>
#include <vector>

namespace app {

struct DataDirPlaces {
  std::string fromEnvironment;    // $TRANQUO_DATA_DIR_ROOT, empty when unset
  std::string executableDir;      // the folder of the running executable, empty when unknown
  std::string installedRelative;  // e.g. "../share/tranquo"
  std::string buildTree;          // e.g. "/home/me/tranquo/data"
  std::string installedAbsolute;  // e.g. "/usr/local/share/tranquo"
};

// The places of this executable: the environment, /proc/self/exe and the build's settings.
DataDirPlaces CurrentDataDirPlaces();

inline constexpr const char* kDataDirMarker = "Data/MiniGames.json";

// The folders tried, in order, lexically normalised and each once.
std::vector<std::string> DataDirCandidates(const DataDirPlaces& places);
// The first of them that holds the catalogue, or empty.
std::string FindDataDir(const DataDirPlaces& places);
// The one line said when there is none, naming the folders tried.
std::string NoDataDirMessage(const DataDirPlaces& places);

}  // namespace app
