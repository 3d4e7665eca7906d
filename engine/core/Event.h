#pragma once
// A multicast event: listeners subscribe with a callback and get a token to unsubscribe.
// Raising with no listeners does nothing. Listeners added or removed while the event is
// raised take effect from the next raise: added ones wait beside the list until the raise
// ends, so the listeners being called never move and nothing is copied to call them.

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
    (depth_ > 0 ? added_ : listeners_).push_back({t, std::move(l)});
    return t;
  }
  void unsubscribe(Token t) {
    for (auto* list : {&listeners_, &added_})
      for (auto& e : *list)
        if (e.token == t) e.token = 0;
    if (depth_ == 0) compact();
  }
  void raise(Args... args) {
    ++depth_;
    const size_t n = listeners_.size();
    // A listener may unsubscribe itself or others (marked, removed after) or subscribe
    // more (kept aside): the list does not change while it is walked.
    for (size_t i = 0; i < n; ++i)
      if (listeners_[i].token != 0) listeners_[i].listener(args...);
    if (--depth_ == 0) compact();
  }
  size_t listenerCount() const {
    size_t n = 0;
    for (auto* list : {&listeners_, &added_})
      for (auto& e : *list) n += e.token != 0;
    return n;
  }
  void clear() {
    for (auto* list : {&listeners_, &added_})
      for (auto& e : *list) e.token = 0;
    if (depth_ == 0) compact();
  }

 private:
  struct Entry {
    Token token;
    Listener listener;
  };
  void compact() {
    std::erase_if(listeners_, [](const Entry& e) { return e.token == 0; });
    for (Entry& e : added_)
      if (e.token != 0) listeners_.push_back(std::move(e));
    added_.clear();
  }
  std::vector<Entry> listeners_, added_;
  Token lastToken_ = 0;
  int depth_ = 0;
};

}  // namespace engine
