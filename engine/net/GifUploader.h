#pragma once
// Uploads one GIF file to the GIF host and makes the address to share it by. A multipart
// POST over HTTPS (fields api_key, username, file, tags, source_post_url) on a worker
// thread, certificate and host checks on; connecting may take 10 s and the whole upload
// 60 s, one retry included, which is made only on a network error (never on an HTTP
// answer). It succeeded only on HTTP 200 with a JSON body whose meta.status is 200 and
// whose data.id is a non-empty plain name (letters, digits, '-', '_'); the address is then
// shareBase + id. A missing key, user, upload or share address fails at once with a clear
// error and sends nothing. Errors are one line each and never hold the key.

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/GifUploadSettings.h"

namespace engine {

class GifUploader {
 public:
  struct Event {
    enum class Kind { Progress, Completed, Failed } kind;
    float fraction = 0;  // Progress: 0 to 1 of the bytes sent
    std::string url, error;
  };

  explicit GifUploader(GifUploadSettings settings);
  ~GifUploader();  // cancels and joins
  GifUploader(const GifUploader&) = delete;
  GifUploader& operator=(const GifUploader&) = delete;

  // False (and nothing started) while one is running: one upload at a time. Otherwise
  // true; a setting or file that rules the upload out gives a Failed event at once.
  bool start(const std::filesystem::path& file, const std::string& tags);
  bool busy() const;
  // Main thread, once a frame: the events since the last call, in order. Each upload ends
  // with exactly one Completed or Failed.
  std::vector<Event> poll();

  // Shorter limits than the 10 s connect and 60 s upload, for tests of a slow host.
  void setTimeLimits(std::chrono::milliseconds connect, std::chrono::milliseconds whole);

 private:
  std::string refusalToStart(const std::filesystem::path& file) const;
  // The upload itself, on the worker; its last event, none when cancelled.
  std::optional<Event> run(const std::filesystem::path& file, const std::string& tags);
  void push(Event event);
  std::string withoutSecrets(std::string text) const;

  GifUploadSettings settings_;
  std::chrono::milliseconds connectLimit_{10000}, wholeLimit_{60000};
  mutable std::mutex mutex_;
  std::vector<Event> events_;
  std::atomic<bool> busy_{false}, cancel_{false};
  std::thread worker_;
};

}  // namespace engine
