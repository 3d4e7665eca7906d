// Local notifications as a mechanism: the pending list in the preference store across a
// restart, delivery of the due ones in time order, cancel-all, a damaged stored list, and
// the desktop backend's command lines (seen through a recording runner, never run).

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/clock/LocalClock.h"
#include "engine/core/Trace.h"
#include "engine/notifications/DesktopNotifications.h"
#include "engine/notifications/LocalNotifications.h"
#include "engine/storage/PreferenceStore.h"
#include "tests/core/LogCapture.h"

using namespace engine;
using engine::testing::LogCapture;

namespace {

namespace fs = std::filesystem;

// What a backend was asked, in order.
struct Calls {
  // Kept outside the backend, which is handed over to the service, so tests can still read it.
  std::vector<std::string> log;
};

class RecordingBackend final : public NotificationBackend {
 public:
  explicit RecordingBackend(Calls& calls, bool arms = false) : calls_(calls), arms_(arms) {}
  void initialize() override { calls_.log.emplace_back("initialize"); }
  // The answer tells the service whether a system timer now stands for this notification; the
  // service keeps it in the notification's timer flag.
  bool arm(const LocalNotification& n, double) override {
    calls_.log.push_back("arm " + n.title);
    return arms_;
  }
  void disarmAll(const std::vector<LocalNotification>& cancelled) override {
    calls_.log.push_back("disarm " + std::to_string(cancelled.size()));
  }
  void deliver(const LocalNotification& n) override { calls_.log.push_back("deliver " + n.title); }

 private:
  Calls& calls_;
  bool arms_;
};

// One run of the service with all it depends on. The service is declared last so that it is
// destroyed before the store, clock, trace and call log it uses. Two of these on the same file,
// one after the other, stand for a restart.
struct Service {
  PreferenceStore prefs;
  LocalClock clock;
  Trace trace;
  Calls calls;
  std::vector<TraceFields> traced;
  std::unique_ptr<LocalNotifications> service;

  explicit Service(const fs::path& file = {}, bool arms = false) : prefs(file) {
    clock.set(1767268800);  // 2026-01-01T12:00:00
    // Keeps only events named "notification", so the tests can count them without filtering.
    trace.setListener([this](std::string_view event, const TraceFields& f) {
      if (event == "notification") traced.push_back(f);
    });
    service =
        std::make_unique<LocalNotifications>(prefs, clock, std::make_unique<RecordingBackend>(calls, arms), &trace);
  }
  // Keeps the order of the pending list, which is by time and not by the order of scheduling.
  std::vector<std::string> titles() const {
    std::vector<std::string> out;
    for (const LocalNotification& n : service->pending()) out.push_back(n.title);
    return out;
  }
};

// The process id separates test processes and the counter separates calls within one. The caller
// removes the folder when done.
fs::path freshFolder() {
  static std::atomic<int> counter{0};
  fs::path dir =
      fs::temp_directory_path() / ("vx-notify-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

}  // namespace

TEST(Notifications, PendingListSurvivesAReopen) {
  const fs::path dir = freshFolder();
  {
    // Here the backend says it armed a timer. The reopened service below uses one that arms
    // nothing, so a timer flag seen there can only come from the store.
    Service s(dir / "prefs.db", true);
    s.service->schedule(1767290400, "later", "b2", "cat.b");
    // Scheduled second but due first, at 14:00 against 18:00. The quotes, the ñ and the line break
    // must survive being stored as JSON.
    s.service->schedule(1767276000, "sooner \"quoted\" ñ", "b1\nline", "cat.a");
  }
  Service reopened(dir / "prefs.db");
  ASSERT_EQ(reopened.service->pending().size(), 2u);
  const LocalNotification& first = reopened.service->pending()[0];
  EXPECT_EQ(first.title, "sooner \"quoted\" ñ");
  EXPECT_EQ(first.body, "b1\nline");
  EXPECT_EQ(first.category, "cat.a");
  EXPECT_EQ(first.at, 1767276000);
  EXPECT_TRUE(first.timer) << "the backend armed it";
  EXPECT_EQ(reopened.titles(), (std::vector<std::string>{"sooner \"quoted\" ñ", "later"}));
  // Ids go on from where the last run left them, so a new timer never takes an old name.
  const uint64_t highest = std::max(first.id, reopened.service->pending()[1].id);
  reopened.service->schedule(1767300000, "third", "", "c");
  // The new one is due last of the three, so it stands at the back.
  EXPECT_GT(reopened.service->pending().back().id, highest);
  fs::remove_all(dir);
}

// afterUpdate() delivers every entry whose time has come, earliest first, and equal times keep the
// order they were scheduled in. A time equal to the clock is already due: b1 and b2 at now + 20 go
// out when the clock reads now + 20.
TEST(Notifications, DueOnesAreDeliveredInTimeOrderThenLeaveTheList) {
  Service s;
  const double now = s.clock.now();
  s.service->schedule(now + 30, "c", "", "k");
  s.service->schedule(now + 10, "a", "", "k");
  s.service->schedule(now + 20, "b2", "", "k");
  s.service->schedule(now + 20, "b1", "", "k");  // same time: after b2, which came first
  // A time already past is accepted and waits for the next afterUpdate(); schedule() does not
  // deliver it itself.
  s.service->schedule(now - 5, "past", "", "k");
  // Drops the calls and trace events caused by scheduling, so that only deliveries are counted
  // from here on.
  s.calls.log.clear();
  s.traced.clear();

  s.service->afterUpdate();  // the frame right after: only what is already due
  EXPECT_EQ(s.calls.log, (std::vector<std::string>{"deliver past"}));
  s.clock.set(now + 20);
  s.service->afterUpdate();
  EXPECT_EQ(s.calls.log, (std::vector<std::string>{"deliver past", "deliver a", "deliver b2", "deliver b1"}));
  EXPECT_EQ(s.titles(), (std::vector<std::string>{"c"}));
  s.service->afterUpdate();
  EXPECT_EQ(s.calls.log.size(), 4u) << "nothing is delivered twice";

  ASSERT_EQ(s.traced.size(), 4u);
  // Index 0 is "past", so index 1 is "a", due 10 s after noon.
  EXPECT_EQ(s.traced[1].dump(),
            R"({"what":"delivered","at":"2026-01-01T12:00:10","category":"k","title":"a","body":""})");
  // The store holds what is left.
  auto stored = notification_list::read(s.prefs);
  ASSERT_TRUE(stored.list);
  ASSERT_EQ(stored.list->pending.size(), 1u);
  EXPECT_EQ(stored.list->pending[0].title, "c");
}

TEST(Notifications, CancelAllEmptiesTheListAndIsOneTraceLine) {
  Service s;
  s.service->schedule(s.clock.now() + 60, "a", "x", "k");
  s.service->schedule(s.clock.now() + 90, "b", "y", "k");
  s.traced.clear();
  s.service->cancelAll();
  EXPECT_TRUE(s.service->pending().empty());
  EXPECT_EQ(s.calls.log.back(), "disarm 2");
  ASSERT_EQ(s.traced.size(), 1u);
  EXPECT_EQ(s.traced[0].dump(), R"({"what":"cancelled"})");
  // Cancelling stores an empty list and so leaves nothing for the next run to load.
  auto stored = notification_list::read(s.prefs);
  ASSERT_TRUE(stored.list);
  EXPECT_TRUE(stored.list->pending.empty());
  // Past both due times, so an entry that had survived the cancel would now be delivered.
  s.clock.set(s.clock.now() + 1000);
  s.service->afterUpdate();
  EXPECT_EQ(s.calls.log.back(), "disarm 2") << "nothing left to deliver";
}

TEST(Notifications, CancelWithNothingStoredWritesNothing) {
  Service s;
  s.service->cancelAll();
  // No key appears in a store that never had one, though the cancel itself is still traced.
  EXPECT_FALSE(s.prefs.hasKey(notification_list::kPendingKey));
  EXPECT_EQ(s.traced.size(), 1u);
}

TEST(Notifications, DamagedStoredListsStartCleanWithOneLine) {
  struct Case {
    const char* name;
    PrefValue stored;
    std::vector<std::string> kept;
  };
  // Text that isn't JSON, a pending member that isn't an array and a value that isn't text each
  // give an empty list. In the last case entries are judged one by one: a negative id, a time out
  // of range, a time given as text, a missing category and a bare number are dropped, and "ok"
  // stays.
  const Case cases[] = {
      {"not JSON", std::string("{"), {}},
      {"not the list", std::string(R"({"pending":5})"), {}},
      {"not a text", 12, {}},
      {"bad entries among good ones",
       std::string(R"({"next":2,"pending":[{"id":1,"at":1767270000,"category":"k","title":"ok","body":""},)"
                   R"({"id":-3,"at":1,"category":"k","title":"negative id","body":""},)"
                   R"({"id":4,"at":1e300,"category":"k","title":"far","body":""},)"
                   R"({"id":5,"at":"soon","category":"k","title":"text time","body":""},)"
                   R"({"id":6,"at":1767270000,"title":"no category","body":""}, 7]})"),
       {"ok"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PreferenceStore prefs({});
    prefs.set(notification_list::kPendingKey, c.stored);
    LocalClock clock;
    LogCapture log;
    LocalNotifications service(prefs, clock, std::make_unique<NullNotificationBackend>());
    // One warning per stored list, even with five bad entries in it.
    EXPECT_EQ(log.warnings.size(), 1u);
    std::vector<std::string> kept;
    for (const LocalNotification& n : service.pending()) kept.push_back(n.title);
    EXPECT_EQ(kept, c.kept);
    service.schedule(1767270000, "new", "", "k");
    EXPECT_TRUE(notification_list::read(prefs).problem.empty()) << "the next change stores a readable list";
  }
}

namespace {

// Records every command line and answers by program ("systemctl" with its verb); 0 unless
// told otherwise.
class RecordingRunner final : public CommandRunner {
 public:
  // Every command line in call order, including those answered with a failure.
  std::vector<std::vector<std::string>> ran;
  std::map<std::string, int> status;  // by argv[0], or "systemctl <verb>"; absent: 0

  int run(const std::vector<std::string>& argv) override {
    ran.push_back(argv);
    std::string name = argv[0];
    // systemctl serves several purposes, so its verb joins the key and a test can make one use
    // fail while the others succeed.
    if (name == "systemctl") name += " " + verb(argv);
    auto it = status.find(name);
    return it == status.end() ? 0 : it->second;
  }
  // Searches for the verb because options such as --user and --quiet stand before it. Returns an
  // empty string if none of the three known verbs is there.
  static std::string verb(const std::vector<std::string>& argv) {
    for (const std::string& a : argv)
      if (a == "stop" || a == "is-active" || a == "show-environment") return a;
    return "";
  }
};

class RecordingDisplay final : public DesktopDisplay {
 public:
  std::vector<std::string> shown;
  // When false, both init() and show() fail with the same message, as on a machine without a
  // desktop session.
  bool works = true;
  bool init(std::string& error) override {
    if (!works) error = "no D-Bus session";
    return works;
  }
  bool show(const LocalNotification& n, std::string& error) override {
    if (!works) {
      error = "no D-Bus session";
      return false;
    }
    shown.push_back(n.title);
    return true;
  }
};

struct Desktop {
  // The backend owns the runner and the display. These plain pointers are taken before the move
  // and stay valid as long as the backend lives.
  RecordingRunner* runner;
  RecordingDisplay* display;
  std::unique_ptr<DesktopNotificationBackend> backend;
  double osNow = 1767268800 - 7200;  // the device's clock runs two hours behind the game's

  Desktop() {
    auto r = std::make_unique<RecordingRunner>();
    auto d = std::make_unique<RecordingDisplay>();
    runner = r.get();
    display = d.get();
    backend = std::make_unique<DesktopNotificationBackend>("/profiles/one", std::move(r), std::move(d),
                                                           [this] { return osNow; });
  }
};

// The title holds quotes, $(...) and backticks that a shell would act on, and the body looks like
// an option. A command line that lets either be interpreted would not match the expected
// arguments.
LocalNotification notification(uint64_t id, double at, bool timer = false) {
  LocalNotification n;
  n.id = id;
  n.at = at;
  n.title = R"(Gems "now"; $(rm -rf ~) `x`)";
  n.body = "--help";
  n.category = "notification.category.levelgems";
  n.timer = timer;
  return n;
}

}  // namespace

TEST(DesktopNotifications, ATimerRunsNotifySendAtTheDevicesTime) {
  Desktop d;
  const double gameNow = 1767268800;
  // Six hours ahead on the game's clock. The backend applies that distance to the device's clock,
  // not the time itself: 10:00 + 6 h + 5 s = 16:00:05.
  ASSERT_TRUE(d.backend->arm(notification(7, gameNow + 6 * 3600), gameNow));
  const std::string unit = d.backend->unitPrefix() + "7";
  EXPECT_EQ(d.backend->unitPrefix().rfind("vantorix-notify-", 0), 0u);
  ASSERT_EQ(d.runner->ran.size(), 4u) << "three checks, then the timer";
  EXPECT_EQ(d.runner->ran[0], (std::vector<std::string>{"systemd-run", "--version"}));
  EXPECT_EQ(d.runner->ran[1], (std::vector<std::string>{"notify-send", "--version"}));
  EXPECT_EQ(d.runner->ran[2], (std::vector<std::string>{"systemctl", "--user", "--quiet", "show-environment"}));
  // 18:00 on the game's clock is 16:00 on the device's, and the timer waits 5 s more for a
  // running game to show it first. Title and body stay single arguments after "--".
  EXPECT_EQ(d.runner->ran[3],
            (std::vector<std::string>{"systemd-run", "--user", "--quiet", "--collect", "--unit=" + unit,
                                      "--description=Vantorix notification", "--on-calendar=2026-01-01 16:00:05",
                                      "--timer-property=AccuracySec=1s", "--", "notify-send", "--app-name=Vantorix",
                                      "--category=notification.category.levelgems", "--",
                                      R"(Gems "now"; $(rm -rf ~) `x`)", "--help"}));
  // Checked once a run.
  ASSERT_TRUE(d.backend->arm(notification(8, gameNow + 60), gameNow));
  // The second timer adds one command to the four, so the three checks were not repeated.
  EXPECT_EQ(d.runner->ran.size(), 5u);
}

TEST(DesktopNotifications, ProfilesHaveTheirOwnUnitPrefix) {
  Desktop one;
  DesktopNotificationBackend other("/profiles/two", std::make_unique<RecordingRunner>(),
                                   std::make_unique<RecordingDisplay>(), [] { return 0.0; });
  // Cancelling stops units by prefix, so two profiles with the same prefix would cancel each
  // other's timers.
  EXPECT_NE(one.backend->unitPrefix(), other.unitPrefix());
}

TEST(DesktopNotifications, WithoutAServiceManagerNothingIsArmedAndOneLineSaysSo) {
  // Each of the three checks fails in turn; any one of them is enough to rule out timers.
  for (const char* missing : {"systemd-run", "notify-send", "systemctl show-environment"}) {
    SCOPED_TRACE(missing);
    Desktop d;
    // -1 is what the runner reports for a program it can't start.
    d.runner->status[missing] = -1;
    LogCapture log;
    const double gameNow = 1767268800;
    EXPECT_FALSE(d.backend->arm(notification(1, gameNow + 3600), gameNow));
    const size_t checks = d.runner->ran.size();
    EXPECT_FALSE(d.backend->arm(notification(2, gameNow + 7200), gameNow));
    // The failed check is remembered like a successful one, so the second request runs no command
    // and logs nothing more.
    EXPECT_EQ(d.runner->ran.size(), checks) << "not asked again";
    EXPECT_EQ(log.count({"info: ", "notifications"}), 1);
  }
}

TEST(DesktopNotifications, DueAtOnceGetsNoTimer) {
  Desktop d;
  // A time equal to now leaves nothing to wait for. It is turned down before the three checks, so
  // no command runs at all.
  EXPECT_FALSE(d.backend->arm(notification(1, 1767268800), 1767268800));
  EXPECT_TRUE(d.runner->ran.empty());
}

TEST(DesktopNotifications, CancelStopsEveryTimerOfTheProfile) {
  Desktop d;
  d.backend->disarmAll({notification(1, 0), notification(2, 0)});
  EXPECT_TRUE(d.runner->ran.empty()) << "no timer was set for these";
  // One notification with a timer is enough to send the stop command. It goes out once with a
  // pattern for the whole prefix, not once per notification, and systemctl matches the pattern
  // itself.
  d.backend->disarmAll({notification(1, 0), notification(2, 0, true)});
  ASSERT_EQ(d.runner->ran.size(), 1u);
  EXPECT_EQ(d.runner->ran[0],
            (std::vector<std::string>{"systemctl", "--user", "--quiet", "stop", d.backend->unitPrefix() + "*.timer"}));
}

// A due notification may already have been shown by its timer, so the backend asks systemctl
// first. Status 0 means the timer is still waiting: it is stopped and the game shows the text.
// Status 3 means the timer is no longer active, so showing the text again would repeat it. If
// systemctl can't be run, the game shows it anyway, since a repeat is better than nothing.
TEST(DesktopNotifications, TheRunningGameShowsItAndStopsItsTimer) {
  struct Case {
    const char* name;
    bool timer;
    int isActive;  // systemctl is-active's status
    std::vector<std::string> verbs;
    bool shown;
  };
  const Case cases[] = {
      {"no timer", false, 0, {}, true},
      {"timer still waiting", true, 0, {"is-active", "stop"}, true},
      {"timer already ran", true, 3, {"is-active"}, false},
      {"systemctl gone", true, -1, {"is-active"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Desktop d;
    d.runner->status["systemctl is-active"] = c.isActive;
    d.backend->deliver(notification(3, 0, c.timer));
    std::vector<std::string> verbs;
    for (const auto& argv : d.runner->ran) {
      verbs.push_back(RecordingRunner::verb(argv));
      // Both is-active and stop name this notification's own timer, id 3, and not the pattern used
      // for cancelling.
      EXPECT_EQ(argv.back(), d.backend->unitPrefix() + "3.timer");
    }
    EXPECT_EQ(verbs, c.verbs);
    EXPECT_EQ(d.display->shown.size(), c.shown ? 1u : 0u);
  }
}

TEST(DesktopNotifications, NoDesktopSessionIsOneLineAndTheNotificationStillCounts) {
  Desktop d;
  d.display->works = false;
  LogCapture log;
  d.backend->initialize();
  d.backend->deliver(notification(1, 0));
  d.backend->deliver(notification(2, 0));
  // One failed initialize() and two failed deliveries make a single log line between them.
  EXPECT_EQ(log.count({"no D-Bus session"}), 1);

  // Through the service: delivered, traced and gone from the list all the same.
  PreferenceStore prefs({});
  LocalClock clock;
  clock.set(100);
  auto r = std::make_unique<RecordingRunner>();
  // Without systemd-run no timer is armed, so delivery goes straight to the display that fails.
  r->status["systemd-run"] = -1;
  auto shown = std::make_unique<RecordingDisplay>();
  shown->works = false;
  LocalNotifications service(
      prefs, clock,
      std::make_unique<DesktopNotificationBackend>("/p", std::move(r), std::move(shown), [] { return 100.0; }));
  service.schedule(150, "t", "b", "k");
  clock.set(200);
  service.afterUpdate();
  // A failed display does not keep the entry; otherwise every later frame would try to deliver it
  // again.
  EXPECT_TRUE(service.pending().empty());
}

// Starts real processes. A program's own exit status comes back unchanged, while -1 stands for one
// that never started, be it unknown or an empty argument list.
TEST(CommandRunner, PassesEachArgumentAsItStandsAndReportsTheExitStatus) {
  SpawnCommandRunner runner;
  struct Case {
    std::vector<std::string> argv;
    int status;
  };
  const Case cases[] = {
      {{"true"}, 0},
      {{"false"}, 1},
      // The text arrives whole, as one argument: no shell ever reads it.
      {{"sh", "-c", R"(test "$1" = 'a "b"; $(exit 9) `x`' && test $# -eq 1)", "sh", R"(a "b"; $(exit 9) `x`)"}, 0},
      {{"sh", "-c", "exit 7"}, 7},
      {{"vx-no-such-program-here"}, -1},
      {{}, -1},
  };
  // back() on an empty vector is undefined, so the message checks for the empty case first.
  for (const Case& c : cases) EXPECT_EQ(runner.run(c.argv), c.status) << (c.argv.empty() ? "" : c.argv.back());
}
