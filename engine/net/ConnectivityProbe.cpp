/*
 * Sends one request on a worker thread and publishes the outcome through the atomic state_, which
 * is all that poll() reads. The worker stores Online or Offline as its last step, after the curl
 * handle is released. The destructor raises cancel_, which the transfer's progress callback is
 * given, and then joins.
 */
#include "engine/net/ConnectivityProbe.h"

#include "engine/core/Log.h"
#include "engine/net/HttpsRequest.h"

namespace engine {

namespace {

constexpr long kProbeLimitMs = 10000;

// The first bytes of the body are proof enough; the rest is not read.
size_t stopAtBody(char*, size_t, size_t, void*) { return 0; }

}  // namespace

ConnectivityProbe::ConnectivityProbe(const GifUploadSettings& settings)
    : url_(settings.probeUrl), caFile_(settings.caFile) {}

ConnectivityProbe::~ConnectivityProbe() {
  cancel_ = true;
  if (worker_.joinable()) worker_.join();
}

void ConnectivityProbe::start() {
  if (state_ == Running) return;
  // A finished thread stays joinable until it is joined, and assigning over a joinable std::thread
  // terminates the program.
  if (worker_.joinable()) worker_.join();
  if (std::string why = net::refusal(url_, "connectivity probe address"); !why.empty()) {
    logWarn(why + "; taking the device as offline");
    state_ = Offline;
    return;
  }
  // Set before the thread exists; set afterwards, it could overwrite the result of a quick run and
  // leave poll() without an answer.
  state_ = Running;
  worker_ = std::thread([this] { run(); });
}

std::optional<bool> ConnectivityProbe::poll() {
  switch (state_.load()) {
    case Online: return true;
    case Offline: return false;
    default: return std::nullopt;
  }
}

void ConnectivityProbe::run() {
  // refusal() has loaded libcurl.
  const CurlApi& cx = net::curlLib();
  CURL* curl = cx.easy_init();
  if (!curl) {
    logWarn("cannot start the connectivity probe");
    state_ = Offline;
    return;
  }
  char error[CURL_ERROR_SIZE] = {};
  bool answered = false;
  if (std::string why = net::prepare(curl, url_, caFile_); !why.empty()) {
    logWarn(why);
  } else {
    cx.easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, kProbeLimitMs);
    cx.easy_setopt(curl, CURLOPT_TIMEOUT_MS, kProbeLimitMs);
    cx.easy_setopt(curl, CURLOPT_WRITEFUNCTION, stopAtBody);
    // libcurl calls the progress callback only while this option is 0, so cancelling depends on
    // it.
    cx.easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    cx.easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, cancelWhenSet);
    cx.easy_setopt(curl, CURLOPT_XFERINFODATA, &cancel_);
    cx.easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    const CURLcode code = cx.easy_perform(curl);
    long status = 0;
    cx.easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    // Any status line is an answer; stopping at the body ends the transfer with an error.
    answered = status > 0;
    // A cancelled request has no answer either, but that says nothing about the network, so it is
    // not logged.
    if (!answered && !cancel_) logInfo("the connectivity probe had no answer: " + net::transferError(code, error));
  }
  cx.easy_cleanup(curl);
  state_ = answered ? Online : Offline;
}

}  // namespace engine
