#pragma once
// libcurl, opened on the first web request rather than at start (it brings some thirty
// libraries of its own). Only its types and constants come from its header here; every
// call goes through the table. Any thread.

#include <curl/curl.h>

#include <atomic>
#include <string>

namespace engine {

// The functions the game calls, under their names without "curl_" (the header turns some
// of the full names into macros).
struct CurlApi {
  decltype(&curl_global_init) global_init;
  decltype(&curl_easy_init) easy_init;
  decltype(&curl_easy_setopt) easy_setopt;
  decltype(&curl_easy_perform) easy_perform;
  decltype(&curl_easy_getinfo) easy_getinfo;
  decltype(&curl_easy_cleanup) easy_cleanup;
  decltype(&curl_easy_strerror) easy_strerror;
  decltype(&curl_free) free;
  decltype(&curl_url) url;
  decltype(&curl_url_set) url_set;
  decltype(&curl_url_get) url_get;
  decltype(&curl_url_cleanup) url_cleanup;
  decltype(&curl_mime_init) mime_init;
  decltype(&curl_mime_addpart) mime_addpart;
  decltype(&curl_mime_name) mime_name;
  decltype(&curl_mime_data) mime_data;
  decltype(&curl_mime_filedata) mime_filedata;
  decltype(&curl_mime_type) mime_type;
  decltype(&curl_mime_free) mime_free;
  decltype(&curl_slist_append) slist_append;
  decltype(&curl_slist_free_all) slist_free_all;
};

// The table, with curl_global_init done; null when libcurl cannot be loaded (one warning
// line the first time; the reason in *error every time, for the request's own failure).
const CurlApi* loadCurl(std::string* error = nullptr);

// What every request of the game sets first: the address, https alone, the certificate and
// the host name checked, no redirects, and no signals (requests run on worker threads).
inline void setSafeRequest(const CurlApi& cx, CURL* curl, const char* url) {
  cx.easy_setopt(curl, CURLOPT_URL, url);
  cx.easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
  cx.easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  cx.easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  cx.easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  cx.easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
}

// A progress callback that cancels the transfer once *flag (a std::atomic<bool>) is set.
inline int cancelWhenSet(void* flag, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<std::atomic<bool>*>(flag)->load() ? 1 : 0;
}

}  // namespace engine
