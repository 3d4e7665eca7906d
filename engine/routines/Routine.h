#pragma once
// Timed routines as C++20 coroutines. A routine is a function returning Routine that
// suspends with co_await on one of the waits below; it is started through the
// RoutineRunner on behalf of a Behaviour and stops with it. A routine may co_await
// another Routine, which then runs to its end first.
//
//   Routine Blink(Behaviour& self) {
//     co_await WaitForSeconds{0.5f};
//     ...
//   }

#include <coroutine>
#include <cstdint>
#include <utility>

namespace engine {

class RoutineRunner;

namespace detail {
struct RoutineEntry;
}

// Waits on game time (scaled: bullet time and pauses stretch it).
struct WaitForSeconds {
  float seconds;
};
// Waits on real time.
struct WaitForSecondsRealtime {
  float seconds;
};
struct NextFrame {};
struct EndOfFrame {};
struct NextFixedStep {};
inline constexpr NextFrame nextFrame{};
inline constexpr EndOfFrame endOfFrame{};
inline constexpr NextFixedStep nextFixedStep{};

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    detail::RoutineEntry* entry = nullptr;
    std::coroutine_handle<> continuation;

    // Frames come from a pool of freed frames of the same size, so starting a routine once
    // the game has run a while allocates nothing.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct Final {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    Final final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    auto await_transform(WaitForSeconds w);
    auto await_transform(WaitForSecondsRealtime w);
    auto await_transform(NextFrame);
    auto await_transform(EndOfFrame);
    auto await_transform(NextFixedStep);
    auto await_transform(Routine&& child);
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~Routine() {
    if (h_) h_.destroy();
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;

 private:
  friend class RoutineRunner;
  explicit Routine(Handle h) : h_(h) {}
  Handle release() { return std::exchange(h_, {}); }
  Handle h_;
};

// Identifies a started routine; zero is none.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

namespace detail {

enum class WaitKind { None, GameTime, RealTime, NextFrame, EndOfFrame, FixedStep };

struct RoutineEntry {
  uint64_t id = 0;
  void* owner = nullptr;              // the Behaviour, compared only, never dereferenced here
  const void* ownerObject = nullptr;  // its GameObject
  std::coroutine_handle<> root;
  std::coroutine_handle<> current;  // the innermost running coroutine
  WaitKind wait = WaitKind::None;
  double until = 0;
  int64_t stamp = 0;  // frame or fixed-step count at suspension
  bool done = false;
  bool stopped = false;
  bool running = false;
  RoutineRunner* runner = nullptr;
};

// Records the wait in the entry; implemented in RoutineRunner.cpp.
void suspendOn(RoutineEntry& entry, WaitKind kind, float seconds);

struct WaitAwaiter {
  WaitKind kind;
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { suspendOn(*h.promise().entry, kind, seconds); }
  void await_resume() const noexcept {}
};

}  // namespace detail

inline auto Routine::promise_type::await_transform(WaitForSeconds w) {
  return detail::WaitAwaiter{detail::WaitKind::GameTime, w.seconds};
}
inline auto Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
  return detail::WaitAwaiter{detail::WaitKind::RealTime, w.seconds};
}
inline auto Routine::promise_type::await_transform(NextFrame) {
  return detail::WaitAwaiter{detail::WaitKind::NextFrame, 0};
}
inline auto Routine::promise_type::await_transform(EndOfFrame) {
  return detail::WaitAwaiter{detail::WaitKind::EndOfFrame, 0};
}
inline auto Routine::promise_type::await_transform(NextFixedStep) {
  return detail::WaitAwaiter{detail::WaitKind::FixedStep, 0};
}

inline auto Routine::promise_type::await_transform(Routine&& child) {
  struct ChildAwaiter {
    Routine child;
    bool await_ready() const noexcept { return !child.h_ || child.h_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept {
      auto& p = child.h_.promise();
      p.entry = parent.promise().entry;
      p.continuation = parent;
      p.entry->current = child.h_;
      return child.h_;  // run the child now, until its first wait
    }
    void await_resume() const noexcept {}
  };
  return ChildAwaiter{std::move(child)};
}

inline std::coroutine_handle<> Routine::promise_type::Final::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  auto& p = h.promise();
  if (p.continuation && !p.entry->stopped) {
    p.entry->current = p.continuation;
    return p.continuation;
  }
  p.entry->done = true;
  return std::noop_coroutine();
}

}  // namespace engine
