#pragma once
// A multicast event: listeners subscribe with a callback and get a token to unsubscribe.
// Raising with no listeners does nothing. Listeners added or removed while the event is
// raised take effect from the next raise.

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;
  using Token = uint64_t;

  Token subscribe(Listener l) {
    Token t = ++lastToken_;
    listeners_.push_back({t, std::move(l)});
    return t;
  }
  void unsubscribe(Token t) {
    for (auto& e : listeners_)
      if (e.token == t) e.token = 0;
    if (depth_ == 0) compact();
  }
  void raise(Args... args) {
    ++depth_;
    size_t n = listeners_.size();
    for (size_t i = 0; i < n; ++i)
      if (listeners_[i].token != 0) {
        Listener l = listeners_[i].listener;  // a listener may unsubscribe itself
        l(args...);
      }
    if (--depth_ == 0) compact();
  }
  size_t listenerCount() const {
    size_t n = 0;
    for (auto& e : listeners_) n += e.token != 0;
    return n;
  }
  void clear() {
    for (auto& e : listeners_) e.token = 0;
    if (depth_ == 0) compact();
  }

 private:
  struct Entry {
    Token token;
    Listener listener;
  };
  void compact() {
    std::erase_if(listeners_, [](const Entry& e) { return e.token == 0; });
  }
  std::vector<Entry> listeners_;
  Token lastToken_ = 0;
  int depth_ = 0;
};

}  // namespace engine
