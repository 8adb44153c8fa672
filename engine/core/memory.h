#pragma once
// The process's memory as the system counts it: resident pages now and at their peak, and how
// much of the C heap is in use against what it holds. For long runs and benchmarks that watch
// memory over time (tranquo --memory-every N prints a line every N frames).

#include <cstddef>
#include <string>

namespace engine::memory {

struct Use {
  double residentMB = 0.0;  // VmRSS
  double peakMB = 0.0;      // VmHWM: the highest VmRSS so far
  double heapMB = 0.0;      // bytes the allocator holds from the system (arenas and large blocks)
  double heapInUseMB = 0.0; // of those, handed out and not yet freed
};

// Zeros where the system does not say (no /proc).
Use Read();

// "rss 182.4 MB, peak 190.1 MB, heap 96.0 MB (in use 71.2 MB)"
std::string Describe(const Use& use);

// Blocks of `bytes` and more get their own mappings from the system, given back the moment
// they are freed (big pixel buffers: art, atlas pages, the driver's framebuffers). Without this
// the allocator raises that size after the first big block is freed and serves the next ones
// from the heap, where they leave holes that stay resident.
void MapBlocksFrom(std::size_t bytes);

// Gives the heap's free pages back to the system. Worth it after a big release (a scene
// unloaded): freed blocks in the middle of the heap otherwise stay resident.
void Trim();

}  // namespace engine::memory
