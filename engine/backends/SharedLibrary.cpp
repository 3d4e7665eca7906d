#include "engine/backends/SharedLibrary.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>

namespace engine {

namespace {

std::string lastError() {
  const char* why = dlerror();
  return why ? why : "unknown error";
}

}  // namespace

std::string programFolder() {
  std::string path;
#if defined(__linux__)
  char buffer[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n > 0) path.assign(buffer, static_cast<size_t>(n));
#endif
  if (path.empty()) {
    // Elsewhere the object holding this function is the program itself (static link).
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&programFolder), &info) && info.dli_fname) path = info.dli_fname;
  }
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

SharedLibrary::SharedLibrary(const std::string& file) {
  // Everything resolved now: a library missing a symbol fails here, not in the middle of play.
  handle_ = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    error_ = lastError();
    // The loader names the file first; the caller's line already does.
    if (error_.rfind(file + ": ", 0) == 0) error_.erase(0, file.size() + 2);
  }
}

SharedLibrary::~SharedLibrary() {
  // Kept mapped: objects and threads made by the library may outlive this handle.
}

void* SharedLibrary::symbol(const char* name) {
  if (!handle_) return nullptr;
  dlerror();
  void* address = dlsym(handle_, name);
  if (!address) error_ = lastError();
  return address;
}

}  // namespace engine
