#pragma once
// Libraries the program opens when first needed instead of at start: a headless run then
// never pays for mapping the window's, the sound's or the network's libraries.

#include <string>

namespace engine {

// The folder the running program lives in; empty when it cannot be told.
std::string programFolder();

class SharedLibrary {
 public:
  // Opens `file` (a path, or a library name the system's loader searches for). Never
  // throws; a failure keeps the loader's reason in error().
  explicit SharedLibrary(const std::string& file);
  ~SharedLibrary();
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  bool loaded() const { return handle_ != nullptr; }
  const std::string& error() const { return error_; }
  // The address of an exported symbol, or null (with the reason in error()).
  void* symbol(const char* name);

 private:
  void* handle_ = nullptr;
  std::string error_;
};

}  // namespace engine
