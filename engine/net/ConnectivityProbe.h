#pragma once
// Is the device online? One plain HTTPS request to the probe address on a worker thread
// (certificate and host checks on, 10 s at most); any HTTP answer, whatever its status,
// counts as online. The main thread polls between frames and never waits for it.

#include <atomic>
#include <optional>
#include <string>
#include <thread>

#include "engine/net/GifUploadSettings.h"

namespace engine {

class ConnectivityProbe {
 public:
  explicit ConnectivityProbe(const GifUploadSettings& settings);
  ~ConnectivityProbe();  // cancels a request still running and joins
  ConnectivityProbe(const ConnectivityProbe&) = delete;
  ConnectivityProbe& operator=(const ConnectivityProbe&) = delete;

  // Sends the request; ignored while one runs. No address, or one that is not https://,
  // is offline at once (one log line) and sends nothing.
  void start();
  // None before start() and while the request runs; then true (answered) or false (no
  // answer), the same until the next start().
  std::optional<bool> poll();

 private:
  enum State { Idle, Running, Online, Offline };
  void run();

  std::string url_, caFile_;
  std::atomic<int> state_{Idle};
  std::atomic<bool> cancel_{false};
  std::thread worker_;
};

}  // namespace engine
