#pragma once
// Replaces the global allocator of the test program that includes this header (include it in one
// source file only) and counts every allocation, to show that a steady state allocates nothing.
// AddressSanitizer brings its own allocator, so counting is off under it.

#include <atomic>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define TRANQUO_COUNT_ALLOCATIONS 0
#else
#define TRANQUO_COUNT_ALLOCATIONS 1
#endif

namespace test_support {
inline std::atomic<long> allocations{0};
}  // namespace test_support

#if TRANQUO_COUNT_ALLOCATIONS
namespace test_support {
// Kept out of line so the compiler does not pair a library's new with free() when inlining.
[[gnu::noinline]] inline void* Acquire(std::size_t size) {
  ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] inline void Release(void* p) noexcept { std::free(p); }
}  // namespace test_support

void* operator new(std::size_t size) { return test_support::Acquire(size); }
void* operator new[](std::size_t size) { return test_support::Acquire(size); }
void operator delete(void* p) noexcept { test_support::Release(p); }
void operator delete[](void* p) noexcept { test_support::Release(p); }
void operator delete(void* p, std::size_t) noexcept { test_support::Release(p); }
void operator delete[](void* p, std::size_t) noexcept { test_support::Release(p); }
#endif
