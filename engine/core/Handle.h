#pragma once
// Weak handles for things that can die. Every engine object owns a small liveness
// block; a handle shares the block and reads as null once the object is gone, so a
// reference kept across frames can never dangle.

#include <memory>

namespace engine {

namespace detail {
struct Liveness {
  bool alive = true;
};
}  // namespace detail

class Object {
 public:
  Object() : life_(std::make_shared<detail::Liveness>()) {}
  virtual ~Object() { life_->alive = false; }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::shared_ptr<detail::Liveness>& liveness() const { return life_; }

 private:
  std::shared_ptr<detail::Liveness> life_;
};

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* object) : ptr_(object) {
    if (object) life_ = object->liveness();
  }
  Handle(T& object) : Handle(&object) {}
  template <class U>
  Handle(const Handle<U>& other) : life_(other.life_), ptr_(other.get()) {}

  T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() {
    life_.reset();
    ptr_ = nullptr;
  }
  bool operator==(const Handle& o) const { return get() == o.get(); }
  bool operator==(const T* o) const { return get() == o; }

 private:
  template <class U>
  friend class Handle;
  std::shared_ptr<detail::Liveness> life_;
  T* ptr_ = nullptr;
};

}  // namespace engine
