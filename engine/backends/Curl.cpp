/*
 * Fills the table of libcurl functions, from linked addresses when VX_STATIC_BACKENDS is defined
 * and otherwise by looking up each name in a library opened at run time. open() yields a table or
 * an error; loadCurl() runs it once, initialises libcurl and gives later callers the same result.
 */
#include "engine/backends/Curl.h"

#include "engine/core/Log.h"

#ifndef VX_STATIC_BACKENDS
#include "engine/backends/SharedLibrary.h"
#endif

namespace engine {

namespace {

struct Loaded {
  CurlApi api{};
  bool ok = false;
  std::string error;
};

#ifdef VX_STATIC_BACKENDS

Loaded open() {
  Loaded l;
  // Positional, so the order must match the members of CurlApi. mime_name, mime_filedata and
  // mime_type share one type, and swapping them would still compile.
  l.api = {&curl_global_init,   &curl_easy_init,     &curl_easy_setopt, &curl_easy_perform, &curl_easy_getinfo,
           &curl_easy_cleanup,  &curl_easy_strerror, &curl_free,        &curl_url,          &curl_url_set,
           &curl_url_get,       &curl_url_cleanup,   &curl_mime_init,   &curl_mime_addpart, &curl_mime_name,
           &curl_mime_data,     &curl_mime_filedata, &curl_mime_type,   &curl_mime_free,    &curl_slist_append,
           &curl_slist_free_all};
  l.ok = true;
  return l;
}

#else

// F is deduced from the slot, so the symbol is cast to the type that member declares.
template <typename F>
bool find(SharedLibrary& lib, F& slot, const char* name) {
  slot = reinterpret_cast<F>(lib.symbol(name));
  return slot != nullptr;
}

Loaded open() {
  Loaded l;
  // Static so that it outlives this call: the pointers in the table lead into the library.
  static SharedLibrary lib(VX_CURL_LIBRARY);
  CurlApi& a = l.api;
  // Stops at the first missing symbol and may leave the table partly filled, which is why
  // loadCurl() hands it out only when ok is set.
  l.ok = lib.loaded() && find(lib, a.global_init, "curl_global_init") && find(lib, a.easy_init, "curl_easy_init") &&
         find(lib, a.easy_setopt, "curl_easy_setopt") && find(lib, a.easy_perform, "curl_easy_perform") &&
         find(lib, a.easy_getinfo, "curl_easy_getinfo") && find(lib, a.easy_cleanup, "curl_easy_cleanup") &&
         find(lib, a.easy_strerror, "curl_easy_strerror") && find(lib, a.free, "curl_free") &&
         find(lib, a.url, "curl_url") && find(lib, a.url_set, "curl_url_set") && find(lib, a.url_get, "curl_url_get") &&
         find(lib, a.url_cleanup, "curl_url_cleanup") && find(lib, a.mime_init, "curl_mime_init") &&
         find(lib, a.mime_addpart, "curl_mime_addpart") && find(lib, a.mime_name, "curl_mime_name") &&
         find(lib, a.mime_data, "curl_mime_data") && find(lib, a.mime_filedata, "curl_mime_filedata") &&
         find(lib, a.mime_type, "curl_mime_type") && find(lib, a.mime_free, "curl_mime_free") &&
         find(lib, a.slist_append, "curl_slist_append") && find(lib, a.slist_free_all, "curl_slist_free_all");
  if (!l.ok) l.error = std::string("cannot load ") + VX_CURL_LIBRARY + ": " + lib.error();
  return l;
}

#endif

}  // namespace

const CurlApi* loadCurl(std::string* error) {
  // Once for the process, whichever thread asks first.
  static const Loaded loaded = [] {
    Loaded l = open();
    if (l.ok) {
      // Has to precede other libcurl calls; inside the static's initialiser it finishes before any
      // thread can get the table.
      l.api.global_init(CURL_GLOBAL_DEFAULT);
    } else {
      logWarn("net: " + l.error + "; requests fail as offline");
    }
    return l;
  }();
  // A failure is remembered, not retried: later calls copy the stored reason and return null.
  if (!loaded.ok && error) *error = loaded.error;
  return loaded.ok ? &loaded.api : nullptr;
}

}  // namespace engine
