#pragma once
// Where exported GIFs go and as whom. The values are build settings (CMake cache variables
// of the names below, empty unless the builder sets them) that the environment variables
// of the same names override when set and not empty. The key is a credential: it is sent
// to the host and nowhere else, never written to a log or an error text.

#include <string>

namespace engine {

struct GifUploadSettings {
  std::string uploadUrl;   // VANTORIX_GIF_UPLOAD_URL
  std::string apiKey;      // VANTORIX_GIF_API_KEY
  std::string user;        // VANTORIX_GIF_USER
  std::string sourcePage;  // VANTORIX_GIF_SOURCE_PAGE
  std::string shareBase;   // VANTORIX_GIF_SHARE_BASE: the shared address is this + the GIF's id
  std::string probeUrl;    // VANTORIX_PROBE_URL
  std::string caFile;      // VANTORIX_CA_FILE: one more trusted certificate (test servers)
  static GifUploadSettings fromEnvironment();
};

}  // namespace engine
