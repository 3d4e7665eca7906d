// The GIF of an attempt, end to end through simulate: recorded in the play scene, looping
// on the end panel 1.1 s after it shows, exported into the data folder and uploaded to a
// stand-in host on 127.0.0.1, its address shared; and each way it can go wrong (offline,
// a bad answer, no key, a file that cannot be written, a second tap).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "SimulateHarness.h"
#include "tests/gif/GifFixture.h"
#include "tests/net/GifHostServer.h"

using namespace vx::testing;
namespace fs = std::filesystem;

namespace {

constexpr const char* kKey = "Qw7Er4Ty1Ui8Op5As2Df9Gh6Jk3Lz0Xc";
constexpr const char* kShareBase = "https://share.example.org/gifs/";
constexpr const char* kHostId = "gif42Ab_-9";

// Sets the upload settings for one test and puts the environment back after it.
class Settings {
 public:
  void set(const char* name, const std::string& value) {
    names_.push_back(name);
    ::setenv(name, value.c_str(), 1);
  }
  ~Settings() {
    for (const char* n : names_) ::unsetenv(n);
  }

 private:
  std::vector<const char*> names_;
};

// One tap that wins at about 1 s; the end panel shows half a second later.
std::string level() {
  return levelRecord(1, {{.type = 0, .pos = {0, -2}, .shooting = true}, {.type = 0, .pos = {0, 2}}});
}

std::vector<std::string> gifEvents(const SimRun& r) {
  std::vector<std::string> out;
  for (const Json& e : r.events("gif")) {
    std::string what = e["what"];
    if (what == "progress") continue;
    out.push_back(what);
  }
  return out;
}

class GifShare : public ::testing::Test {
 protected:
  void SetUp() override { sim_.setLevels({level()}); }

  // Points the game at the stand-in host; `answer` picks what the upload gets back.
  bool online(const std::string& answer, bool withKey = true) {
    if (!server_.ready()) return false;
    settings_.set("VANTORIX_GIF_UPLOAD_URL", server_.url(answer + "/upload"));
    settings_.set("VANTORIX_PROBE_URL", server_.url("probe"));
    settings_.set("VANTORIX_CA_FILE", server_.certificate().string());
    settings_.set("VANTORIX_GIF_API_KEY", withKey ? kKey : "");
    settings_.set("VANTORIX_GIF_USER", "tester01");
    settings_.set("VANTORIX_GIF_SOURCE_PAGE", "https://maker.example.org/");
    settings_.set("VANTORIX_GIF_SHARE_BASE", kShareBase);
    return true;
  }

  SimRun play(std::vector<std::string> extra, double seconds = 12) {
    std::vector<std::string> input{tap(0.5, {0, 0})};
    for (std::string& e : extra) input.push_back(std::move(e));
    app::SimulateOptions o;
    o.level = 1;
    o.seconds = seconds;
    SimRun r = sim_.run(o, input);
    EXPECT_EQ(r.raw.find(kKey), std::string::npos) << "the key is never in a line of the run";
    return r;
  }

  fs::path exported() const { return sim_.common.dataDir / "LastVantorixGif.gif"; }

  Simulator sim_;
  engine::testing::GifHostServer server_;
  Settings settings_;
};

std::string click(double t, const char* name) { return Json{{"t", t}, {"click", name}}.dump(); }

}  // namespace

TEST_F(GifShare, ExportsUploadsAndSharesTheEndOfTheAttempt) {
  if (!online("ok")) GTEST_SKIP() << server_.problem();
  SimRun r = play({click(3.5, "btnExportGif"), click(3.6, "btnExportGif")});
  EXPECT_EQ(gifEvents(r), (std::vector<std::string>{"recording", "preview", "probe", "exported", "uploaded", "shared"}))
      << "the second tap during the export does nothing";

  // The preview loops 1.1 s after the end panel shows.
  double panelAt = -1, previewAt = -1;
  for (const Json& e : r.lines) {
    if (panelAt < 0 && e["event"] == "GameStateChanged" && e["new"] == "LevelCompleted")
      panelAt = e["t"].get<double>() + 0.5;
    if (e["event"] == "gif" && e["what"] == "preview") previewAt = e["t"];
  }
  EXPECT_NEAR(previewAt - panelAt, 1.1, 0.05);

  // Progress of both stages rises to 100, in whole percents.
  int lastSave = -1, lastUpload = -1;
  for (const Json& e : r.events("gif")) {
    if (e["what"] != "progress") continue;
    int& last = e["stage"] == "save" ? lastSave : lastUpload;
    EXPECT_GT(e["percent"].get<int>(), last);
    last = e["percent"];
  }
  EXPECT_EQ(lastSave, 100);
  EXPECT_EQ(lastUpload, 100);

  for (const Json& e : r.events("gif")) {
    if (e["what"] == "exported") {
      EXPECT_EQ(e["path"], exported().string());
    } else if (e["what"] == "uploaded" || e["what"] == "shared") {
      EXPECT_EQ(e["url"], std::string(kShareBase) + kHostId);
    }
  }

  // The file is the recorder's clip: 360x640, 15 fps, at most 4 s, looping for ever.
  gif_test::DecodedGif gif = gif_test::decodeGif(exported());
  ASSERT_TRUE(gif.ok) << gif.error;
  EXPECT_EQ(gif.width, 360);
  EXPECT_EQ(gif.height, 640);
  EXPECT_EQ(gif.loopCount, 0);
  EXPECT_GE(gif.composed.size(), 15u);
  EXPECT_LE(gif.composed.size(), 60u);
  for (int delay : gif.delays) EXPECT_EQ(delay, 7);

  std::vector<nlohmann::json> posts = server_.seen("ok/upload");
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0]["fields"]["tags"], "vantorix,ostrelstudio,mobilegame,mobilegaming");
  EXPECT_EQ(posts[0]["fields"]["username"], "tester01");
}

TEST_F(GifShare, OfflineShowsTheAlertAndLeavesTheExportToTryAgain) {
  settings_.set("VANTORIX_PROBE_URL", "https://127.0.0.1:" + std::to_string(engine::testing::closedPort()) + "/");
  SimRun r = play({click(3.5, "btnExportGif"), Json{{"t", 5.0}, {"alert", 0}}.dump(), click(6.0, "btnExportGif")});
  EXPECT_EQ(gifEvents(r), (std::vector<std::string>{"recording", "preview", "probe", "failed", "probe", "failed"}));
  std::vector<Json> alerts = r.events("alert");
  ASSERT_EQ(alerts.size(), 2u);
  EXPECT_EQ(alerts[0]["title"], "Ups..");
  EXPECT_EQ(alerts[0]["message"], "Unable to find a internet connection.");
  EXPECT_EQ(alerts[0]["buttons"], Json::array({"Ok"}));
  EXPECT_FALSE(fs::exists(exported()));
}

TEST_F(GifShare, AFailedUploadKeepsTheFileAndSharesNothing) {
  struct Case {
    const char* answer;
    bool withKey;
    const char* errorHas;
  };
  const Case cases[] = {
      {"malformed", true, ""},
      {"http500", true, "500"},
      {"noid", true, ""},
      {"ok", false, "key"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.answer) + (c.withKey ? "" : ", no key"));
    if (!online(c.answer, c.withKey)) GTEST_SKIP() << server_.problem();
    fs::remove(exported());
    SimRun r = play({click(3.5, "btnExportGif")});
    EXPECT_EQ(gifEvents(r), (std::vector<std::string>{"recording", "preview", "probe", "exported", "failed"}));
    const Json failed = r.events("gif").back();
    EXPECT_EQ(failed["stage"], "upload");
    EXPECT_NE(failed["error"].get<std::string>().find(c.errorHas), std::string::npos) << failed.dump();
    EXPECT_TRUE(fs::exists(exported())) << "the GIF is written whatever the upload does";
  }
}

TEST_F(GifShare, AFileThatCannotBeWrittenIsAFailedExportWithNothingLeftBehind) {
  if (!online("ok")) GTEST_SKIP() << server_.problem();
  // A folder where the file should go: the rename at the end cannot replace it.
  fs::create_directories(exported());
  SimRun r = play({click(3.5, "btnExportGif")});
  EXPECT_EQ(gifEvents(r), (std::vector<std::string>{"recording", "preview", "probe", "failed"}));
  EXPECT_EQ(r.events("gif").back()["stage"], "save");
  EXPECT_TRUE(server_.seen().empty()) << "nothing is uploaded";
  for (const auto& entry : fs::directory_iterator(sim_.common.dataDir))
    EXPECT_EQ(entry.path().filename().string().find(".part"), std::string::npos) << entry.path();
}
