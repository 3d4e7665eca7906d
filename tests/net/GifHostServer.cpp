/*
 * Runs a Python HTTPS server as a child process for the tests and reads back what it recorded. The
 * constructor works in a fixed order: look for the two programs, make a temporary folder, have
 * openssl write a key and a certificate there, start the script, then poll for its port. A step
 * that fails leaves its reason in problem_ and port_ at 0, which is what ready() tests. After that
 * the two processes share files in the folder: the port comes from one, and seen() reads another
 * afresh on each call. The destructor stops the child before it removes the folder.
 */
#include "tests/net/GifHostServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace engine::testing {

namespace fs = std::filesystem;

namespace {

bool onPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  // An unset PATH reads as an empty string, so the loop never runs and the program counts as
  // missing.
  for (std::string dir; std::getline(dirs, dir, ':');)
    if (!dir.empty() && access((fs::path(dir) / program).c_str(), X_OK) == 0) return true;
  return false;
}

// Starts `argv` with its output appended to `log`; 0 when it could not be started.
pid_t spawn(const std::vector<std::string>& argv, const fs::path& log) {
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  // The pointers borrow the strings in argv, which outlive the call.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  // The actions run in the order they were added, so descriptor 1 is already the log when 2
  // becomes a copy of it.
  posix_spawn_file_actions_adddup2(&files, 1, 2);
  pid_t pid = 0;
  const int failed = posix_spawnp(&pid, args[0], &files, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  return failed ? 0 : pid;
}

// Blocks until the child ends; gives its exit code, or -1 when a signal ended it or the wait
// failed.
int waitFor(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

GifHostServer::GifHostServer() {
  for (const char* program : {"python3", "openssl"})
    if (!onPath(program)) {
      problem_ = std::string(program) + " is not installed";
      return;
    }
  std::string pattern = (fs::temp_directory_path() / "vx-gifhost-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    problem_ = "cannot make a temporary folder";
    return;
  }
  // Set only once the folder exists, because the destructor removes whatever this names.
  folder_ = pattern;
  certificate_ = folder_ / "cert.pem";
  const fs::path key = folder_ / "key.pem", log = folder_ / "server.log";
  pid_t openssl = spawn({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                         "-nodes", "-keyout", key.string(), "-out", certificate_.string(), "-days", "2", "-subj",
                         "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"},
                        log);
  if (!openssl || waitFor(openssl) != 0) {
    problem_ = "openssl could not make a certificate (see " + log.string() + ")";
    return;
  }
  const std::string script = std::string(VX_SOURCE_DIR) + "/tests/net/gif_host_server.py";
  server_ = spawn({"python3", script, folder_.string(), certificate_.string(), key.string()}, log);
  if (!server_) {
    problem_ = "cannot start python3";
    return;
  }
  // Python and the TLS context take a moment; the server names its port once it listens.
  for (int i = 0; i < 1500 && port_ == 0; ++i) {
    // A missing or still empty file leaves port_ at 0 and the loop goes on, for 1500 waits of 10
    // ms, about 15 s.
    if (std::ifstream in(folder_ / "port"); in && (in >> port_)) break;
    int status = 0;
    if (waitpid(server_, &status, WNOHANG) == server_) {
      // The child has been reaped, so its pid may be given to another process; 0 keeps the
      // destructor from signalling it.
      server_ = 0;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (port_ == 0) problem_ = "the test server did not start (see " + log.string() + ")";
}

GifHostServer::~GifHostServer() {
  if (server_) {
    kill(server_, SIGTERM);
    waitFor(server_);
  }
  if (!folder_.empty()) {
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
}

std::string GifHostServer::url(const std::string& path) const {
  return "https://127.0.0.1:" + std::to_string(port_) + "/" + path;
}

std::vector<nlohmann::json> GifHostServer::seen(const std::string& path) const {
  std::vector<nlohmann::json> out;
  std::ifstream in(folder_ / "seen.jsonl");
  for (std::string line; std::getline(in, line);) {
    nlohmann::json entry = nlohmann::json::parse(line, nullptr, false);
    // Recorded paths begin with a slash and the argument does not: "ok/upload" matches
    // "/ok/upload".
    if (path.empty() || entry.value("path", "") == "/" + path) out.push_back(std::move(entry));
  }
  return out;
}

// Binds to port 0 so that the system picks a free one, reads the number back and lets it go. Gives
// 0 when a step fails.
int closedPort() {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof at;
  int port = 0;
  if (bind(s, reinterpret_cast<sockaddr*>(&at), size) == 0 &&
      getsockname(s, reinterpret_cast<sockaddr*>(&at), &size) == 0)
    port = ntohs(at.sin_port);
  close(s);
  return port;
}

}  // namespace engine::testing
