#include "engine/net/HttpsRequest.h"

#include <atomic>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>

namespace engine::net {

namespace {

// A certificate bundle is a few hundred kilobytes; anything far larger is not one.
constexpr std::streamsize kMaxBundleBytes = 8 << 20;

bool readSmallFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  if (!in && !in.eof()) return false;
  out = text.str();
  return static_cast<std::streamsize>(out.size()) <= kMaxBundleBytes;
}

}  // namespace

void initCurl() {
  static std::once_flag ready;
  std::call_once(ready, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string refusal(const std::string& url, std::string_view what) {
  if (url.empty()) return "no " + std::string(what) + " is set";
  CURLU* u = curl_url();
  if (!u) return "cannot read the " + std::string(what);
  std::string why;
  char* scheme = nullptr;
  if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK ||
      curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK || !scheme) {
    why = "the " + std::string(what) + " is not a web address";
  } else if (std::strcmp(scheme, "https") != 0) {
    // Only the scheme: the rest of the address may carry a key.
    why = "the " + std::string(what) + " uses " + scheme + ", not https";
  }
  curl_free(scheme);
  curl_url_cleanup(u);
  return why;
}

std::string prepare(CURL* curl, const std::string& url, const std::string& caFile) {
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // not on the main thread: no SIGALRM
  if (caFile.empty()) return {};

  // CURLOPT_CAINFO would replace the system's bundle; one bundle in memory of both keeps it.
  std::string extra, bundle;
  if (!readSmallFile(caFile, extra) || extra.find("-----BEGIN CERTIFICATE-----") == std::string::npos)
    return "the extra trusted certificate " + caFile + " cannot be read as a PEM certificate";
  char* builtIn = nullptr;
  if (curl_easy_getinfo(curl, CURLINFO_CAINFO, &builtIn) == CURLE_OK && builtIn && readSmallFile(builtIn, bundle))
    bundle += '\n';
  bundle += extra;
  curl_blob blob{bundle.data(), bundle.size(), CURL_BLOB_COPY};
  if (curl_easy_setopt(curl, CURLOPT_CAINFO_BLOB, &blob) != CURLE_OK)
    return "this libcurl cannot take an extra trusted certificate";
  return {};
}

int cancelWhenSet(void* flag, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<std::atomic<bool>*>(flag)->load() ? 1 : 0;
}

std::string transferError(CURLcode code, const char* errorBuffer) {
  std::string why = errorBuffer && errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
  for (char& c : why)
    if (c == '\n' || c == '\r') c = ' ';
  while (!why.empty() && why.back() == ' ') why.pop_back();
  return why;
}

}  // namespace engine::net
