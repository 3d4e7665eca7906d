// The browser page has no libcurl: every request of the game (the time server, the
// connectivity probe, the GIF upload) fails as one made offline, said once, before any
// worker thread would start.

#include "engine/backends/Curl.h"

#include "engine/core/Log.h"

namespace engine {

const CurlApi* loadCurl(std::string* error) {
  static const bool said = [] {
    logWarn("net: the browser page makes no web requests; they fail as offline");
    return true;
  }();
  (void)said;
  if (error) *error = "the browser page makes no web requests";
  return nullptr;
}

}  // namespace engine
