// The built program ended by stop signals the hard ways: a burst of them while it quits and tears
// down, and one while its home folder (a FUSE mount) has stopped answering. Each run on a private
// X display, on a fresh settings folder, so that quitting has the first-run settings to save.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "game/GameSettings.h"
#include "harness/ChildProcess.h"
#include "harness/ProgramEnd.h"
#include "harness/TempFolder.h"
#include "harness/VirtualDisplay.h"
#include "harness/WaitUntil.h"
#include "kit/ApplPreferences.h"
#include "tests/support/Files.h"

namespace mawarin::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr const char* kSettingsName = game_settings::kFileName;
// What a first run saves: sound setting "1", no record, timer mode.
constexpr const char* kFirstRunBytes = "0010001";
constexpr const char* kDeadlineLine = "mawarin: not ended within 10 s of the stop signal; ending now\n";

// A line of /proc/<pid>/status, without its name; empty when there is none.
std::string StatusField(pid_t pid, const std::string& name) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(name + ":", 0) == 0) return line.substr(name.size() + 1);
  }
  return {};
}

// Whether the program has its own handlers for SIGTERM, SIGHUP and SIGINT: it runs its event
// loop, and a stop signal now asks it to quit.
bool CatchesStopSignals(harness::ChildProcess& game) {
  return game.Catches(SIGTERM) && game.Catches(SIGHUP) && game.Catches(SIGINT);
}

// The game on the display with its settings in `config`, its output in `log`.
harness::ChildProcess StartGame(const harness::VirtualDisplay& display, const fs::path& home, const fs::path& config,
                                const fs::path& log) {
  std::map<std::string, std::string> environment = display.Environment();
  environment["HOME"] = home.string();
  environment["XDG_CONFIG_HOME"] = config.string();
  environment["SDL_AUDIODRIVER"] = "dummy";
  return harness::ChildProcess({.arguments = {MAWARIN_PROGRAM},
                                .environment = environment,
                                .unset = {"QT_QPA_PLATFORM"},
                                .output = log});
}

// Logout, a closed terminal and Ctrl+C all at once, or one after another while the program
// quits: the first quits it with its save, and none that follows, during the save or during the
// teardown after it, changes how it ends. The spacing runs from 5 to 20 ms, so that later
// signals meet every stage of the way out.
TEST(StopSignalBurst, EndsTheProgramWithStatus0AndTheSettingsSavedEveryTime) {
  const harness::TempFolder logs("mawarin-burst-logs");
  harness::VirtualDisplay display({.log_folder = logs.Path()});
  ASSERT_TRUE(display.Ok()) << display.Error();
  constexpr int kRounds = 20;
  constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
  for (int round = 0; round < kRounds; ++round) {
    const auto spacing = std::chrono::milliseconds(5 + round * 15 / (kRounds - 1));
    SCOPED_TRACE("round " + std::to_string(round) + ", " + std::to_string(spacing.count()) + " ms apart");
    const harness::TempFolder home("mawarin-burst");
    const fs::path config = home.Path() / "config";
    fs::create_directories(config);
    const fs::path log = home.Path() / "program.log";
    harness::ChildProcess game = StartGame(display, home.Path(), config, log);
    ASSERT_TRUE(harness::WaitUntil([&] { return CatchesStopSignals(game) || !game.Running(); }, 60s) &&
                game.Running())
        << test::ReadBytes(log).value_or("");

    // The first two go back to back: a Release build on a busy machine may well have quit
    // before this thread wakes from its first wait, and the burst must meet the quit.
    int sent = 0;
    for (; sent < 60 && game.Running(); ++sent) {
      game.Signal(kSignals[sent % 3]);
      if (sent > 0) std::this_thread::sleep_for(spacing);
    }
    const std::optional<int> status = game.WaitForExit(30s);
    ASSERT_TRUE(status.has_value()) << "the program did not end";
    const std::string output = test::ReadBytes(log).value_or("");
    EXPECT_EQ(harness::EndProblems(status, 0, log), "") << "after " << sent << " signals\n" << output;
    EXPECT_GT(sent, 1) << "the burst must go on while the program quits";
    EXPECT_EQ(test::ReadBytes(config / kSettingsName), kFirstRunBytes);
    EXPECT_EQ(output.find("mawarin: "), std::string::npos) << output;
  }
}

// A home folder on FUSE (bindfs over a plain folder), run by the test as a process of its own
// so that it can stop answering (SIGSTOP) and answer again (SIGCONT).
class FuseHome {
 public:
  FuseHome(const fs::path& backing, const fs::path& mount_point, const fs::path& log)
      : backing_(backing), mount_point_(mount_point) {
    fs::create_directories(backing_);
    fs::create_directories(mount_point_);
    if (harness::FindProgram("bindfs").empty()) {
      why_not_ = "bindfs is not installed (scripts/install-deps.sh tests)";
      return;
    }
    const int fuse = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
    if (fuse < 0) {
      why_not_ = std::string("no FUSE here: /dev/fuse: ") + std::strerror(errno);
      return;
    }
    ::close(fuse);
    bindfs_ = harness::ChildProcess({.arguments = {"bindfs", "-f", backing_.string(), mount_point_.string()},
                                     .output = log});
    if (!harness::WaitUntil([&] { return Mounted() || !bindfs_.Running(); }, 20s) || !Mounted()) {
      why_not_ = "bindfs cannot mount here: " + test::ReadBytes(log).value_or("");
    }
  }
  ~FuseHome() {
    Resume();
    bindfs_.Stop();
    // Ours, should bindfs have left it behind: lazily, so that nothing waits on it.
    if (Mounted()) {
      harness::ChildProcess unmount({.arguments = {"fusermount3", "-u", "-z", mount_point_.string()}});
      unmount.WaitForExit(20s);
    }
  }
  FuseHome(const FuseHome&) = delete;
  FuseHome& operator=(const FuseHome&) = delete;

  // Empty when the mount is up; else why it cannot be had here.
  const std::string& WhyNot() const { return why_not_; }

  // Stops answering; true once bindfs has stopped.
  bool Stall() {
    bindfs_.Signal(SIGSTOP);
    stalled_ = true;
    return harness::WaitUntil([&] { return StatusField(bindfs_.Pid(), "State").find('T') != std::string::npos; }, 10s);
  }
  void Resume() {
    if (stalled_) bindfs_.Signal(SIGCONT);
    stalled_ = false;
  }

 private:
  bool Mounted() const {
    struct statfs here {}, above {};
    return ::statfs(mount_point_.c_str(), &here) == 0 && ::statfs(mount_point_.parent_path().c_str(), &above) == 0 &&
           here.f_type != above.f_type;
  }

  fs::path backing_;
  fs::path mount_point_;
  std::string why_not_;
  harness::ChildProcess bindfs_;
  bool stalled_ = false;
};

// What the kernel says the process waits on, when it waits.
std::string WaitChannel(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/wchan");
  std::string channel;
  std::getline(in, channel);
  return channel;
}

// A logout while the home folder no longer answers (a network or FUSE home whose server went
// away): the save waits in the kernel, where only a fatal signal reaches it. Ten seconds after
// the stop signal the program ends all the same, with its one line and status 1; the file is
// still the old one or the new one, whole, with its codes. The wait is real time: the deadline
// must pass in the program itself, and the test stands for the player who waits for it.
TEST(StalledHome, AStopSignalEndsTheProgramAtTheDeadlineAndTheFileStaysWhole) {
  const harness::TempFolder home("mawarin-stalled-home");
  const fs::path backing = home.Path() / "backing";
  const fs::path config = home.Path() / "config";
  FuseHome fuse(backing, config, home.Path() / "bindfs.log");
  if (!fuse.WhyNot().empty()) GTEST_SKIP() << fuse.WhyNot();
  // The settings of an earlier run: the sound setting alone, so that this run has more to save.
  test::WriteFileWithCodes(backing / kSettingsName, "00A", ApplPreferences::kFileType, game_settings::kCreator);

  harness::VirtualDisplay display({.log_folder = home.Path()});
  ASSERT_TRUE(display.Ok()) << display.Error();
  const fs::path log = home.Path() / "program.log";
  harness::ChildProcess game = StartGame(display, home.Path(), config, log);
  ASSERT_TRUE(harness::WaitUntil([&] { return CatchesStopSignals(game) || !game.Running(); }, 60s) &&
              game.Running())
      << test::ReadBytes(log).value_or("");

  // Answering again before the game is stopped, whatever fails: a game waiting on the mount
  // could not end before.
  struct ResumeFirst {
    FuseHome& fuse;
    ~ResumeFirst() { fuse.Resume(); }
  } resume_first{fuse};
  ASSERT_TRUE(fuse.Stall());
  const Clock::time_point signalled = Clock::now();
  game.Signal(SIGTERM);
  // The save now waits on the mount. Nothing more is sent: the deadline alone must end it (a
  // signal that the program handles only moves that wait on to one that no handler interrupts).
  ASSERT_TRUE(harness::WaitUntil(
      [&] { return WaitChannel(game.Pid()).find("fuse") != std::string::npos ||
                   WaitChannel(game.Pid()).find("request_wait_answer") != std::string::npos; },
      8s))
      << "the program is not waiting on the stalled mount: " << WaitChannel(game.Pid());
  const std::optional<int> status = game.WaitForExit(30s);
  const double seconds = std::chrono::duration<double>(Clock::now() - signalled).count();
  fuse.Resume();

  ASSERT_TRUE(status.has_value()) << "still running 30 s after the stop signal, waiting on "
                                  << WaitChannel(game.Pid());
  const std::string output = test::ReadBytes(log).value_or("");
  // Ended through _exit at the deadline: the leak check at exit never runs there.
  EXPECT_EQ(harness::EndProblems(status, 1, log), "") << output;
  EXPECT_GE(seconds, 9.5) << "not before the deadline";
  const std::size_t line = output.find(kDeadlineLine);
  EXPECT_NE(line, std::string::npos) << output;
  EXPECT_EQ(output.find("mawarin: ", line + 1), std::string::npos) << "one line: " << output;

  const std::optional<std::string> bytes = test::ReadBytes(backing / kSettingsName);
  EXPECT_TRUE(bytes == "00A" || bytes == "00A0001") << "torn: " << bytes.value_or("(missing)");
  EXPECT_EQ(New<FolderItem>(backing / kSettingsName)->MacCreator(), game_settings::kCreator);
  EXPECT_EQ(New<FolderItem>(backing / kSettingsName)->MacType(), ApplPreferences::kFileType);
  std::ostringstream figures;
  figures.precision(2);
  figures << std::fixed << seconds << " s from SIGTERM to the end; the file holds "
          << (bytes == "00A" ? "the old settings" : "the new settings");
  RecordProperty("ended_after", figures.str());
  std::printf("stalled home: %s\n", figures.str().c_str());
}

}  // namespace
}  // namespace mawarin::e2e
