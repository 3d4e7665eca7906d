/*
 * Resolves desktop backend entries by name through one function, vx_sdl_entry, which is either
 * linked in or taken from a shared library. find() obtains it on first use and keeps the outcome,
 * success or failure; sdlBackendEntry() then asks it for the entry wanted.
 */
#include "engine/backends/SdlBackend.h"

#include <atomic>

#ifdef VX_STATIC_BACKENDS
extern "C" void* vx_sdl_entry(const char* name);
#else
#include <unistd.h>

#include "engine/backends/SharedLibrary.h"
#endif

namespace engine {

namespace {

using Lookup = void* (*)(const char*);

struct Found {
  Lookup lookup = nullptr;
  std::string error;
};

// Kept outside find() so that sdlBackendOpen() can look without causing the load, and atomic so
// that it may do so from another thread.
std::atomic<bool> opened{false};

#ifdef VX_STATIC_BACKENDS

const Found& find() {
  static const Found found{&vx_sdl_entry, {}};
  opened = true;
  return found;
}

#else

// Beside the program (the build's app folder), in lib/vantorix beside the installed
// program's bin, then the build's own folder for tests and tools that run from elsewhere
// in the build tree.
std::string moduleFile() {
  const std::string name = "libvantorix-sdl.so";
  const std::string folder = programFolder();
  std::string beside = folder.empty() ? name : folder + "/" + name;
  if (access(beside.c_str(), F_OK) == 0) return beside;
  if (!folder.empty()) {
    std::string installed = folder + "/../lib/vantorix/" + name;
    if (access(installed.c_str(), F_OK) == 0) return installed;
  }
  const std::string built = std::string(VX_BACKEND_DIR) + "/" + name;
  // When the file is in none of the places, the path beside the program is returned, and the load
  // error then names it.
  return access(built.c_str(), F_OK) == 0 ? built : beside;
}

const Found& find() {
  static const Found found = [] {
    const std::string file = moduleFile();
    // Static because lookup, and the entries it returns, point into the module after this
    // initialiser ends.
    static SharedLibrary lib(file);
    Found f;
    f.lookup = reinterpret_cast<Lookup>(lib.symbol("vx_sdl_entry"));
    if (!f.lookup) f.error = "cannot load the desktop backend " + file + ": " + lib.error();
    opened = f.lookup != nullptr;
    return f;
  }();
  return found;
}

#endif

}  // namespace

void* sdlBackendEntry(const char* name, std::string* error) {
  const Found& f = find();
  void* entry = f.lookup ? f.lookup(name) : nullptr;
  // Tells an entry missing from an open module apart from a module that did not open, whose stored
  // reason is repeated on each call.
  if (!entry && error) *error = f.lookup ? std::string("the desktop backend has no ") + name : f.error;
  return entry;
}

bool sdlBackendOpen() { return opened; }

}  // namespace engine
