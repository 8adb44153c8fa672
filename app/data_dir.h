#pragma once
// Where the game's data folder (Data/, Localization/, config/) is, for the executable:
//   1. $TRANQUO_DATA_DIR_ROOT, when it names a folder (a warning when it does not);
//   2. the installed copy, <exe dir>/<the installed data folder relative to the installed
//      executable>, normally <prefix>/bin/../share/tranquo, so a moved prefix still works;
//   3. the source tree's data/ the executable was built from;
//   4. the installed data folder as configured (an absolute path, for a prefix given as one);
//   5. data/ next to the executable or one or two folders up (a copied folder).
// Empty when none of them is a folder.

#include <string>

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

// The first of the places above that is a folder (lexically normalised), or empty.
std::string FindDataDir(const DataDirPlaces& places);

}  // namespace app
