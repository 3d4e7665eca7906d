// The GIF upload against a stand-in host on 127.0.0.1: what it sends, which answers count
// as success, the retry on a dropped connection and on nothing else, the certificate
// check, the time limit, and no key in any log line or error text.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <set>
#include <thread>

#include "engine/net/GifUploader.h"
#include "tests/core/LogCapture.h"
#include "tests/net/GifHostServer.h"

using namespace engine;
using engine::testing::GifHostServer;
using engine::testing::LogCapture;
using Kind = GifUploader::Event::Kind;

namespace {

constexpr const char* kKey = "Zq8Xw3Lp0Vb7Nm2Kj5Hg4Fd1Sa6Tr9Ye";  // 32 letters and digits, like a real one
constexpr const char* kUser = "tester01";
constexpr const char* kTags = "vantorix,test";
constexpr const char* kSourcePage = "https://maker.example.org/";
constexpr const char* kShareBase = "https://share.example.org/gifs/";
constexpr const char* kHostId = "gif42Ab_-9";  // what the server answers with

// Two lowercase digits for each byte, high half first: byte 10 gives "0a". Reading the bytes as
// unsigned keeps those from 128 up from becoming negative indexes.
std::string hex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// Each test gets its own server, log capture and GIF file. The file lies in the server's folder
// and is removed with it.
class GifUpload : public ::testing::Test {
 protected:
  void SetUp() override {
    // The skip also returns from SetUp, so no file is written when there is no folder, and the
    // test body does not run.
    if (!server_.ready()) GTEST_SKIP() << server_.problem();
    // Every byte value, and the multipart form's own line ends and dashes, in the file.
    gifBytes_ = "GIF89a";
    for (int i = 0; i < 256; ++i) gifBytes_ += static_cast<char>(i);
    gifBytes_ += "\r\n--boundary\r\n\r\n;";
    gif_ = server_.folder() / "clip.gif";
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // test body starts. Binary mode keeps the line ends as they are.
    std::ofstream(gif_, std::ios::binary) << gifBytes_;
  }

  void TearDown() override {
    // Done here rather than in the tests, so that a new test gets the check without asking for it.
    for (const std::string& line : log_.lines) EXPECT_EQ(line.find(kKey), std::string::npos) << line;
  }

  GifUploadSettings settings(const std::string& path) const {
    GifUploadSettings s;
    s.uploadUrl = server_.url(path);
    s.apiKey = kKey;
    s.user = kUser;
    s.sourcePage = kSourcePage;
    s.shareBase = kShareBase;
    // The certificate is self-signed, so the uploader has to be given it as its own authority.
    // Clearing this field is how the test of an untrusted host works.
    s.caFile = server_.certificate().string();
    return s;
  }

  // Polls as a frame loop would until the upload has ended; every event of it.
  std::vector<GifUploader::Event> finish(GifUploader& uploader) {
    std::vector<GifUploader::Event> all;
    for (int frame = 0; frame < 3000; ++frame) {  // 30 s: far past every limit in use
      for (GifUploader::Event& e : uploader.poll()) all.push_back(std::move(e));
      // One poll can bring several events. The upload counts as ended once the last of them is not
      // Progress; if that never comes, the result is empty or still ends in Progress, and the
      // caller's check of the last kind fails.
      if (!all.empty() && all.back().kind != Kind::Progress) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    for (const GifUploader::Event& e : all) EXPECT_EQ(e.error.find(kKey), std::string::npos) << e.error;
    return all;
  }

  // The uploader lives only for this call. A test that checks busy(), sets limits or starts a
  // second upload makes its own.
  std::vector<GifUploader::Event> upload(const GifUploadSettings& s) {
    GifUploader uploader(s);
    EXPECT_TRUE(uploader.start(gif_, kTags));
    return finish(uploader);
  }

  LogCapture log_;
  GifHostServer server_;
  std::filesystem::path gif_;
  std::string gifBytes_;
};

TEST_F(GifUpload, PostsTheFiveFieldsAndSharesTheHostsId) {
  GifUploader uploader(settings("ok/upload"));
  ASSERT_TRUE(uploader.start(gif_, kTags));
  std::vector<GifUploader::Event> events = finish(uploader);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().kind, Kind::Completed) << events.back().error;
  EXPECT_EQ(events.back().url, std::string(kShareBase) + kHostId);
  EXPECT_FALSE(uploader.busy());

  // Progress before the end, rising, within 0..1.
  float last = -1;
  size_t progress = 0;
  // Leaves out the last event, which is the Completed one. Writing i + 1 avoids taking 1 from an
  // unsigned size. Equal neighbours pass: the fraction may stand still but not fall.
  for (size_t i = 0; i + 1 < events.size(); ++i) {
    ASSERT_EQ(events[i].kind, Kind::Progress);
    EXPECT_GE(events[i].fraction, last);
    EXPECT_LE(events[i].fraction, 1);
    last = events[i].fraction;
    ++progress;
  }
  EXPECT_GE(progress, 1u);

  std::vector<nlohmann::json> seen = server_.seen("ok/upload");
  ASSERT_EQ(seen.size(), 1u);
  const nlohmann::json& fields = seen[0]["fields"];
  // Compares the whole object, so an extra field fails as surely as a missing one; the order of
  // the fields does not matter.
  EXPECT_EQ(fields, (nlohmann::json{
                        {"api_key", kKey}, {"username", kUser}, {"tags", kTags}, {"source_post_url", kSourcePage}}));
  // Asked before the lookups below, because operator[] on a json that is not const adds a missing
  // key as null.
  ASSERT_TRUE(seen[0]["files"].contains("file")) << seen[0].dump();
  EXPECT_EQ(seen[0]["files"].size(), 1u);
  // The file holds every byte value and JSON text must be valid UTF-8, so the record carries the
  // bytes as hex.
  EXPECT_EQ(seen[0]["files"]["file"]["hex"], hex(gifBytes_)) << "the file's bytes, unchanged";
  EXPECT_EQ(seen[0]["files"]["file"]["type"], "image/gif");

  // One at a time, and the next may start once this one has ended.
  ASSERT_TRUE(uploader.start(gif_, kTags));
  EXPECT_EQ(finish(uploader).back().kind, Kind::Completed);
}

TEST_F(GifUpload, FailsOnEveryOtherAnswerWithoutRetrying) {
  struct Case {
    // The first part picks the server's answer. The whole path also selects the records in seen(),
    // so each case counts its own requests although all share one server.
    const char* path;
    // A piece of the expected error; the rest of the text is free to change.
    const char* says;
  };
  const Case cases[] = {
      {"malformed/a", "not a JSON object"},
      {"notobject/a", "not a JSON object"},
      {"meta400/a", "meta.status 400, not 200"},
      {"nometa/a", "no meta.status"},
      {"noid/a", "no GIF id"},
      {"emptyid/a", "no GIF id"},
      {"numberid/a", "no GIF id"},
      {"pathid/a", "not a plain name"},
      {"http500/a", "answered HTTP 500"},
      {"missing/a", "answered HTTP 404"},
      {"huge/a", "answer is too long"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::vector<GifUploader::Event> events = upload(settings(c.path));
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().kind, Kind::Failed);
    EXPECT_TRUE(events.back().url.empty());
    EXPECT_NE(events.back().error.find(c.says), std::string::npos) << events.back().error;
    EXPECT_EQ(events.back().error.find('\n'), std::string::npos);
    EXPECT_EQ(server_.seen(c.path).size(), 1u) << "an HTTP answer is not retried";
  }
}

TEST_F(GifUpload, TriesOnceMoreWhenTheConnectionDrops) {
  std::vector<GifUploader::Event> events = upload(settings("dropfirst/a"));
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().kind, Kind::Completed) << events.back().error;
  EXPECT_EQ(events.back().url, std::string(kShareBase) + kHostId);
  std::vector<nlohmann::json> seen = server_.seen("dropfirst/a");
  ASSERT_EQ(seen.size(), 2u);
  // value() gives false when the mark is absent, so an ordinary first request fails the check
  // instead of throwing.
  EXPECT_TRUE(seen[0].value("dropped", false));
  // The second try has to carry the form again, not just open a new connection.
  EXPECT_EQ(seen[1]["fields"]["api_key"], kKey);
  EXPECT_EQ(log_.count({"warn:", "trying once more"}), 1);
}

TEST_F(GifUpload, RefusesAHostWhoseCertificateIsNotTrusted) {
  GifUploadSettings s = settings("ok/untrusted");
  // Without the file nothing vouches for the self-signed certificate, so the connection has to
  // fail before any form is sent.
  s.caFile.clear();
  std::vector<GifUploader::Event> events = upload(s);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().kind, Kind::Failed);
  EXPECT_NE(events.back().error.find("certificate"), std::string::npos) << events.back().error;
  // Asks without a path, so a POST to any address on the server would show.
  EXPECT_TRUE(server_.seen().empty()) << "nothing was sent to it";
  EXPECT_EQ(log_.count({"trying once more"}), 0) << "a refused certificate does not mend itself";
}

TEST_F(GifUpload, GivesUpOnASlowHostAtTheTimeLimit) {
  GifUploader uploader(settings("slow/a"));
  // The error checked below speaks of 1 s, so the second value, 1000 ms, is the one that must end
  // this upload, not the 2000 ms before it.
  uploader.setTimeLimits(std::chrono::milliseconds(2000), std::chrono::milliseconds(1000));
  ASSERT_TRUE(uploader.start(gif_, kTags));
  EXPECT_TRUE(uploader.busy());
  // The refused start must leave the running upload alone: the events collected next still belong
  // to the first one.
  EXPECT_FALSE(uploader.start(gif_, kTags)) << "one upload at a time";
  std::vector<GifUploader::Event> events = finish(uploader);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().kind, Kind::Failed);
  EXPECT_NE(events.back().error.find("took longer than 1 s"), std::string::npos) << events.back().error;
  EXPECT_EQ(server_.seen("slow/a").size(), 1u) << "the time was used up: no second try";

  // Leaving the game mid-upload cancels it instead of waiting for the host.
  GifUploader leaving(settings("slow/b"));
  // Nobody polls this one. It goes out of scope at the end of the test with its upload started,
  // while the fixture's server is still running.
  ASSERT_TRUE(leaving.start(gif_, kTags));
}

TEST_F(GifUpload, MissingSettingsFailAtOnceWithoutARequest) {
  struct Case {
    const char* name;
    // Lambdas without captures convert to this plain function pointer. Both arguments are
    // references, so a case can spoil either the settings or the file path.
    void (*change)(GifUploadSettings&, std::filesystem::path&);
    const char* says;
  };
  // In the "http" case, replace(0, 5, "http") swaps the leading "https" for "http" and keeps the
  // rest of the address.
  const Case cases[] = {
      {"no key", [](GifUploadSettings& s, std::filesystem::path&) { s.apiKey.clear(); }, "no API key"},
      {"no user", [](GifUploadSettings& s, std::filesystem::path&) { s.user.clear(); }, "no user name"},
      {"no address", [](GifUploadSettings& s, std::filesystem::path&) { s.uploadUrl.clear(); },
       "no GIF upload address"},
      {"http", [](GifUploadSettings& s, std::filesystem::path&) { s.uploadUrl.replace(0, 5, "http"); }, "uses http"},
      {"no share base", [](GifUploadSettings& s, std::filesystem::path&) { s.shareBase.clear(); }, "share address"},
      {"http share base", [](GifUploadSettings& s, std::filesystem::path&) { s.shareBase = "http://x.example/"; },
       "uses http"},
      {"no file", [](GifUploadSettings&, std::filesystem::path& f) { f = f.parent_path() / "none.gif"; },
       "cannot read the GIF file"},
      {"a folder", [](GifUploadSettings&, std::filesystem::path& f) { f = f.parent_path(); },
       "cannot read the GIF file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Made anew for each case, so that what one case spoils does not reach the next.
    GifUploadSettings s = settings("ok/refused");
    std::filesystem::path file = gif_;
    c.change(s, file);
    GifUploader uploader(s);
    // Bad settings do not make start() return false. It accepts the upload and reports the failure
    // as an event; false is what a busy uploader answers.
    ASSERT_TRUE(uploader.start(file, kTags));
    EXPECT_FALSE(uploader.busy());
    // A single poll, not finish(): the event must be waiting already, with no time given to a
    // background step.
    std::vector<GifUploader::Event> events = uploader.poll();
    ASSERT_EQ(events.size(), 1u) << "the failure is there at once";
    EXPECT_EQ(events[0].kind, Kind::Failed);
    EXPECT_NE(events[0].error.find(c.says), std::string::npos) << events[0].error;
    EXPECT_EQ(events[0].error.find(kKey), std::string::npos);
  }
  // Checked once after the loop, as the server's record covers all eight cases.
  EXPECT_TRUE(server_.seen().empty());
}

}  // namespace
