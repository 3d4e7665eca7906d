/*
 * Fetches one Date header over HTTPS on a worker thread and turns it into UTC seconds. The
 * constructor has refusal() check the address first; a refused one gets its answer on the spot,
 * otherwise the thread runs fetch(), where libcurl hands header lines to onHeader() and
 * parseHttpDate() reads the one kept. Both ways end in finish(), which stores the answer under
 * mutex_ and raises ready_. The owner collects it with poll(), while cancel_ carries the
 * destructor's wish to stop into the transfer.
 */
#include "engine/clock/NetworkTime.h"

#include "engine/clock/LocalDate.h"

#include "engine/backends/Curl.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace engine {

namespace {

// Short, so that a dead network costs one log line soon and the thread ends well before
// anyone closes the game.
constexpr long kConnectTimeoutSeconds = 5;
constexpr long kTotalTimeoutSeconds = 10;

constexpr std::array<std::string_view, 7> kDays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Takes exactly `count` digits, so a sign, a blank or a short field gives none; "08" reads as 8.
std::optional<int> digits(std::string_view text, size_t at, size_t count) {
  if (at + count > text.size()) return std::nullopt;
  int v = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
    v = v * 10 + (text[i] - '0');
  }
  return v;
}

// The match is exact, case included, and the index starts at 0: "Sun" is 0 and "Jan" is 0.
template <size_t N>
std::optional<int> nameIndex(const std::array<std::string_view, N>& names, std::string_view text) {
  for (size_t i = 0; i < N; ++i)
    if (names[i] == text) return static_cast<int>(i);
  return std::nullopt;
}

// Only `text` is lowered, so `prefix` must be given in lower case. Header names may arrive in any
// case, "Date:" as well as "date:".
bool caseInsensitivePrefix(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return s;
}

// Why an address is refused, or empty when it is an https:// one.
std::string refusal(const std::string& url) {
  std::string offline;
  const CurlApi* api = loadCurl(&offline);
  if (!api) return offline;
  const CurlApi& cx = *api;
  CURLU* u = cx.url();
  if (!u) return "cannot read the time server address";
  std::string why;
  char* scheme = nullptr;
  if (cx.url_set(u, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK ||
      cx.url_get(u, CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK || !scheme) {
    why = "the time server address is not a web address; not asking it";
  } else if (std::strcmp(scheme, "https") != 0) {
    // Only the scheme: the rest of the address may carry a key.
    why = std::string("the time server address uses ") + scheme + ", not https; not asking it";
  }
  // libcurl allocated the scheme text, so it goes back through libcurl's own free, and only after
  // `why` has copied it.
  cx.free(scheme);
  cx.url_cleanup(u);
  return why;
}

struct Headers {
  std::optional<std::string> date;
};

// libcurl calls this once per header line, with text that is not null-terminated; hence the view
// with an explicit length. Returning anything but the full byte count would abort the transfer.
size_t onHeader(char* data, size_t size, size_t count, void* user) {
  const size_t n = size * count;
  std::string_view line(data, n);
  // Each answer of the exchange starts again (a 100 Continue before the real one).
  if (line.rfind("HTTP/", 0) == 0) static_cast<Headers*>(user)->date.reset();
  if (caseInsensitivePrefix(line, "date:")) static_cast<Headers*>(user)->date = std::string(trimmed(line.substr(5)));
  return n;
}

}  // namespace

std::optional<double> parseHttpDate(std::string_view t) {
  // "Sun, 06 Nov 1994 08:49:37 GMT": 29 characters, every one in its place.
  if (t.size() != 29 || t.substr(3, 2) != ", " || t[7] != ' ' || t[11] != ' ' || t[16] != ' ' || t[19] != ':' ||
      t[22] != ':' || t.substr(25) != " GMT")
    return std::nullopt;
  std::optional<int> weekday = nameIndex(kDays, t.substr(0, 3)), month = nameIndex(kMonths, t.substr(8, 3));
  std::optional<int> day = digits(t, 5, 2), year = digits(t, 12, 4);
  std::optional<int> hour = digits(t, 17, 2), minute = digits(t, 20, 2), second = digits(t, 23, 2);
  // Must come before the first dereference below.
  if (!weekday || !month || !day || !year || !hour || !minute || !second) return std::nullopt;
  // The month index runs from 0 to 11 while daysInMonth() and daysFromCivil() count from 1.
  const int monthDays = daysInMonth(*year, *month + 1);
  // Second 60 is a leap second; it reads as the next minute's first.
  if (*year < 1970 || *day < 1 || *day > monthDays || *hour > 23 || *minute > 59 || *second > 60) return std::nullopt;
  const long long days = daysFromCivil(*year, static_cast<unsigned>(*month + 1), static_cast<unsigned>(*day));
  // Day 0 gives 11 % 7 = 4, "Thu" in kDays. 1994-11-06 is day 9075, whose remainder 3 gives 14 % 7
  // = 0, "Sun". The year check above keeps the day count from being negative.
  if ((days % 7 + 11) % 7 != *weekday) return std::nullopt;  // 1970-01-01 was a Thursday
  return static_cast<double>(days * 86400 + *hour * 3600LL + *minute * 60LL + *second);
}

HttpsDateSource::HttpsDateSource(const std::string& url) {
  if (std::string why = refusal(url); !why.empty()) {
    finish({std::nullopt, why});
    return;
  }
  // The thread gets its own copy of the address, since the caller's string may be gone before
  // fetch() reads it.
  worker_ = std::thread([this, url] { fetch(url); });
}

// The flag is set before the join, so that a running transfer can end early. The join is needed
// because the thread uses this object's members, and destroying a joinable std::thread would
// terminate the program.
HttpsDateSource::~HttpsDateSource() {
  cancel_ = true;
  if (worker_.joinable()) worker_.join();
}

void HttpsDateSource::fetch(const std::string& url) {
  // refusal() has loaded libcurl.
  const CurlApi& cx = *loadCurl();
  CURL* curl = cx.easy_init();
  if (!curl) {
    finish({std::nullopt, "cannot start a request to the time server"});
    return;
  }
  Headers headers;
  char error[CURL_ERROR_SIZE] = {};
  setSafeRequest(cx, curl, url.c_str());
  cx.easy_setopt(curl, CURLOPT_NOBODY, 1L);  // the headers are all it needs
  cx.easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
  cx.easy_setopt(curl, CURLOPT_TIMEOUT, kTotalTimeoutSeconds);
  cx.easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeader);
  cx.easy_setopt(curl, CURLOPT_HEADERDATA, &headers);
  // libcurl leaves the progress callback uncalled by default; without this line cancel_ would
  // never reach a running transfer.
  cx.easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  cx.easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, cancelWhenSet);
  cx.easy_setopt(curl, CURLOPT_XFERINFODATA, &cancel_);
  cx.easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
  const CURLcode code = cx.easy_perform(curl);
  cx.easy_cleanup(curl);

  if (code != CURLE_OK) {
    // libcurl may leave the buffer empty, and then the general text for the code stands in.
    std::string why = error[0] ? error : cx.easy_strerror(code);
    finish({std::nullopt, "the time server did not answer: " + why});
  } else if (!headers.date) {
    finish({std::nullopt, "the time server's answer has no Date header"});
  } else if (std::optional<double> utc = parseHttpDate(*headers.date)) {
    finish({utc, {}});
  } else {
    // The header is the server's text and ends up in a log line, so it is cut to 64 characters and
    // unprintable bytes become '?'.
    std::string shown = headers.date->substr(0, 64);
    for (char& c : shown)
      if (!std::isprint(static_cast<unsigned char>(c))) c = '?';
    finish({std::nullopt, "the time server's Date header does not read as a date: \"" + shown + "\""});
  }
}

void HttpsDateSource::finish(TimeAnswer answer) {
  std::lock_guard lock(mutex_);
  answer_ = std::move(answer);
  // poll() measures from this moment on the steady clock, which setting the device's time does not
  // move.
  answeredAt_ = std::chrono::steady_clock::now();
  ready_ = true;
}

std::optional<TimeAnswer> HttpsDateSource::poll() {
  // Tested without the lock, so frames that find no answer never touch the mutex.
  if (!ready_.load()) return std::nullopt;
  std::lock_guard lock(mutex_);
  ready_ = false;
  std::optional<TimeAnswer> out = std::move(answer_);
  // A moved-from optional still holds a value, so it has to be emptied explicitly.
  answer_.reset();
  // The server's time has gone on since it answered.
  if (out && out->utc)
    *out->utc += std::chrono::duration<double>(std::chrono::steady_clock::now() - answeredAt_).count();
  return out;
}

}  // namespace engine
