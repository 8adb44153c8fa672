#pragma once
// Command-line options of the tranquo executable.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  bool headless = false;      // render offscreen, no window on screen
  bool noRender = false;      // skip drawing altogether (fastest runs)
  bool drawEveryFrame = false;  // headless: draw frames no screenshot reads too
  long frames = -1;           // quit after this many frames (-1: run until closed)
  std::uint64_t seed = 0;     // random seed
  bool seedGiven = false;
  std::string dataDir;        // where saved data lives (empty: the user's data directory)
  std::string script;         // automation script to play
  std::string scene;          // open this scene instead of the game
  std::string screenshotDir;  // where scripted screenshots go (empty: <data dir>/screenshots)
  int width = 540;            // the largest size; a window is made smaller to fit the screen
  int height = 960;
  bool sizeGiven = false;     // --size: exactly this size
  bool offline = false;
  bool demo = false;          // play the built-in demo script
  bool verbose = false;
  long memoryEvery = 0;       // print the memory use every this many frames (0: never)
  bool help = false;
  bool version = false;
};

struct ParseResult {
  Options options;
  std::string error;  // empty when the command line was understood
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string HelpText();
std::string VersionText();  // "tranquo 1.2.3\n", the build's version
// $XDG_DATA_HOME/tranquo, else ~/.local/share/tranquo, else ./tranquo-data.
std::string DefaultDataDir();
// The script --demo plays: start-up, home, a game and back.
const char* DemoScript();

}  // namespace app
