// The memory of a long headless run of the whole game at 1080x1920, as a player would use it: a
// first start (consent answered), then the bubble wrap, the pop-it and the slime opened from the
// shelf in turn, played a little and left for home, until 5,000 frames have gone by. The game
// runs as its own process (tranquo --memory-every), so the figures are the process's own:
//   peak_MB     the highest resident size of the run
//   end_MB      resident at the last frame
//   minute_MB   resident at frame 3,600 (one minute of play)
//   growth_MB   the highest resident size after that minute, less minute_MB: a run that keeps
//               its memory flat stays near 0
// Run: build/bench/bench_long_run (add --benchmark_format=json for the figures alone).

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <unistd.h>

namespace {

constexpr long kFrames = 5000;
constexpr long kEvery = 100;
constexpr long kMinute = 3600;

// The visits: tile, the object the game shows when it has opened.
struct Visit {
  const char* tile;
  const char* ready;
};
constexpr std::array<Visit, 3> kVisits = {{{"Tile_BubbleWrap", "BubbleWrapManager"},
                                           {"Tile_PopItOriginal", "PopItManager"},
                                           {"Tile_Slime2", "Slime"}}};

std::string Script() {
  std::ostringstream s;
  s << "wait_for Tile_BubbleWrap active 30\n"
       "wait_for SdkConsent/Card/Yes active 10\n"
       "tap @SdkConsent/Card/Yes\n"
       "wait 1.0\n";
  for (int visit = 0; visit < 30; ++visit) {
    const Visit& v = kVisits[static_cast<std::size_t>(visit) % kVisits.size()];
    s << "wait_for " << v.tile << " active 15\n"
      << "tap @" << v.tile << "\n";
    if (visit == 2) {  // the third tile asks for a rating first (the run is the same every time)
      s << "wait_for PopupCanvas/RatePopup/Window/Body/Star5 active 10\nwait 1\n"
           "tap @PopupCanvas/RatePopup/Window/Body/Star5\nwait 1.5\ntap @OkButton\nwait 1\n"
        << "tap @" << v.tile << "\n";
    }
    s << "wait_for " << v.ready << " active 15\n"
      << "wait_for BackHomeButton active 10\nwait 0.8\n"
         "drag 40 1400 1040 1400 0.5\ndrag 40 1100 1040 1100 0.5\ndrag 40 800 1040 800 0.5\nwait 0.5\n"
         "wait_for BackHomeButton active 10\ntap @BackHomeButton\n"
         "wait_for HomeCanvas/Shelf active 15\nwait 1\n";
  }
  s << "wait 1000\n";
  return s.str();
}

struct Sample {
  long frame = 0;
  double rss = 0.0, peak = 0.0;
};

void BM_LongHeadlessRun(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / ("tranquo-long-run-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const auto script = dir / "long_run.txt";
  std::ofstream(script) << Script();
  const std::string command = std::string("\"") + TRANQUO_EXE + "\" --headless --offline --size 1080x1920 --frames " +
                              std::to_string(kFrames) + " --memory-every " + std::to_string(kEvery) +
                              " --script \"" + script.string() + "\" --data-dir \"" + (dir / "data").string() +
                              "\" 2>/dev/null";
  std::vector<Sample> samples;
  int status = -1;
  for (auto _ : state) {
    std::filesystem::remove_all(dir / "data");
    samples.clear();
    FILE* run = popen(command.c_str(), "r");
    if (!run) break;
    char line[512];
    while (std::fgets(line, sizeof line, run)) {
      Sample s;
      if (std::sscanf(line, "memory: frame %ld: rss %lf MB, peak %lf MB", &s.frame, &s.rss, &s.peak) == 3) {
        samples.push_back(s);
      }
    }
    status = pclose(run);
  }
  std::filesystem::remove_all(dir);
  if (status != 0 || samples.empty() || samples.back().frame != kFrames) {
    state.SkipWithError("the run did not play its 5,000 frames (see tranquo's log)");
    return;
  }
  double minute = 0.0, afterMinute = 0.0;
  for (const Sample& s : samples) {
    if (s.frame == kMinute) minute = s.rss;
    if (s.frame >= kMinute) afterMinute = std::max(afterMinute, s.rss);
  }
  state.counters["peak_MB"] = samples.back().peak;
  state.counters["end_MB"] = samples.back().rss;
  state.counters["minute_MB"] = minute;
  state.counters["growth_MB"] = afterMinute - minute;
  std::ostringstream curve;  // resident MB every 500 frames
  for (const Sample& s : samples) {
    if (s.frame % 500 == 0) curve << (curve.tellp() > 0 ? " " : "") << static_cast<int>(s.rss + 0.5);
  }
  state.SetLabel("rss every 500 frames: " + curve.str());
}
BENCHMARK(BM_LongHeadlessRun)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
