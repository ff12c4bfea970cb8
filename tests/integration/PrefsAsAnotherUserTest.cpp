#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "game/GameSettings.h"
#include "kit/ApplPreferences.h"
#include "tests/support/ChildRun.h"
#include "tests/support/Files.h"
#include "tests/support/TempConfigHome.h"

// The whole game run by an ordinary user (nobody) for what root never meets: a settings file
// that may not be read, a settings folder that may not be written, a temporary folder that a
// run as root left behind. The tests run as root and drop to that user with setpriv.

namespace mawarin {
namespace {

namespace fs = std::filesystem;
using test::Names;
using test::ReadBytes;
using test::Reports;
using test::WriteFileWithCodes;

constexpr const char* kName = game_settings::kFileName;
constexpr const char* kType = ApplPreferences::kFileType;
constexpr const char* kCreator = game_settings::kCreator;
constexpr int kTicks = 40;  // 1.28 s: long enough for the silent sound to play

class AsAnotherUser : public testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run the game as another user";
    if (test::FindProgram("setpriv").empty()) GTEST_SKIP() << "setpriv is not installed";
    const passwd* nobody = ::getpwnam("nobody");
    if (nobody == nullptr) GTEST_SKIP() << "there is no user nobody";
    uid_ = nobody->pw_uid;
    gid_ = nobody->pw_gid;
    fs::create_directories(config_);
    fs::create_directories(home_.Home() / "runtime");
    for (const fs::path& p : {home_.Home(), config_, home_.Home() / "runtime"}) Give(p);
    // A runtime folder open to others is refused, and Qt makes one of its own in /tmp instead.
    ::chmod((home_.Home() / "runtime").c_str(), 0700);
  }

  void Give(const fs::path& p) const { ASSERT_EQ(::chown(p.c_str(), uid_, gid_), 0) << p; }
  fs::path File() const { return config_ / kName; }
  fs::path Temporary() const { return config_ / ".TemporaryItems"; }

  // Runs the game as nobody for some ticks, choosing a volume (so that there is something to
  // save) and closing its window; what it printed.
  test::Outcome RunGame(int volume_item) const {
    const std::string u = std::to_string(uid_), g = std::to_string(gid_);
    return test::RunProgram(
        {test::FindProgram("setpriv"), "--reuid=" + u, "--regid=" + g, "--clear-groups", "--", MAWARIN_GAME_CHILD,
         std::to_string(kTicks), std::to_string(volume_item)},
        {{"HOME", home_.Home().string()},
         {"XDG_CONFIG_HOME", config_.string()},
         {"XDG_RUNTIME_DIR", (home_.Home() / "runtime").string()},
         {"QT_QPA_PLATFORM", "offscreen"},
         {"ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1"}},
        output_);
  }

  static bool Played(const std::string& output, const std::string& sound) {
    return output.find("played " + sound + "\n") != std::string::npos;
  }

  static void ExpectOneReportNaming(const test::Outcome& o, const fs::path& file, int error) {
    const std::vector<std::string> reports = Reports(o.output);
    ASSERT_EQ(reports.size(), 1u) << o.output;
    EXPECT_NE(reports[0].find(file.string()), std::string::npos) << reports[0];
    EXPECT_NE(reports[0].find(std::strerror(error)), std::string::npos) << reports[0];
    EXPECT_NE(o.output.find("reported 1\n"), std::string::npos) << o.output;
  }

  test::TempConfigHome home_;
  fs::path config_ = home_.Config();
  fs::path output_ = home_.Home() / "game.out";
  uid_t uid_ = 0;
  gid_t gid_ = 0;
};

// The game's own settings file that may not be read is neither passed over nor replaced: the game
// does not start on the defaults and save them under the name "_1", where they would stay once
// the file can be read again. A file without codes may be a restored copy of the game's own,
// which only its contents tell.
TEST_F(AsAnotherUser, OwnSettingsFileThatCannotBeReadIsNeitherPassedOverNorReplaced) {
  for (const bool codes : {true, false}) {
    SCOPED_TRACE(codes ? "with its codes" : "without codes");
    fs::remove(File());
    WriteFileWithCodes(File(), "00E0451", codes ? kType : "", codes ? kCreator : "");
    Give(File());
    ::chmod(File().c_str(), 0);

    const test::Outcome o = RunGame(2);
    EXPECT_TRUE(o.exited && o.code == 0) << o.output;
    ExpectOneReportNaming(o, File(), EACCES);
    EXPECT_NE(o.output.find("will not save"), std::string::npos) << o.output;
    EXPECT_TRUE(Played(o.output, "SilenceSnd.wav")) << "the game plays on: " << o.output;
    EXPECT_TRUE(Played(o.output, "SoundVolSnd.wav")) << o.output;

    EXPECT_EQ(Names(config_), std::vector<std::string>{kName}) << "no \"_1\", no shadow";
    struct stat st {};
    ASSERT_EQ(::stat(File().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0u);
    ::chmod(File().c_str(), 0600);
    EXPECT_EQ(ReadBytes(File()), "00E0451");
  }
}

// Where the settings folder may not be written, the save keeps the file as it was, never rewritten
// in place, leaves no shadow in the temporary folder, and says so once.
TEST_F(AsAnotherUser, SettingsFolderThatCannotBeWrittenKeepsTheFileAndSaysSoOnce) {
  for (const bool with_temporary_folder : {true, false}) {
    SCOPED_TRACE(with_temporary_folder ? "with a temporary folder" : "without a temporary folder");
    ::chmod(config_.c_str(), 0700);
    fs::remove_all(Temporary());
    WriteFileWithCodes(File(), "00E0451", kType, kCreator);
    Give(File());
    if (with_temporary_folder) {
      fs::create_directory(Temporary());
      ::chmod(Temporary().c_str(), 0700);
      Give(Temporary());
    }
    const ino_t before = test::Inode(File());
    ::chmod(config_.c_str(), 0500);

    const test::Outcome o = RunGame(2);
    EXPECT_TRUE(o.exited && o.code == 0) << o.output;
    ExpectOneReportNaming(o, File(), EACCES);
    EXPECT_TRUE(Played(o.output, "SoundVolSnd.wav")) << o.output;

    EXPECT_EQ(ReadBytes(File()), "00E0451");
    EXPECT_EQ(test::Inode(File()), before);
    EXPECT_EQ(Names(config_).size(), with_temporary_folder ? 2u : 1u) << "nothing beside the file";
    if (with_temporary_folder) {
      EXPECT_EQ(Names(Temporary()), std::vector<std::string>{}) << "no shadow left";
    }
  }
  ::chmod(config_.c_str(), 0700);
}

// A private temporary folder of the user's own that the user may not write (mode 500) does not
// fail the save: the shadow goes beside the file.
TEST_F(AsAnotherUser, OwnTemporaryFolderThatRefusesNewFilesLeavesTheShadowBesideTheFile) {
  WriteFileWithCodes(File(), "00E0451", kType, kCreator);
  Give(File());
  fs::create_directory(Temporary());
  Give(Temporary());
  ::chmod(Temporary().c_str(), 0500);

  const test::Outcome o = RunGame(2);
  EXPECT_TRUE(o.exited && o.code == 0) << o.output;
  EXPECT_EQ(Reports(o.output), std::vector<std::string>{}) << o.output;
  EXPECT_EQ(ReadBytes(File()), "00C0451");
  EXPECT_EQ(Names(config_), (std::vector<std::string>{".TemporaryItems", kName})) << "no shadow left beside";
  EXPECT_EQ(Names(Temporary()), std::vector<std::string>{});
}

// A temporary folder left by a run as root, which the user may not use, does not stop the user's
// saves.
TEST_F(AsAnotherUser, TemporaryFolderLeftByRootDoesNotStopTheUsersSaves) {
  WriteFileWithCodes(File(), "00E0451", kType, kCreator);
  Give(File());
  fs::create_directory(Temporary());
  ::chmod(Temporary().c_str(), 0700);  // root's

  const test::Outcome o = RunGame(2);
  EXPECT_TRUE(o.exited && o.code == 0) << o.output;
  EXPECT_EQ(Reports(o.output), std::vector<std::string>{}) << o.output;
  EXPECT_EQ(ReadBytes(File()), "00C0451");
  struct stat st {};
  ASSERT_EQ(::stat(File().c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, uid_);
  EXPECT_EQ(Names(config_), (std::vector<std::string>{".TemporaryItems", kName})) << "no shadow left beside";
  EXPECT_EQ(Names(Temporary()), std::vector<std::string>{}) << "root's folder untouched";
}

}  // namespace
}  // namespace mawarin
