#pragma once
// Inside the net layer: what every request of it shares. Only https:// is spoken, with
// the certificate and the host name checked, no redirects and no signals (the requests
// run on worker threads).

#include "engine/backends/Curl.h"

#include <string>
#include <string_view>

namespace engine::net {

// libcurl, loaded by the first call (any thread); null when it cannot be, the reason in
// *error: the request then fails as one made offline.
const CurlApi* initCurl(std::string* error = nullptr);
// The same after a successful initCurl.
const CurlApi& curlLib();

// Why `url` is refused (libcurl that cannot be loaded among the reasons), or empty when it
// is an https:// address. `what` names it in the
// reason ("GIF upload address"); only its scheme is quoted, never the address itself.
std::string refusal(const std::string& url, std::string_view what);

// Sets the address and the safe options on a fresh handle. `caFile` (may be empty) is one
// more trusted certificate beside the system's. Empty, or why the handle cannot be used.
std::string prepare(CURL* curl, const std::string& url, const std::string& caFile);

// The error of a transfer that did not complete, as one line.
std::string transferError(CURLcode code, const char* errorBuffer);

}  // namespace engine::net
