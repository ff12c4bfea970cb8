/*
 * Tests SpecialFolder::Preferences, which resolves the preferences folder from XDG_CONFIG_HOME or
 * falls back to .config under the home folder. It creates any missing folders with mode 0700 and
 * gives a nil reference when a file holds the folder's name. TempConfigHome gives each case its
 * own home folder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/files/SpecialFolder.h"
#include "tests/support/Files.h"
#include "tests/support/TempConfigHome.h"

namespace mawarin {
namespace {

namespace fs = std::filesystem;

TEST(SpecialFolder, PreferencesFollowsXdgConfigHomeElseHomeDotConfig) {
  struct Case {
    const char* label;
    const char* xdg;  // nullptr: unset
    const char* expected_under_home;
  };
  // An unset, empty or relative XDG_CONFIG_HOME falls back to .config under home. Only an absolute
  // value is used.
  for (const Case& c : {Case{"absolute", "/ABS", nullptr}, Case{"trailing slash", "/ABS/", nullptr},
                        Case{"unset", nullptr, ".config"}, Case{"empty", "", ".config"},
                        Case{"relative", "relative/config", ".config"}}) {
    SCOPED_TRACE(c.label);
    test::TempConfigHome home;
    std::string xdg;
    if (c.xdg == nullptr) {
      ::unsetenv("XDG_CONFIG_HOME");
    } else {
      xdg = c.xdg;
      // A leading "/ABS" is swapped for the temporary home's "xdg" folder, so the trailing slash
      // case expects the same path with the slash dropped.
      if (xdg.rfind("/ABS", 0) == 0) xdg.replace(0, 4, (home.Home() / "xdg").string());
      ::setenv("XDG_CONFIG_HOME", xdg.c_str(), 1);
    }
    const fs::path expected = c.expected_under_home ? home.Home() / c.expected_under_home : home.Home() / "xdg";

    Ref<FolderItem> folder = SpecialFolder::Preferences();
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->NativePath(), expected.string());
    EXPECT_EQ(folder->Name(), expected.filename().string());
    struct stat st {};
    // The folder must exist after the call, created when missing, as a directory readable only by
    // its owner (0700).
    ASSERT_EQ(::stat(expected.c_str(), &st), 0) << "made when missing";
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
  }
}

TEST(SpecialFolder, MakesEveryMissingFolderOnTheWay) {
  test::TempConfigHome home;
  // Three levels that do not exist, so every intermediate folder must be created.
  const fs::path deep = home.Home() / "a" / "b" / "c";
  ::setenv("XDG_CONFIG_HOME", deep.c_str(), 1);
  ASSERT_TRUE(SpecialFolder::Preferences());
  EXPECT_TRUE(fs::is_directory(deep));
}

TEST(SpecialFolder, NoPreferencesFolderWhereAFileHasItsName) {
  test::TempConfigHome home;
  test::WriteBytes(home.Config(), "not a folder");
  // A plain file where the folder should be gives a nil reference, and the file is left with its
  // bytes unchanged.
  EXPECT_TRUE(SpecialFolder::Preferences().IsNil());
  EXPECT_EQ(test::ReadBytes(home.Config()), "not a folder");
}

}  // namespace
}  // namespace mawarin
