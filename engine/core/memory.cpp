/*
 * Reads the process's memory figures from /proc and the glibc allocator, and adjusts how that
 * allocator keeps or returns memory. Without glibc the heap figures stay zero and the two
 * adjusting calls do nothing.
 */
#include "engine/core/memory.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine::memory {

namespace {
// A "Name:   1234 kB" line of /proc/self/status, in MB; 0 when absent.
double StatusMB(const std::string& status, const char* key) {
  const std::size_t at = status.find(key);
  if (at == std::string::npos) return 0.0;
  // strtod skips the padding and stops at the unit, so "2048 kB" gives 2.0.
  return std::strtod(status.c_str() + at + std::strlen(key), nullptr) / 1024.0;
}
}  // namespace

Use Read() {
  Use use;
  std::ifstream in("/proc/self/status");
  if (in) {
    std::stringstream text;
    text << in.rdbuf();
    const std::string status = text.str();
    // The leading newline ties the key to the start of a line.
    use.residentMB = StatusMB(status, "\nVmRSS:");
    use.peakMB = StatusMB(status, "\nVmHWM:");
  }
#if defined(__GLIBC__)
  const struct mallinfo2 info = mallinfo2();
  constexpr double kMB = 1024.0 * 1024.0;
  use.heapMB = static_cast<double>(info.arena + info.hblkhd) / kMB;
  // Separately mapped blocks count in both sums, because they leave the figure as soon as they are
  // freed.
  use.heapInUseMB = static_cast<double>(info.uordblks + info.hblkhd) / kMB;
#endif
  return use;
}

std::string Describe(const Use& use) {
  char line[160];
  std::snprintf(line, sizeof line, "rss %.1f MB, peak %.1f MB, heap %.1f MB (in use %.1f MB)", use.residentMB,
                use.peakMB, use.heapMB, use.heapInUseMB);
  return line;
}

void MapBlocksFrom(std::size_t bytes) {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(bytes));
#else
  (void)bytes;
#endif
}

void Trim() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace engine::memory
