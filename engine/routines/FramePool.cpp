// The pool behind routine frames: freed frames wait in a list per size (rounded up to 64
// bytes) and are handed out again; frames over 4 KiB go straight to the heap. Routines run
// on the main thread, but each thread has a pool of its own all the same. Under
// AddressSanitizer every frame is a heap block of its own, so a use after free is caught.

#include <cstddef>
#include <new>

#include "engine/routines/Routine.h"

namespace engine {

namespace {

constexpr std::size_t kStep = 64;
constexpr std::size_t kClasses = 64;  // up to 4 KiB

struct FreeFrame {
  FreeFrame* next;
};

struct FramePool {
  FreeFrame* free[kClasses] = {};
  ~FramePool() {
    for (FreeFrame*& head : free)
      while (head) {
        FreeFrame* f = head;
        head = f->next;
        ::operator delete(f);
      }
  }
};

thread_local FramePool pool;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

// 0 for a frame the pool does not keep.
std::size_t classOf(std::size_t size) {
  const std::size_t c = (size + kStep - 1) / kStep;
  return kPooled && c < kClasses ? c : 0;
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
  const std::size_t c = classOf(size);
  if (c == 0) return ::operator new(size);
  if (FreeFrame* f = pool.free[c]) {
    pool.free[c] = f->next;
    return f;
  }
  return ::operator new(c* kStep);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  const std::size_t c = classOf(size);
  if (c == 0) {
    ::operator delete(frame);
    return;
  }
  auto* f = static_cast<FreeFrame*>(frame);
  f->next = pool.free[c];
  pool.free[c] = f;
}

}  // namespace engine
