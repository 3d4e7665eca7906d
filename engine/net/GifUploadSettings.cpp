/*
 * Fills the settings from environment variables, each backed by a value compiled in. A macro the
 * build leaves undefined becomes an empty string, so the code compiles without any of them.
 */
#include "engine/net/GifUploadSettings.h"

#include <cstdlib>

// The build's values come in as compile definitions of this layer only.
#ifndef VX_GIF_UPLOAD_URL
#define VX_GIF_UPLOAD_URL ""
#endif
#ifndef VX_GIF_API_KEY
#define VX_GIF_API_KEY ""
#endif
#ifndef VX_GIF_USER
#define VX_GIF_USER ""
#endif
#ifndef VX_GIF_SOURCE_PAGE
#define VX_GIF_SOURCE_PAGE ""
#endif
#ifndef VX_GIF_SHARE_BASE
#define VX_GIF_SHARE_BASE ""
#endif
#ifndef VX_PROBE_URL
#define VX_PROBE_URL ""
#endif
#ifndef VX_CA_FILE
#define VX_CA_FILE ""
#endif

namespace engine {

namespace {

// getenv gives null for an unset variable. One that is set but empty is treated the same way, so
// it cannot blank out a compiled value.
std::string setting(const char* name, const char* built) {
  if (const char* v = std::getenv(name); v && *v) return v;
  return built;
}

}  // namespace

GifUploadSettings GifUploadSettings::fromEnvironment() {
  GifUploadSettings s;
  s.uploadUrl = setting("VANTORIX_GIF_UPLOAD_URL", VX_GIF_UPLOAD_URL);
  s.apiKey = setting("VANTORIX_GIF_API_KEY", VX_GIF_API_KEY);
  s.user = setting("VANTORIX_GIF_USER", VX_GIF_USER);
  s.sourcePage = setting("VANTORIX_GIF_SOURCE_PAGE", VX_GIF_SOURCE_PAGE);
  s.shareBase = setting("VANTORIX_GIF_SHARE_BASE", VX_GIF_SHARE_BASE);
  s.probeUrl = setting("VANTORIX_PROBE_URL", VX_PROBE_URL);
  s.caFile = setting("VANTORIX_CA_FILE", VX_CA_FILE);
  return s;
}

}  // namespace engine
