#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/GameSettings.h"
#include "kit/ApplPreferences.h"
#include "tests/support/ChildRun.h"
#include "tests/support/Files.h"
#include "tests/support/TempConfigHome.h"

// The settings of a player whose settings folder misbehaves: a lookup that fails at start-up,
// a folder restored by tools that drop the codes, a private temporary folder that refuses the
// shadow. Whatever happens, the record stays, or the program says why it did not save.

namespace mawarin {
namespace {

namespace fs = std::filesystem;
using test::FindProgram;
using test::Names;
using test::Outcome;
using test::ReadBytes;
using test::Reports;
using test::RunProgram;
using test::WriteFileWithCodes;

constexpr const char* kName = game_settings::kFileName;
constexpr const char* kType = ApplPreferences::kFileType;
constexpr const char* kCreator = game_settings::kCreator;
constexpr const char* kRecord234 = "00A2341";
constexpr int kTicks = 40;
constexpr int kVolumeItem = 2;  // volume step 2: the sound code "C"

class SettingsFolder : public testing::Test {
 protected:
  SettingsFolder() { fs::create_directories(config_); }

  fs::path File() const { return config_ / kName; }

  // The whole game for a moment, as a player runs it: it starts, plays some ticks, gets a volume
  // chosen and its window closed. Under strace with the given faults on the settings file when
  // any are given.
  Outcome RunGame(const std::vector<std::string>& injections = {}, const fs::path& traced = {}) const {
    std::vector<std::string> argv;
    if (!injections.empty()) {
      const std::string path = traced.empty() ? File().string() : traced.string();
      argv = {FindProgram("strace"), "-qq", "-o", (home_.Home() / "trace.txt").string(), "-P", path};
      for (const std::string& i : injections) argv.insert(argv.end(), {"-e", "inject=" + i});
    }
    argv.insert(argv.end(), {MAWARIN_GAME_CHILD, std::to_string(kTicks), std::to_string(kVolumeItem)});
    // LeakSanitizer cannot work under a tracer.
    return RunProgram(argv, {{"ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1"}, {"QT_QPA_PLATFORM", "offscreen"}},
                      home_.Home() / "game.out");
  }

  static std::string StraceMissing() {
    if (FindProgram("strace").empty()) return "strace is not installed";
    return {};
  }

  test::TempConfigHome home_;
  fs::path config_ = home_.Config();
};

// A lookup of the settings file that fails once at start-up is tried again, never read as "no
// file": the game would play on the defaults and its quit write record 0 over record 234.
TEST_F(SettingsFolder, ALookupThatFailsOnceAtStartUpIsTriedAgain) {
  if (std::string why = StraceMissing(); !why.empty()) GTEST_SKIP() << why;
  WriteFileWithCodes(File(), kRecord234, kType, kCreator);
  const Outcome o = RunGame({"newfstatat:error=EIO:when=1"});
  EXPECT_TRUE(o.exited && o.code == 0) << o.output;
  EXPECT_EQ(Reports(o.output), std::vector<std::string>{}) << o.output;
  EXPECT_EQ(ReadBytes(File()), "00C2341") << "the record stays; the volume chosen is saved";
}

// A lookup that keeps failing (an NFS or FUSE home that has gone bad), of the settings file or of
// the settings folder itself: the game says so, plays on, and keeps its hands off the file.
TEST_F(SettingsFolder, ALookupThatKeepsFailingAtStartUpLeavesTheFileAndSaysSoOnce) {
  if (std::string why = StraceMissing(); !why.empty()) GTEST_SKIP() << why;
  struct Case {
    const char* error;
    const char* reason;
    bool folder;
  };
  for (const Case& c : {Case{"EIO", "Input/output error", false}, Case{"ESTALE", "Stale file handle", false},
                        Case{"ENOTCONN", "not connected", false}, Case{"ENOMEM", "Cannot allocate memory", false},
                        Case{"EIO", "Input/output error", true}}) {
    SCOPED_TRACE(std::string(c.error) + (c.folder ? " on the folder" : " on the file"));
    WriteFileWithCodes(File(), kRecord234, kType, kCreator);
    const ino_t before = test::Inode(File());
    const Outcome o =
        RunGame({std::string("newfstatat:error=") + c.error + ":when=1+"}, c.folder ? config_ : File());

    EXPECT_TRUE(o.exited && o.code == 0) << o.output;
    EXPECT_NE(o.output.find("played SoundVolSnd.wav"), std::string::npos) << "the game plays on: " << o.output;
    const std::vector<std::string> reports = Reports(o.output);
    ASSERT_EQ(reports.size(), 1u) << o.output;
    EXPECT_NE(reports[0].find((c.folder ? config_ : File()).string() + (c.folder ? ": " : " exists: ")),
              std::string::npos)
        << reports[0];
    EXPECT_NE(reports[0].find(c.reason), std::string::npos) << reports[0];
    EXPECT_NE(reports[0].find("will not save"), std::string::npos) << reports[0];
    EXPECT_EQ(ReadBytes(File()), kRecord234);
    EXPECT_EQ(test::Inode(File()), before);
    EXPECT_EQ(Names(config_), std::vector<std::string>{kName}) << "no \"_1\", no shadow";
  }
}

// A settings folder restored with cp -r, tar, rsync or git has lost the attribute that holds the
// codes: the game still knows its own file, keeps its record, and keeps its settings under their
// own name, never "_1".
TEST_F(SettingsFolder, FolderRestoredByToolsThatDropTheCodesKeepsTheRecord) {
  const fs::path saved = home_.Home() / "saved";
  fs::create_directories(saved);
  WriteFileWithCodes(saved / kName, kRecord234, kType, kCreator);
  const std::string git = FindProgram("git");
  struct Tool {
    const char* name;
    std::vector<std::vector<std::string>> commands;
  };
  const std::string from = saved.string(), to = config_.string(), work = home_.Home().string();
  const std::vector<Tool> tools = {
      {"cp -r", {{FindProgram("cp"), "-r", from + "/.", to}}},
      {"tar", {{FindProgram("tar"), "-C", from, "-cf", work + "/saved.tar", "."},
               {FindProgram("tar"), "-C", to, "-xf", work + "/saved.tar"}}},
      {"rsync", {{FindProgram("rsync"), "-r", from + "/", to}}},
      {"git", {{git, "-C", from, "init", "-q"},
               {git, "-C", from, "add", "."},
               {git, "-C", from, "-c", "user.name=player", "-c", "user.email=player@localhost", "commit", "-qm", "s"},
               {git, "clone", "-q", from, to}}},
  };
  for (const Tool& tool : tools) {
    SCOPED_TRACE(tool.name);
    if (tool.commands.front().front().empty()) continue;  // not installed
    fs::remove_all(config_);
    if (std::string(tool.name) != "git") fs::create_directories(config_);
    for (const std::vector<std::string>& command : tool.commands) {
      const Outcome o = RunProgram(command, {}, home_.Home() / "tool.out");
      ASSERT_TRUE(o.exited && o.code == 0) << command[0] << ": " << o.output;
    }
    ASSERT_EQ(New<FolderItem>(File())->MacCreator(), "") << "the tool kept the codes: nothing to show";

    const Outcome o = RunGame();
    EXPECT_TRUE(o.exited && o.code == 0) << o.output;
    EXPECT_EQ(Reports(o.output), std::vector<std::string>{}) << o.output;
    EXPECT_EQ(ReadBytes(File()), "00C2341");
    EXPECT_EQ(New<FolderItem>(File())->MacCreator(), kCreator) << "the codes are back";
    EXPECT_EQ(New<FolderItem>(File())->MacType(), kType);
    EXPECT_FALSE(fs::exists(config_ / (std::string(kName) + "_1")));
  }
}

// Mounts something over a folder for the length of a test, by the system's mount command.
class Mount {
 public:
  Mount(const std::vector<std::string>& arguments, fs::path at, const fs::path& scratch) : at_(std::move(at)) {
    std::vector<std::string> argv = {FindProgram("mount")};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const Outcome o = RunProgram(argv, {}, scratch / "mount.out");
    error_ = o.exited && o.code == 0 ? "" : "mount " + arguments.front() + ": " + o.output;
  }
  ~Mount() {
    while (::umount2(at_.c_str(), 0) == 0) {
    }
  }
  Mount(const Mount&) = delete;
  Mount& operator=(const Mount&) = delete;

  const std::string& Error() const { return error_; }

 private:
  fs::path at_;
  std::string error_;
};

// A private folder that exists but refuses the shadow does not fail the save: the shadow goes
// beside the file. It refuses where another place is bound over it (a rename between two mounts
// fails as between two filesystems), on a read-only mount, and where it is immutable.
TEST_F(SettingsFolder, PrivateFolderThatRefusesTheShadowLeavesItBesideTheFile) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting and making a folder immutable need root";
  if (FindProgram("mount").empty()) GTEST_SKIP() << "mount is not installed";
  const fs::path temporary = config_ / ".TemporaryItems";
  const fs::path elsewhere = home_.Home() / "elsewhere";
  const std::string t = temporary.string(), e = elsewhere.string();
  struct Case {
    const char* label;
    std::vector<std::vector<std::string>> mounts;
    bool immutable;
  };
  const Case cases[] = {
      {"another place bound over it", {{"--bind", e, t}}, false},
      {"read-only", {{"--bind", t, t}, {"-o", "remount,bind,ro", t}}, false},
      {"immutable", {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    if (c.immutable && FindProgram("chattr").empty()) continue;
    fs::remove_all(config_);
    fs::create_directories(temporary);
    fs::create_directories(elsewhere);
    ::chmod(temporary.c_str(), 0700);
    ::chmod(elsewhere.c_str(), 0700);
    WriteFileWithCodes(File(), kRecord234, kType, kCreator);
    std::vector<std::unique_ptr<Mount>> mounts;
    for (const std::vector<std::string>& m : c.mounts) {
      mounts.push_back(std::make_unique<Mount>(m, temporary, home_.Home()));
      if (!mounts.back()->Error().empty()) GTEST_SKIP() << mounts.back()->Error();
    }
    if (c.immutable) {
      const Outcome o = RunProgram({FindProgram("chattr"), "+i", t}, {}, home_.Home() / "chattr.out");
      if (!o.exited || o.code != 0) GTEST_SKIP() << "chattr +i: " << o.output;
    }

    auto prefs = New<ApplPreferences>(kName, kCreator);
    prefs->Restore();
    prefs->SetData("C2341");
    EXPECT_NO_THROW(prefs->Save());

    if (c.immutable) RunProgram({FindProgram("chattr"), "-i", t}, {}, home_.Home() / "chattr.out");
    mounts.clear();
    EXPECT_EQ(ReadBytes(File()), "00C2341");
    EXPECT_EQ(New<FolderItem>(File())->MacCreator(), kCreator);
    EXPECT_EQ(Names(config_), (std::vector<std::string>{".TemporaryItems", kName})) << "no shadow left beside";
    EXPECT_EQ(Names(temporary), std::vector<std::string>{});
    EXPECT_EQ(Names(elsewhere), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace mawarin
