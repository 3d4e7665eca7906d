#pragma once
// A stored object description: a named build function that fills a fresh root object
// with components and children. Scenes instantiate it; awake runs once the whole
// hierarchy is built, so components can find each other there.

#include <functional>
#include <memory>
#include <string>

namespace engine {

class GameObject;

class ObjectTemplate {
 public:
  using Build = std::function<void(GameObject& root)>;

  ObjectTemplate() = default;
  ObjectTemplate(std::string name, Build build)
      : data_(std::make_shared<const Data>(Data{std::move(name), std::move(build)})) {}

  explicit operator bool() const { return data_ != nullptr; }
  const std::string& name() const {
    static const std::string none;
    return data_ ? data_->name : none;
  }
  void build(GameObject& root) const {
    if (data_ && data_->build) data_->build(root);
  }

 private:
  struct Data {
    std::string name;
    Build build;
  };
  std::shared_ptr<const Data> data_;
};

}  // namespace engine
