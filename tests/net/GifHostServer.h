#pragma once
// The stand-in GIF host of the net tests (gif_host_server.py beside this file), started on
// 127.0.0.1 with a certificate made for it in a fresh folder. ready() is false, with the
// reason, when python3 or openssl is missing or the server did not come up.

#include <nlohmann/json.hpp>

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace engine::testing {

class GifHostServer {
 public:
  GifHostServer();
  ~GifHostServer();  // stops the server it started and removes the folder
  GifHostServer(const GifHostServer&) = delete;
  GifHostServer& operator=(const GifHostServer&) = delete;

  bool ready() const { return port_ != 0; }
  const std::string& problem() const { return problem_; }
  // https://127.0.0.1:PORT/ + path; the first part of the path picks the server's answer.
  std::string url(const std::string& path) const;
  int port() const { return port_; }
  const std::filesystem::path& certificate() const { return certificate_; }
  const std::filesystem::path& folder() const { return folder_; }
  // The POSTs the server has read, in order; those to `path` only when it is given.
  std::vector<nlohmann::json> seen(const std::string& path = "") const;

 private:
  std::filesystem::path folder_, certificate_;
  std::string problem_;
  pid_t server_ = 0;
  int port_ = 0;
};

// A port on 127.0.0.1 where nothing listens (it was free a moment ago).
int closedPort();

}  // namespace engine::testing
