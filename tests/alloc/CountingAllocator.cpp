#include "tests/alloc/CountingAllocator.h"

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <new>

// Every allocation of this test program passes through here and is counted while counting.

namespace {
std::atomic<bool> counting{false};
std::atomic<long> count{0};

// VX_ALLOC_TRACE=N prints where the first N counted allocations came from (to find them).
// VX_ALLOC_TRACE_SKIP=M starts after the first M of them.
long envLong(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::atol(v) : 0L;
}
long traceLimit() {
  static const long limit = envLong("VX_ALLOC_TRACE");
  return limit;
}
long traceSkip() {
  static const long skip = envLong("VX_ALLOC_TRACE_SKIP");
  return skip;
}
std::atomic<long> total{0};

void* allocate(std::size_t size) {
  if (counting.load(std::memory_order_relaxed)) {
    count.fetch_add(1, std::memory_order_relaxed);
    const long n = total.fetch_add(1, std::memory_order_relaxed) - traceSkip();
    if (n >= 0 && n < traceLimit()) {
      counting = false;  // backtrace itself may allocate once
      void* frames[24];
      const int depth = ::backtrace(frames, 24);
      ::write(2, "--- allocation\n", 15);
      ::backtrace_symbols_fd(frames, depth, 2);
      counting = true;
    }
  }
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace vx::testing {

void startCountingAllocations() {
  count = 0;
  counting = true;
}

long stopCountingAllocations() {
  counting = false;
  return count.load();
}

}  // namespace vx::testing
