#pragma once
// A second opinion on the time from the network: the Date header of an HTTPS answer. The
// cheat-resistant clock polls a TimeSource between frames and corrects itself with what it
// gets; game logic never waits for it. HttpsDateSource asks one address once, on a worker
// thread, with libcurl (certificate and host checks on, short timeouts); tests hand the
// clock a source of their own and never reach the network.

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace engine {

struct TimeAnswer {
  std::optional<double> utc;  // the source's time as of the poll, seconds since the epoch
  std::string problem;        // why there is none (offline, refused, unreadable header)
};

class TimeSource {
 public:
  virtual ~TimeSource() = default;
  // The answer once it is there, then none again; never blocks.
  virtual std::optional<TimeAnswer> poll() = 0;
};

// An HTTP date in the IMF-fixdate form ("Sun, 06 Nov 1994 08:49:37 GMT") as UTC seconds;
// none for the obsolete forms and anything else, also a weekday that does not fit.
std::optional<double> parseHttpDate(std::string_view text);

class HttpsDateSource final : public TimeSource {
 public:
  // Starts the request at once. An address that is not https:// is refused: its answer is
  // ready at once and says so, and nothing is sent.
  explicit HttpsDateSource(const std::string& url);
  // Cancels a request still running and waits for its thread (a moment, not a timeout).
  ~HttpsDateSource() override;
  HttpsDateSource(const HttpsDateSource&) = delete;
  HttpsDateSource& operator=(const HttpsDateSource&) = delete;

  std::optional<TimeAnswer> poll() override;
  // False when the address was refused and no request was made.
  bool requested() const { return worker_.joinable(); }

 private:
  void fetch(const std::string& url);
  void finish(TimeAnswer answer);

  std::mutex mutex_;
  std::optional<TimeAnswer> answer_;
  std::chrono::steady_clock::time_point answeredAt_;
  std::atomic<bool> ready_{false};
  std::atomic<bool> cancel_{false};
  std::thread worker_;
};

}  // namespace engine
