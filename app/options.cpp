/*
 * Turns the command line into an Options value and supplies the fixed texts and the default save
 * folder. ParseOptions walks the arguments once from left to right, sending numbers through the
 * strict ParseWhole, and stops at the first problem with a message in ParseResult::error. Callers
 * must look at error before using options, since those read earlier stay set after a failure.
 * Nothing here prints or exits; main does that.
 */
#include "app/options.h"

#include <charconv>
#include <cstdlib>
#include <limits>
#include <sstream>

namespace app {
namespace {

// A whole number written as plain decimal digits (no sign, blank or "+"); too large for T reads
// as Range, so a value is never clamped behind the player's back.
enum class Number { Ok, Bad, Range };

// Writes out only on Ok, so a refused value leaves the caller's default in place. "12" gives Ok,
// "12x" gives Bad because from_chars stops before the x, and twenty 9s give Range for a 64-bit T.
template <class T>
Number ParseWhole(const std::string& text, T& out) {
  // from_chars would accept "-5" for a signed T, so the first character is checked here; the empty
  // test must come first because front() needs a character.
  if (text.empty() || text.front() < '0' || text.front() > '9') return Number::Bad;
  T v{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec == std::errc::result_out_of_range) return Number::Range;
  if (ec != std::errc() || end != text.data() + text.size()) return Number::Bad;
  out = v;
  return Number::Ok;
}

bool ParseLong(const std::string& text, long& out) { return ParseWhole(text, out) == Number::Ok; }

// Reads the value of a whole-number option; false with r.error set when it is refused.
template <class T>
bool WholeOption(const std::string& option, const std::string& text, T& out, std::string& error) {
  switch (ParseWhole(text, out)) {
    case Number::Ok:
      return true;
    case Number::Range:
      error = option + ": " + text + " is out of range (a whole number from 0 to " +
              std::to_string(std::numeric_limits<T>::max()) + ")";
      return false;
    case Number::Bad:
      break;
  }
  error = option + " needs a whole number >= 0";
  return false;
}

}  // namespace

std::string HelpText() {
  return
      "Usage: tranquo [options]\n"
      "  --headless           render offscreen instead of opening a window\n"
      "  --no-render          skip drawing (fastest headless runs)\n"
      "  --draw-every-frame   headless: draw every frame, not only those a screenshot reads\n"
      "  --frames N           quit after N frames\n"
      "  --seed S             seed the random source (default 0)\n"
      "  --data-dir DIR       keep saved data in DIR (default: $XDG_DATA_HOME/tranquo or ~/.local/share/tranquo)\n"
      "  --script FILE        play an automation script (see the README)\n"
      "  --scene NAME         open the scene NAME instead of the game (EngineSample: the engine showcase,\n"
      "                       EngineSampleAnimation, EngineSamplePainting, EngineSampleParticles,\n"
      "                       EngineSampleSimulation: its pages; KitTestDuelScene: the kit's test duel)\n"
      "  --screenshots DIR    where the script's screenshots go (default: DATA_DIR/screenshots)\n"
      "  --size WxH           window size in pixels (default: the largest portrait window the screen\n"
      "                       holds, at most 540x960)\n"
      "  --demo               play the built-in demo script\n"
      "  --offline            behave as if there were no internet connection\n"
      "  --verbose            print every log line (default: warnings and errors)\n"
      "  --memory-every N     print the process's memory every N frames and at the end\n"
      "  --version            show the version\n"
      "  --help               show this text\n";
}

std::string VersionText() { return std::string("tranquo ") + TRANQUO_VERSION + "\n"; }

std::string DefaultDataDir() {
  // A variable that is set but empty counts as unset; otherwise the path would become /tranquo, at
  // the root.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/tranquo";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/tranquo";
  return "tranquo-data";
}

const char* DemoScript() {
  // The steps name objects of the live scenes, such as Tile_BubbleWrap and BackHomeButton, so
  // renaming one of those breaks the demo. main plays this text only when no --script is given.
  return "# The built-in demo (on a fresh data folder): start-up, home, the bubble wrap and back.\n"
         "wait 1\n"
         "screenshot 01-loading\n"
         "wait_for SdkConsent/Card/Yes active 10\n"
         "screenshot 02-consent\n"
         "tap @SdkConsent/Card/Yes\n"
         "wait_for Tile_BubbleWrap active 10\n"
         "wait 1\n"
         "screenshot 03-home\n"
         "tap @Tile_BubbleWrap\n"
         "wait_for BackHomeButton active 15\n"
         "wait 0.8\n"
         "drag 40 1508 1040 1508 0.5\n"
         "drag 40 1390 1040 1390 0.5\n"
         "drag 40 1272 1040 1272 0.5\n"
         "wait 0.3\n"
         "screenshot 04-bubble-wrap\n"
         "tap @BackHomeButton\n"
         "wait_for Tile_BubbleWrap active 15\n"
         "wait 1\n"
         "screenshot 05-home-again\n"
         "quit 0\n";
}

ParseResult ParseOptions(const std::vector<std::string>& args) {
  ParseResult r;
  Options& o = r.options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as the value and moves i past it, while a still refers to the
    // option's name for messages. The next argument is taken as it is, even if it looks like an
    // option: "--scene --demo" asks for a scene called --demo.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        r.error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--no-render") {
      o.noRender = true;
    } else if (a == "--draw-every-frame") {
      o.drawEveryFrame = true;
    } else if (a == "--demo") {
      o.demo = true;
    } else if (a == "--offline") {
      o.offline = true;
    } else if (a == "--verbose") {
      o.verbose = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--frames") {
      if (!value(v)) break;
      // 0 is accepted, and -1 is refused for its sign, so running until closed is reached only by
      // leaving --frames out.
      WholeOption(a, v, o.frames, r.error);
    } else if (a == "--memory-every") {
      if (!value(v)) break;
      // Zero is tested only after a successful read, so a range error keeps its own message; 0 is
      // refused because it means never in Options.
      if (WholeOption(a, v, o.memoryEvery, r.error) && o.memoryEvery == 0) r.error = "--memory-every needs a whole number >= 1";
    } else if (a == "--seed") {
      if (!value(v)) break;
      if (WholeOption(a, v, o.seed, r.error)) o.seedGiven = true;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) break;
      // Without this test an empty name would be replaced by the default folder below, unnoticed.
      if (o.dataDir.empty()) r.error = "--data-dir needs a folder, not an empty name";
    } else if (a == "--scene") {
      if (!value(o.scene)) break;
    } else if (a == "--script") {
      if (!value(o.script)) break;
      if (o.script.empty()) r.error = "--script needs a file, not an empty name";
    } else if (a == "--screenshots") {
      if (!value(o.screenshotDir)) break;
    } else if (a == "--size") {
      if (!value(v)) break;
      long w = 0, h = 0;
      o.sizeGiven = true;
      auto x = v.find('x');
      // The npos test must come first, as x + 1 is used next. "540x960" splits into 540 and 960,
      // while "540x" and "540x960x2" fail in ParseLong. Both bounds are inclusive, and 8192 keeps
      // the casts to int below lossless.
      if (x == std::string::npos || !ParseLong(v.substr(0, x), w) || !ParseLong(v.substr(x + 1), h) || w < 64 ||
          h < 64 || w > 8192 || h > 8192) {
        r.error = "--size needs WIDTHxHEIGHT, for example 540x960";
      } else {
        o.width = static_cast<int>(w);
        o.height = static_cast<int>(h);
      }
    } else {
      r.error = "unknown option: " + a;
    }
    if (!r.error.empty()) break;
  }
  // Also runs after an error, so dataDir is never empty in the result.
  if (o.dataDir.empty()) o.dataDir = DefaultDataDir();
  return r;
}

}  // namespace app
