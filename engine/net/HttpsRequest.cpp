/*
 * Vets an address, readies a curl handle and words a failed transfer: the steps an HTTPS request
 * shares. refusal() loads libcurl and has to come first, since prepare() and transferError() reach
 * it through curlLib(), which asserts that loading worked. refusal() and prepare() answer with a
 * string: empty means go on, anything else is the reason to stop.
 */
#include "engine/net/HttpsRequest.h"

#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/core/Assert.h"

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

const CurlApi* initCurl(std::string* error) { return loadCurl(error); }

const CurlApi& curlLib() {
  const CurlApi* api = loadCurl();
  VX_ASSERT(api, "libcurl is loaded before any request");
  return *api;
}

std::string refusal(const std::string& url, std::string_view what) {
  if (url.empty()) return "no " + std::string(what) + " is set";
  std::string offline;
  const CurlApi* api = initCurl(&offline);
  if (!api) return offline;
  const CurlApi& cx = *api;
  CURLU* u = cx.url();
  if (!u) return "cannot read the " + std::string(what);
  std::string why;
  char* scheme = nullptr;
  // With no flags set the parser guesses no scheme, so an address without one fails here, while an
  // http address parses and is turned down by the comparison below.
  if (cx.url_set(u, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK ||
      cx.url_get(u, CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK || !scheme) {
    why = "the " + std::string(what) + " is not a web address";
  } else if (std::strcmp(scheme, "https") != 0) {
    // Only the scheme: the rest of the address may carry a key.
    why = "the " + std::string(what) + " uses " + scheme + ", not https";
  }
  // Every outcome of the parse comes through here to release both. The reason quotes scheme, so it
  // has to be built before this.
  cx.free(scheme);
  cx.url_cleanup(u);
  return why;
}

std::string prepare(CURL* curl, const std::string& url, const std::string& caFile) {
  const CurlApi& cx = curlLib();
  setSafeRequest(cx, curl, url.c_str());
  if (caFile.empty()) return {};

  // CURLOPT_CAINFO would replace the system's bundle; one bundle in memory of both keeps it.
  std::string extra, bundle;
  if (!readSmallFile(caFile, extra) || extra.find("-----BEGIN CERTIFICATE-----") == std::string::npos)
    return "the extra trusted certificate " + caFile + " cannot be read as a PEM certificate";
  char* builtIn = nullptr;
  // The line break keeps the last END line of one bundle from running into the BEGIN line of the
  // next.
  if (cx.easy_getinfo(curl, CURLINFO_CAINFO, &builtIn) == CURLE_OK && builtIn && readSmallFile(builtIn, bundle))
    bundle += '\n';
  bundle += extra;
  // The bundle is a local and gone when the transfer runs, so libcurl is told to take its own
  // copy.
  curl_blob blob{bundle.data(), bundle.size(), CURL_BLOB_COPY};
  if (cx.easy_setopt(curl, CURLOPT_CAINFO_BLOB, &blob) != CURLE_OK)
    return "this libcurl cannot take an extra trusted certificate";
  return {};
}

std::string transferError(CURLcode code, const char* errorBuffer) {
  const CurlApi& cx = curlLib();
  // The buffer may be null or empty; libcurl's general text for the code then stands in.
  std::string why = errorBuffer && errorBuffer[0] ? errorBuffer : cx.easy_strerror(code);
  // Line breaks turn into spaces first, so the trim below also removes a trailing one.
  for (char& c : why)
    if (c == '\n' || c == '\r') c = ' ';
  while (!why.empty() && why.back() == ' ') why.pop_back();
  return why;
}

}  // namespace engine::net
