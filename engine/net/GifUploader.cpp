/*
 * start() checks the settings and the file on the caller's thread, then gives the upload to a
 * worker, which sends a form with libcurl and checks the JSON reply. The threads meet in the event
 * queue under mutex_ and in the atomics busy_ and cancel_. Progress is pushed from inside the
 * transfer, while run() returns the closing event so that the worker can clear busy_ before
 * pushing it. Failure texts pass through withoutSecrets() before they are queued.
 */
#include "engine/net/GifUploader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>

#include "engine/core/Log.h"
#include "engine/net/HttpsRequest.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// The host's answer is a short JSON object; a longer one is not the answer we wait for.
constexpr size_t kMaxAnswerBytes = size_t{64} * 1024;
// Ids are short names; the limit keeps a hostile answer from making a huge address.
constexpr size_t kMaxIdLength = 128;
// Progress events step by at least 1 %: a bar cannot show finer, and a frame need not read
// hundreds of them.
constexpr float kProgressStep = 0.01f;

// What the libcurl callbacks reach through their user pointer. It lives on run()'s stack and
// serves both attempts, so run() resets answer and lastFraction before each.
struct Transfer {
  std::string answer;
  bool answerTooLong = false;
  std::atomic<bool>* cancel = nullptr;
  std::function<void(float)> progress;
  float lastFraction = -1;
};

// The body may come in several blocks, so the limit applies to the running total. Taking fewer
// bytes than offered makes libcurl stop with a write error; the flag lets run() name the real
// cause.
size_t keepAnswer(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  if (t->answer.size() + n > kMaxAnswerBytes) {
    t->answerTooLong = true;
    return 0;
  }
  t->answer.append(data, n);
  return n;
}

// Runs on the worker inside easy_perform. A non-zero return aborts the transfer, which is how the
// destructor stops an upload. The total is 0 while there is nothing to measure against, hence the
// test before dividing.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t upTotal, curl_off_t upNow) {
  auto* t = static_cast<Transfer*>(user);
  if (t->cancel->load()) return 1;
  if (upTotal > 0) {
    const float f = std::clamp(static_cast<float>(upNow) / static_cast<float>(upTotal), 0.0f, 1.0f);
    // After 0.5, a report of 0.505 is dropped and one of 0.512 goes out. The second test lets the
    // end through when less than a step is left, as from 0.995 to 1.
    if (f >= t->lastFraction + kProgressStep || (f == 1 && t->lastFraction < 1)) {
      t->lastFraction = f;
      t->progress(f);
    }
  }
  return 0;
}

// Errors that a second try can mend: the connection failed or broke before any answer.
bool worthRetrying(CURLcode code) {
  // Timeouts are not listed, nor is the write error that an overlong answer causes, so neither
  // gets a second try.
  switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM: return true;
    default: return false;
  }
}

std::string seconds(std::chrono::milliseconds span) {
  char text[32];
  // %g drops trailing zeros: 60000 ms reads "60" and 1500 ms reads "1.5".
  std::snprintf(text, sizeof text, "%g", static_cast<double>(span.count()) / 1000);
  return text;
}

bool plainName(const std::string& id) {
  if (id.empty() || id.size() > kMaxIdLength) return false;
  // The ranges are spelled out because isalnum depends on the locale and could let other
  // characters through.
  return std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
  });
}

// The GIF's id from the host's answer, or why there is none.
std::string readAnswer(const std::string& answer, std::string& id) {
  // The last argument turns exceptions off: bad JSON comes back as a discarded value. An exception
  // leaving the worker thread would end the program.
  const nlohmann::json doc = nlohmann::json::parse(answer, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return "the GIF host's answer is not a JSON object";
  const auto meta = doc.find("meta");
  // Presence and type are tested before each read, because get() throws on a wrong type and a
  // const lookup must not be made for a missing key.
  if (meta == doc.end() || !meta->is_object() || !meta->contains("status") || !(*meta)["status"].is_number_integer())
    return "the GIF host's answer has no meta.status";
  if (const auto status = (*meta)["status"].get<long long>(); status != 200)
    return "the GIF host's answer has meta.status " + std::to_string(status) + ", not 200";
  const auto data = doc.find("data");
  if (data == doc.end() || !data->is_object() || !data->contains("id") || !(*data)["id"].is_string() ||
      (*data)["id"].get_ref<const std::string&>().empty())
    return "the GIF host's answer has no GIF id";
  const std::string& text = (*data)["id"].get_ref<const std::string&>();
  // The id ends up in an address the desktop opens: no '/', '@', '?' or the like.
  if (!plainName(text)) return "the GIF host's answer has an id that is not a plain name";
  id = text;
  return {};
}

}  // namespace

GifUploader::GifUploader(GifUploadSettings settings) : settings_(std::move(settings)) {}

GifUploader::~GifUploader() {
  // Raised before the join, which could otherwise last until the upload's time limit.
  cancel_ = true;
  if (worker_.joinable()) worker_.join();
}

// The worker reads these limits without a lock, so set them before start().
void GifUploader::setTimeLimits(std::chrono::milliseconds connect, std::chrono::milliseconds whole) {
  connectLimit_ = connect;
  wholeLimit_ = whole;
}

bool GifUploader::busy() const { return busy_.load(); }

std::vector<GifUploader::Event> GifUploader::poll() {
  std::lock_guard lock(mutex_);
  std::vector<Event> out;
  // Swapping empties the queue and keeps the lock only for a moment, so the worker is hardly held
  // up.
  out.swap(events_);
  return out;
}

void GifUploader::push(Event event) {
  std::lock_guard lock(mutex_);
  events_.push_back(std::move(event));
}

std::string GifUploader::withoutSecrets(std::string text) const {
  // No error we write holds the key; this keeps it so whatever a library says.
  const std::string& key = settings_.apiKey;
  // An empty key would match at every position. The search resumes after the three asterisks just
  // written, so even a key containing asterisks cannot keep the loop going for ever.
  if (!key.empty())
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 3))
      text.replace(at, key.size(), "***");
  return text;
}

// The first problem found is the one reported. The source page and the extra certificate file are
// not checked here, so leaving them empty does not stop an upload.
std::string GifUploader::refusalToStart(const fs::path& file) const {
  if (settings_.apiKey.empty()) return "no API key for the GIF host is set";
  if (settings_.user.empty()) return "no user name for the GIF host is set";
  if (std::string why = net::refusal(settings_.uploadUrl, "GIF upload address"); !why.empty()) return why;
  if (std::string why = net::refusal(settings_.shareBase, "share address for uploaded GIFs"); !why.empty()) return why;
  std::error_code ec;
  // The file is opened as well, since one that exists may still be unreadable. The error_code form
  // reports trouble without throwing.
  if (!fs::is_regular_file(file, ec) || !std::ifstream(file, std::ios::binary))
    return "cannot read the GIF file " + file.string();
  return {};
}

bool GifUploader::start(const fs::path& file, const std::string& tags) {
  if (busy_) return false;
  // busy_ may already be false while the old worker is still pushing its last event. Joining waits
  // for that, so the event comes before any of the new upload's, and worker_ can then be assigned.
  if (worker_.joinable()) worker_.join();
  if (std::string why = refusalToStart(file); !why.empty()) {
    push({Event::Kind::Failed, 0, {}, "GIF upload not started: " + withoutSecrets(why)});
    return true;
  }
  busy_ = true;
  // The path and tags are captured by copy, because the caller's may be gone while the worker
  // still needs them.
  worker_ = std::thread([this, file, tags] {
    std::optional<Event> last = run(file, tags);
    // Not busy before the last event is out, so that a caller who has seen it may start
    // the next upload.
    busy_ = false;
    if (last) push(std::move(*last));
  });
  return true;
}

std::optional<GifUploader::Event> GifUploader::run(const fs::path& file, const std::string& tags) {
  auto fail = [this](const std::string& why) { return Event{Event::Kind::Failed, 0, {}, withoutSecrets(why)}; };
  // refusalToStart() has loaded libcurl.
  const CurlApi& cx = net::curlLib();
  CURL* curl = cx.easy_init();
  if (!curl) return fail("cannot start a request to the GIF host");
  if (std::string why = net::prepare(curl, settings_.uploadUrl, settings_.caFile); !why.empty()) {
    cx.easy_cleanup(curl);
    return fail(why);
  }

  curl_mime* form = cx.mime_init(curl);
  auto field = [form, &cx](const char* name, const std::string& value) {
    curl_mimepart* part = cx.mime_addpart(form);
    cx.mime_name(part, name);
    // mime_data copies the value, and the explicit size keeps it from being cut at a zero byte.
    cx.mime_data(part, value.c_str(), value.size());
  };
  field("api_key", settings_.apiKey);
  field("username", settings_.user);
  curl_mimepart* gif = cx.mime_addpart(form);
  cx.mime_name(gif, "file");
  // Only the path is given here; libcurl reads the file while sending, so it must stay in place
  // until the upload ends.
  cx.mime_filedata(gif, file.c_str());
  cx.mime_type(gif, "image/gif");
  field("tags", tags);
  field("source_post_url", settings_.sourcePage);

  Transfer t;
  t.cancel = &cancel_;
  t.progress = [this](float f) { push({Event::Kind::Progress, f, {}, {}}); };
  char error[CURL_ERROR_SIZE] = {};
  // No "Expect: 100-continue": hosts that do not answer it would cost a second's wait.
  curl_slist* headers = cx.slist_append(nullptr, "Expect:");
  cx.easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  cx.easy_setopt(curl, CURLOPT_MIMEPOST, form);
  cx.easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectLimit_.count()));
  cx.easy_setopt(curl, CURLOPT_WRITEFUNCTION, keepAnswer);
  cx.easy_setopt(curl, CURLOPT_WRITEDATA, &t);
  cx.easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  cx.easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
  cx.easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
  cx.easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
  logInfo("uploading the GIF " + file.filename().string());

  // The 60 s are for the whole upload: a retry gets what is left of them.
  const auto deadline = std::chrono::steady_clock::now() + wholeLimit_;
  CURLcode code = CURLE_OK;
  for (int attempt = 1;; ++attempt) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // At least 1 ms, because libcurl takes 0 as no limit at all. If the first attempt breaks off
    // after 20 s of 60, the second gets 40000 ms.
    cx.easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max<long long>(left.count(), 1)));
    // Part of a first answer left in front of the second would spoil the JSON. Progress starts
    // over as well, so a caller can see the fraction fall back on a retry.
    t.answer.clear();
    t.lastFraction = -1;
    error[0] = '\0';
    code = cx.easy_perform(curl);
    if (code == CURLE_OK || cancel_ || attempt == 2 || !worthRetrying(code) ||
        std::chrono::steady_clock::now() >= deadline)
      break;
    logWarn(withoutSecrets("the GIF upload broke off (" + net::transferError(code, error) + "); trying once more"));
  }
  long status = 0;
  // Both values are read from the handle, so this has to come before easy_cleanup.
  cx.easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_off_t secured = 0;  // the TLS handshake is part of connecting
  cx.easy_getinfo(curl, CURLINFO_APPCONNECT_TIME_T, &secured);
  // The handshake time stays 0 until TLS is up, which tells a timeout while connecting from one
  // during the upload.
  const bool connected = secured > 0;
  // The handle only points to the form and the headers, so they are kept until the last attempt is
  // over.
  cx.mime_free(form);
  cx.slist_free_all(headers);
  cx.easy_cleanup(curl);
  // Tested before the result code, since an aborted transfer also returns an error and would be
  // reported as a failure.
  if (cancel_) return std::nullopt;

  if (code == CURLE_OPERATION_TIMEDOUT)
    return fail(connected ? "the GIF upload took longer than " + seconds(wholeLimit_) + " s"
                          : "the GIF host did not take the connection within " + seconds(connectLimit_) + " s");
  // Goes before the general error test, which would otherwise describe the write error as an
  // unreachable host.
  if (t.answerTooLong) return fail("the GIF host's answer is too long");
  if (code != CURLE_OK) return fail("the GIF host could not be reached: " + net::transferError(code, error));
  // CURLE_OK means only that the transfer finished; the host may still have answered with an error
  // status.
  if (status != 200) return fail("the GIF host answered HTTP " + std::to_string(status));
  std::string id;
  if (std::string why = readAnswer(t.answer, id); !why.empty()) return fail(why);
  // The two parts are joined with nothing between them, so shareBase must bring its own separator.
  return Event{Event::Kind::Completed, 1, settings_.shareBase + id, {}};
}

}  // namespace engine
