// The connectivity probe against the stand-in host: any HTTP answer is online; no answer,
// an untrusted certificate or an address that is not https is offline. And the settings'
// environment variables.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <thread>

#include "engine/net/ConnectivityProbe.h"
#include "tests/core/LogCapture.h"
#include "tests/net/GifHostServer.h"

using namespace engine;
using engine::testing::GifHostServer;

namespace {

// Polls as a frame loop would, until the probe has an answer. If none comes in time the result is
// empty, which equals neither true nor false, so the caller's check fails instead of hanging.
std::optional<bool> answer(ConnectivityProbe& probe) {
  std::optional<bool> got;
  for (int frame = 0; frame < 3000 && !got; ++frame) {  // 30 s: past the probe's 10
    got = probe.poll();
    if (!got) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return got;
}

TEST(ConnectivityProbe, OnlineOnAnyAnswerOfflineOnNone) {
  GifHostServer server;
  if (!server.ready()) GTEST_SKIP() << server.problem();
  // The server's own certificate serves as the CA file. The untrusted case asks for the same
  // address without it, so trust is all that differs from the first case.
  const std::string trusted = server.certificate().string();
  const std::string closed = "https://127.0.0.1:" + std::to_string(engine::testing::closedPort()) + "/";
  struct Case {
    std::string name, url, caFile;
    bool online;
  };
  // A 500 still counts as online because the host was reached. The plain http case uses the live
  // server's port, so something listens there and the scheme has to be what decides.
  const Case cases[] = {
      {"answers 200", server.url("ping"), trusted, true},
      {"answers 500", server.url("http500"), trusted, true},
      {"untrusted certificate", server.url("ping"), "", false},
      {"nothing listens", closed, trusted, false},
      {"no address", "", trusted, false},
      {"plain http", "http://127.0.0.1:" + std::to_string(server.port()) + "/", trusted, false},
      {"not an address", "ping", trusted, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new capture for each case, so the count at the end covers this probe's two starts and
    // nothing earlier.
    engine::testing::LogCapture log;
    GifUploadSettings settings;
    settings.probeUrl = c.url;
    settings.caFile = c.caFile;
    ConnectivityProbe probe(settings);
    EXPECT_FALSE(probe.poll()) << "nothing before start";
    probe.start();
    EXPECT_EQ(answer(probe), c.online);
    // Reading an answer doesn't use it up.
    EXPECT_EQ(probe.poll(), c.online) << "the answer stays until the next start";
    probe.start();
    EXPECT_EQ(answer(probe), c.online) << "a second probe";
    EXPECT_EQ(log.lines.size(), c.online ? 0u : 2u) << "offline says why, once a probe";
  }
  EXPECT_TRUE(server.seen().empty()) << "the probe posts nothing";
}

// One table drives all the steps: a row ties a variable's name to the member it fills, so a new
// setting is covered by adding its row.
TEST(GifUploadSettings, EnvironmentGivesEveryValue) {
  struct Var {
    const char* name;
    std::string GifUploadSettings::*field;
  };
  const Var vars[] = {
      {"VANTORIX_GIF_UPLOAD_URL", &GifUploadSettings::uploadUrl},
      {"VANTORIX_GIF_API_KEY", &GifUploadSettings::apiKey},
      {"VANTORIX_GIF_USER", &GifUploadSettings::user},
      {"VANTORIX_GIF_SOURCE_PAGE", &GifUploadSettings::sourcePage},
      {"VANTORIX_GIF_SHARE_BASE", &GifUploadSettings::shareBase},
      {"VANTORIX_PROBE_URL", &GifUploadSettings::probeUrl},
      {"VANTORIX_CA_FILE", &GifUploadSettings::caFile},
  };
  // The variables are cleared first, since values set in the shell that runs the test would
  // otherwise pass for the built-in ones.
  const GifUploadSettings built = [&] {
    for (const Var& v : vars) unsetenv(v.name);
    return GifUploadSettings::fromEnvironment();
  }();
  // setenv copies the string, so the temporary may go at once. Each value contains its variable's
  // name, so two swapped fields would show.
  for (const Var& v : vars) setenv(v.name, (std::string("value of ") + v.name).c_str(), 1);
  GifUploadSettings given = GifUploadSettings::fromEnvironment();
  for (const Var& v : vars) EXPECT_EQ(given.*v.field, std::string("value of ") + v.name);
  // Set but empty is not set: the build's value stands.
  for (const Var& v : vars) setenv(v.name, "", 1);
  GifUploadSettings empty = GifUploadSettings::fromEnvironment();
  for (const Var& v : vars) EXPECT_EQ(empty.*v.field, built.*v.field) << v.name;
  // The environment belongs to the whole process; values left here would reach tests that run
  // later in it.
  for (const Var& v : vars) unsetenv(v.name);
}

}  // namespace
