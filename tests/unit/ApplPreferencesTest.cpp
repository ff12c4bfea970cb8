/*
 * Tests ApplPreferences, a settings string kept in memory with 1-based accessors for parts,
 * integers, booleans, tails and colours. In its file form the string is a two-byte "00" format
 * mark followed by the data, tagged with a type and creator code. The in-memory tests only call
 * the accessors. The file tests run in a temporary config home and drive Restore and Save to check
 * several things: which file counts as the store's own, how foreign files push it to "_1", "_2",
 * where a save's shadow goes, and how links, failed writes and unreadable contents are handled.
 * CreationWatch records the names a save creates through inotify, because shadows exist only while
 * the save runs.
 */
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <random>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "kit/ApplPreferences.h"
#include "platform/files/FilesSeams.h"
#include "tests/support/Files.h"
#include "tests/support/TempConfigHome.h"

namespace mawarin {
namespace {

namespace fs = std::filesystem;
using test::Names;
using test::ReadBytes;
using test::WriteBytes;
using test::WriteFileWithCodes;

// Stem of every file name the tests look for; suffixes such as "_1" or ".unreadable" are appended
// to it.
constexpr const char* kName = "まわりんの設定";

// Widens access so tests can call MacFileMake and read SavedData, the copy the Restore tests
// expect to match the restored data.
class OpenPrefs : public ApplPreferences {
 public:
  using ApplPreferences::ApplPreferences;
  using ApplPreferences::MacFileMake;
  const std::string& Saved() const { return SavedData; }
};

// Builds a store named kName with creator "MWRN" and preset data; no file is read or written here.
Ref<OpenPrefs> Prefs(const std::string& data = {}) {
  auto prefs = New<OpenPrefs>(kName, "MWRN");
  prefs->SetData(data);
  return prefs;
}

// --- The data string in memory ---

TEST(ApplPreferencesParts, SetPartDataWritesOnlyWhereTheDataAlreadyReaches) {
  struct Case {
    std::string s;
    std::int32_t pos;
    const char* after;
  };
  // On "ABCDE", a string is written only if it fits wholly from its 1-based position: "XY" at 4
  // gives "ABCXY", but "XY" at 5 would need position 6 and changes nothing. Position 0, negative
  // positions, INT_MAX and over-long strings are all refused.
  const Case cases[] = {
      {"X", 6, "ABCDE"},  {"XY", 5, "ABCDE"}, {"XY", 4, "ABCXY"},     {"X", 1, "XBCDE"},
      {"", 6, "ABCDE"},   {"X", 0, "ABCDE"},  {"X", -3, "ABCDE"},     {"ABCDEF", 1, "ABCDE"},
      {"12345", 1, "12345"},
      {"X", std::numeric_limits<std::int32_t>::max(), "ABCDE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.s + " at " + std::to_string(c.pos));
    auto prefs = Prefs("ABCDE");
    prefs->SetPartData(c.s, c.pos);
    EXPECT_EQ(prefs->GetData(), c.after);
  }
}

TEST(ApplPreferencesParts, GetPartDataIsCutAtTheEnd) {
  struct Case {
    std::int32_t pos, len;
    const char* part;
  };
  // Reading clips at the end: (4, 5) gives "DE" and position 6 gives "". A position of 0 or a
  // length of 0 or less gives "", and an INT_MAX length returns the whole string without overflow.
  for (const Case& c : {Case{1, 1, "A"}, Case{4, 5, "DE"}, Case{5, 1, "E"}, Case{6, 1, ""}, Case{0, 2, ""},
                        Case{2, 0, ""}, Case{2, -1, ""}, Case{1, std::numeric_limits<std::int32_t>::max(), "ABCDE"}}) {
    SCOPED_TRACE(std::to_string(c.pos) + "," + std::to_string(c.len));
    EXPECT_EQ(Prefs("ABCDE")->GetPartData(c.pos, c.len), c.part);
  }
}

TEST(ApplPreferencesParts, DefaultDataSuppliesOnlyPositionsTheDataDoesNotReach) {
  struct Case {
    const char* data;
    const char* templ;
    bool grew;
    const char* after;
  };
  // Only template characters past the data's length are appended, and the result tells whether the
  // data grew: "AB" with "xyz" becomes "ABz", "C" with "10000" becomes "C0000", and data as long
  // as the template is untouched.
  for (const Case& c : {Case{"", "1", true, "1"}, Case{"1", "10000", true, "10000"}, Case{"C", "10000", true, "C0000"},
                        Case{"AB", "xyz", true, "ABz"}, Case{"ABCDE", "10000", false, "ABCDE"},
                        Case{"ABCDEF", "10000", false, "ABCDEF"}, Case{"", "", false, ""}}) {
    SCOPED_TRACE(std::string(c.data) + " + " + c.templ);
    auto prefs = Prefs(c.data);
    EXPECT_EQ(prefs->DefaultData(c.templ), c.grew);
    EXPECT_EQ(prefs->GetData(), c.after);
  }
}

TEST(ApplPreferencesParts, SetPartIntegerWritesTheLastDigitsOfTenZeroPadded) {
  struct Case {
    std::int32_t value, pos, width;
    const char* data;
    const char* after;
  };
  // The value is written zero-padded into width characters, keeping its last digits: 1234 at
  // position 2, width 3, writes "234" into "10000" and gives "12340". A field that would pass the
  // end, or a width of 0, leaves the data alone.
  const Case cases[] = {
      {7, 2, 3, "10000", "10070"},
      {1234, 2, 3, "10000", "12340"},
      {100, 2, 3, "10000", "11000"},
      {2, 5, 1, "10000", "10002"},
      {5, 1, 10, "xxxxxxxxxxyy", "0000000005yy"},
      {5, 1, 12, "xxxxxxxxxxyy", "0000000005yy"},  // never more than ten digits (or a sign)
      {-5, 1, 11, "xxxxxxxxxxxx", "-0000000005x"},
      {std::numeric_limits<std::int32_t>::min(), 1, 11, "xxxxxxxxxxx", "-2147483648"},
      {7, 4, 3, "10000", "10000"},  // would reach past the end
      {7, 2, 0, "10000", "10000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + " width " + std::to_string(c.width));
    auto prefs = Prefs(c.data);
    prefs->SetPartInteger(c.value, c.pos, c.width);
    EXPECT_EQ(prefs->GetData(), c.after);
  }
}

TEST(ApplPreferencesParts, GetPartIntegerReadsTheNumberTheFieldBeginsWith) {
  struct Case {
    const char* data;
    std::int32_t pos, width, value;
  };
  // Reads the number the field begins with: "A0451" at 2, width 3 reads "045" as 45, "1x2" gives 1
  // and "x12" gives 0. A leading space is skipped, a sign is read, and eleven nines clamp to the
  // int32 limits.
  const Case cases[] = {
      {"A0451", 2, 3, 45},   {"A0451", 5, 1, 1},    {"A0451", 6, 1, 0},    {"A0451", 4, 5, 51},
      {"1x2", 1, 3, 1},      {"x12", 1, 3, 0},      {" 42", 1, 3, 42},     {"-12", 1, 3, -12},
      {"", 1, 3, 0},         {"99999999999", 1, 11, std::numeric_limits<std::int32_t>::max()},
      {"-99999999999", 1, 12, std::numeric_limits<std::int32_t>::min()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.data) + " at " + std::to_string(c.pos));
    EXPECT_EQ(Prefs(c.data)->GetPartInteger(c.pos, c.width), c.value);
  }
}

TEST(ApplPreferencesParts, IntegersComeBackAsWritten) {
  auto prefs = Prefs("1000000");
  // Values up to 999 fit in three digits, so each reads back exactly and the data length stays 7.
  for (std::int32_t value : {0, 7, 99, 100, 999}) {
    prefs->SetPartInteger(value, 2, 3);
    EXPECT_EQ(prefs->GetPartInteger(2, 3), value);
  }
  EXPECT_EQ(prefs->GetData().size(), 7u);
}

TEST(ApplPreferencesParts, BooleanIsFalseOnlyForAZero) {
  // Only the character '0' reads as false; 'x', '1' and a position past the end all read as true.
  auto prefs = Prefs("0x1");
  EXPECT_FALSE(prefs->GetPartBoolean(1));
  EXPECT_TRUE(prefs->GetPartBoolean(2));
  EXPECT_TRUE(prefs->GetPartBoolean(3));
  EXPECT_TRUE(prefs->GetPartBoolean(4)) << "beyond the end";

  prefs->SetPartBoolean(false, 3);
  prefs->SetPartBoolean(true, 1);
  // Writing past the end changes nothing, so the result keeps its three characters.
  prefs->SetPartBoolean(true, 4);
  EXPECT_EQ(prefs->GetData(), "1x0");
}

TEST(ApplPreferencesParts, TailDataReplacesFromAPositionTheDataReaches) {
  struct Case {
    const char* s;
    std::int32_t pos;
    const char* after;
  };
  // Replaces everything from the position to the end. The position may be one past the end (6 on
  // five characters appends "xy"), but 7 or 0 leaves the data unchanged, and an empty string at 4
  // cuts the data to "ABC".
  for (const Case& c : {Case{"xy", 6, "ABCDExy"}, Case{"xy", 7, "ABCDE"}, Case{"xy", 3, "ABxy"}, Case{"", 1, ""},
                        Case{"", 4, "ABC"}, Case{"Q", 0, "ABCDE"}}) {
    SCOPED_TRACE(std::string(c.s) + " at " + std::to_string(c.pos));
    auto prefs = Prefs("ABCDE");
    prefs->SetTailData(c.s, c.pos);
    EXPECT_EQ(prefs->GetData(), c.after);
  }
  EXPECT_EQ(Prefs("ABCDE")->GetTailData(3), "CDE");
  EXPECT_EQ(Prefs("ABCDE")->GetTailData(6), "");
  EXPECT_EQ(Prefs("ABCDE")->GetTailData(0), "");
}

TEST(ApplPreferencesParts, ColoursAreSixHexDigitsInsideTheData) {
  // A colour takes six upper-case hex digits RRGGBB, so RGB(255, 0, 16) writes "FF0010" at
  // positions 2 to 7.
  auto prefs = Prefs("1xxxxxx9");
  prefs->SetPartColor(RGB(255, 0, 16), 2);
  EXPECT_EQ(prefs->GetData(), "1FF00109");
  EXPECT_EQ(prefs->GetPartColor(2), RGB(255, 0, 16));

  prefs->SetPartColor(RGB(1, 2, 3), 4);  // would reach past the end
  EXPECT_EQ(prefs->GetData(), "1FF00109");

  struct Case {
    const char* data;
    Color colour;
  };
  // Lower case is read, a field shorter than six characters gives black, and each pair is read up
  // to its first non-hex character, so "G1" gives 0 and "1G" gives 1.
  for (const Case& c : {Case{"ff0010", RGB(255, 0, 16)}, Case{"12345", RGB(0, 0, 0)}, Case{"G11G00", RGB(0, 1, 0)},
                        Case{"", RGB(0, 0, 0)}}) {
    SCOPED_TRACE(c.data);
    EXPECT_EQ(Prefs(c.data)->GetPartColor(1), c.colour);
  }
}

TEST(ApplPreferencesParts, EveryChannelValueComesBackAsWritten) {
  auto prefs = Prefs("000000");
  for (int v = 0; v < 256; ++v) {
    // Red runs through every value, green runs the other way and blue is scrambled; ASSERT stops
    // at the first value that fails to round-trip.
    const Color c = RGB(static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(255 - v),
                        static_cast<std::uint8_t>((v * 7) & 0xFF));
    prefs->SetPartColor(c, 1);
    ASSERT_EQ(prefs->GetPartColor(1), c) << v;
  }
}

// --- The file ---

class ApplPreferencesFileTest : public testing::Test {
 protected:
  // Each test starts with an empty config folder inside its own temporary config home.
  ApplPreferencesFileTest() { fs::create_directories(config_); }

  fs::path File(const std::string& suffix = {}) const { return config_ / (std::string(kName) + suffix); }
  // The folder where a save normally puts its shadow before it replaces the file.
  fs::path Temporary() const { return config_ / ".TemporaryItems"; }
  void WriteOwn(const std::string& suffix, const std::string& bytes) const {
    // Tags the file with type "PREF" and creator "MWRN", the codes the store takes as its own.
    WriteFileWithCodes(File(suffix), bytes, "PREF", "MWRN");
  }

  test::TempConfigHome home_;
  fs::path config_ = home_.Config();
};

TEST_F(ApplPreferencesFileTest, RestoreAcceptsOnlyTheFormatMarkWithData) {
  struct Case {
    const char* label;
    std::optional<std::string> contents;
    std::string data;
  };
  // A file is accepted only if it begins with "00" and carries at least one more byte; anything
  // else leaves both the data and the saved copy empty. Raw NUL, 0xFF, CR and LF bytes pass
  // through unchanged.
  const Case cases[] = {
      {"no file", std::nullopt, ""},
      {"empty file", "", ""},
      {"one byte", "0", ""},
      {"format mark only", "00", ""},
      {"foreign prefix", "01abc", ""},
      {"other header", "xx00abc", ""},
      {"one byte of data", "000", "0"},
      {"data", "0010001", "10001"},
      {"raw bytes", std::string("00\0\xff\r\n", 6), std::string("\0\xff\r\n", 4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    fs::remove(File());
    if (c.contents) WriteOwn("", *c.contents);
    // Starting from "left over" shows that Restore clears the data even when it reads nothing.
    auto prefs = Prefs("left over");
    prefs->Restore();
    EXPECT_EQ(prefs->GetData(), c.data);
    EXPECT_EQ(prefs->Saved(), c.data);
  }
}

TEST_F(ApplPreferencesFileTest, FirstRunWritesTheFormatMarkAndTheTemplate) {
  auto prefs = Prefs();
  prefs->Restore();
  // "" grows to "1" and then to "10000", and the integer 1 at position 5 makes it "10001", stored
  // as "0010001".
  prefs->DefaultData("1");
  prefs->DefaultData("10000");
  prefs->SetPartInteger(1, 5, 1);
  prefs->Save();

  EXPECT_EQ(ReadBytes(File()), "0010001");
  EXPECT_EQ(New<FolderItem>(File())->MacType(), "PREF");
  EXPECT_EQ(New<FolderItem>(File())->MacCreator(), "MWRN");
  // A successful save leaves no shadow behind in the temporary folder.
  EXPECT_EQ(Names(Temporary()), std::vector<std::string>{});

  auto next = Prefs();
  next->Restore();
  EXPECT_EQ(next->GetData(), "10001");
}

TEST_F(ApplPreferencesFileTest, EmptyDataIsStoredAsTheFormatMarkAlone) {
  WriteOwn("", "00abc");
  auto prefs = Prefs();
  prefs->Restore();
  prefs->SetData("");
  prefs->Save();
  // Empty data is still written, as the mark alone, although Restore would read that file back as
  // empty.
  EXPECT_EQ(ReadBytes(File()), "00");
}

TEST_F(ApplPreferencesFileTest, UnchangedDataTouchesNothing) {
  {
    SCOPED_TRACE("no file, empty data");
    auto prefs = Prefs();
    prefs->Restore();
    prefs->Save();
    EXPECT_EQ(Names(config_), std::vector<std::string>{});
  }
  {
    SCOPED_TRACE("file restored as it was");
    WriteOwn("", "0010001");
    struct stat before {};
    ::stat(File().c_str(), &before);
    auto prefs = Prefs();
    prefs->Restore();
    prefs->SetPartData("1", 1);  // the same byte again
    prefs->Save();
    struct stat after {};
    ::stat(File().c_str(), &after);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_ctim.tv_nsec, before.st_ctim.tv_nsec);
    EXPECT_EQ(after.st_ctim.tv_sec, before.st_ctim.tv_sec);
    EXPECT_EQ(Names(config_), std::vector<std::string>{kName});
  }
}

TEST_F(ApplPreferencesFileTest, SaveModeWritesEvenWhenNothingChanged) {
  WriteOwn("", "0010001");
  const ino_t before = test::Inode(File());
  auto prefs = Prefs();
  prefs->Restore();
  // Save mode 1 forces a write; the new inode shows the file was replaced rather than written in
  // place.
  prefs->SetSaveMode(1);
  prefs->Save();
  EXPECT_NE(test::Inode(File()), before);
  EXPECT_EQ(ReadBytes(File()), "0010001");
}

TEST_F(ApplPreferencesFileTest, ChangeTestCountsLetterCase) {
  WriteOwn("", "00abc");
  auto prefs = Prefs();
  prefs->Restore();
  // "ABC" differs from the restored "abc" only in case, and that still counts as a change.
  prefs->SetData("ABC");
  prefs->Save();
  EXPECT_EQ(ReadBytes(File()), "00ABC");
}

TEST_F(ApplPreferencesFileTest, AnotherProgramsFileIsNeverTakenForOurOwn) {
  struct Case {
    const char* label;
    const char* type;
    const char* creator;
    const char* contents;
  };
  // Every case makes the plain name foreign: other codes, swapped codes, lower-case codes, or no
  // codes with contents that are not a "00" file. "0112341extra" starts with "01" and is refused.
  for (const Case& c : {Case{"other creator", "PREF", "XXXX", "00foreign"},
                        Case{"other type", "TEXT", "MWRN", "00foreign"},
                        Case{"no codes, other contents", "", "", "foreign"},
                        Case{"no codes, a newer format", "", "", "0112341extra"},
                        Case{"codes in other case", "pref", "mwrn", "00foreign"},
                        Case{"codes swapped", "MWRN", "PREF", "00foreign"}}) {
    SCOPED_TRACE(c.label);
    fs::remove_all(config_);
    fs::create_directories(config_);
    WriteFileWithCodes(File(), c.contents, c.type, c.creator);

    auto prefs = Prefs();
    // Stderr is captured around both Restore and Save so the notice can be shown to appear exactly
    // once across them.
    testing::internal::CaptureStderr();
    prefs->Restore();
    EXPECT_EQ(prefs->GetData(), "");
    prefs->SetData("C0001");
    prefs->Save();
    const std::string told = testing::internal::GetCapturedStderr();
    // The settings go to "_1", while the foreign file keeps its contents and type.
    EXPECT_EQ(ReadBytes(File("_1")), "00C0001");
    EXPECT_EQ(ReadBytes(File()), c.contents);
    EXPECT_EQ(New<FolderItem>(File())->MacType(), c.type);
    // Once, naming the file left alone and the one used instead.
    EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
    EXPECT_NE(told.find(File().string() + " ("), std::string::npos) << told;
    EXPECT_NE(told.find("left alone; the settings are kept in " + File("_1").string() + "\n"), std::string::npos)
        << told;

    // A later run finds "_1" as its own and reads the saved data back.
    auto next = Prefs();
    next->Restore();
    EXPECT_EQ(next->GetData(), "C0001");
  }
}

TEST_F(ApplPreferencesFileTest, ForeignFilesAndFoldersAreSkippedInTurn) {
  // The search skips the foreign file at the plain name and the folder at "_1", then stops at
  // "_2", the first own file, so "_3" is never read.
  WriteFileWithCodes(File(), "00one", "TEXT", "ttxt");
  fs::create_directory(File("_1"));
  WriteOwn("_2", "00ours");
  WriteOwn("_3", "00later");

  auto prefs = Prefs();
  EXPECT_EQ(prefs->MacFileMake(false)->Name(), std::string(kName) + "_2");
  prefs->Restore();
  EXPECT_EQ(prefs->GetData(), "ours");
}

TEST_F(ApplPreferencesFileTest, PlainNameFreedAgainIsUsedAgain) {
  WriteOwn("_1", "00old");
  auto prefs = Prefs();
  prefs->Restore();
  EXPECT_EQ(prefs->GetData(), "") << "the search stops at the first missing name";
  // With no own file found, MacFileMake returns nil and Save writes under the plain name, leaving
  // "_1" untouched.
  EXPECT_TRUE(prefs->MacFileMake(false).IsNil());
  prefs->SetData("new");
  prefs->Save();
  EXPECT_EQ(ReadBytes(File()), "00new");
  EXPECT_EQ(ReadBytes(File("_1")), "00old");
}

TEST_F(ApplPreferencesFileTest, UnreadableOwnFileRaisesAndKeepsTheRestoredCopy) {
  WriteOwn("", "00first");
  auto prefs = Prefs();
  prefs->Restore();
  fs::remove(File());
  fs::create_directory(File());  // a folder with our codes: it can be found but not read
  New<FolderItem>(File())->SetMacType("PREF");
  New<FolderItem>(File())->SetMacCreator("MWRN");

  // Reading a folder throws IOException; the data is cleared, but the saved copy keeps "first"
  // from the earlier restore.
  EXPECT_THROW(prefs->Restore(), IOException);
  EXPECT_EQ(prefs->GetData(), "");
  EXPECT_EQ(prefs->Saved(), "first");

  prefs->SetData("x");
  EXPECT_THROW(prefs->Save(), NilObjectException) << "a folder gives no file to write";
  EXPECT_TRUE(fs::is_directory(File()));
}

TEST_F(ApplPreferencesFileTest, NoPreferencesFolderRaisesNilObject) {
  WriteBytes(config_.parent_path() / "blocker", "");
  // A plain file named "blocker" stands where a folder is needed, so the config path beneath it
  // fails with ENOTDIR.
  const fs::path wanted = config_.parent_path() / "blocker" / "config";
  ::setenv("XDG_CONFIG_HOME", wanted.c_str(), 1);
  auto prefs = Prefs();
  try {
    prefs->Restore();
    ADD_FAILURE() << "no exception";
  } catch (const NilObjectException& e) {
    const std::string message = e.what();
    // The message must name the wanted path and give the system's text for ENOTDIR.
    EXPECT_NE(message.find(wanted.string()), std::string::npos) << message;
    EXPECT_NE(message.find(std::strerror(ENOTDIR)), std::string::npos) << message;
  }
  prefs->SetData("x");
  EXPECT_THROW(prefs->Save(), NilObjectException);
}

TEST_F(ApplPreferencesFileTest, ThingsFoundAtTheShadowsNameAreLeftAloneAndNeverWritten) {
  const fs::path victim = home_.Home() / "victim";
  // The stem plus the counter "000001", the first shadow name a save uses in the temporary folder.
  const std::string shadow = std::string(kName) + "000001";
  struct Case {
    const char* label;
    void (*plant)(const fs::path& at, const fs::path& victim);
  };
  // Each plant occupies the first shadow name: a link to a victim file, a link to a missing path,
  // a fifo, or a folder that is not empty. The save must neither write to them nor through them.
  const Case cases[] = {
      {"link to a file", [](const fs::path& at, const fs::path& v) { fs::create_symlink(v, at); }},
      {"dangling link", [](const fs::path& at, const fs::path& v) { fs::create_symlink(v.string() + "-new", at); }},
      {"fifo", [](const fs::path& at, const fs::path&) { ::mkfifo(at.c_str(), 0600); }},
      {"folder", [](const fs::path& at, const fs::path&) { fs::create_directories(at / "inside"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    fs::remove_all(config_);
    // The temporary folder is made private (0700), so the save uses it and meets the plant there.
    fs::create_directories(Temporary());
    ::chmod(Temporary().c_str(), 0700);
    WriteBytes(victim, "victim");
    WriteOwn("", "00old");
    c.plant(Temporary() / shadow, victim);

    auto prefs = Prefs();
    prefs->Restore();
    prefs->SetData("new");
    prefs->Save();

    EXPECT_EQ(ReadBytes(File()), "00new");
    EXPECT_EQ(ReadBytes(victim), "victim");
    // The dangling link's target must not be created by the save.
    EXPECT_FALSE(fs::exists(victim.string() + "-new"));
    EXPECT_EQ(Names(Temporary()), std::vector<std::string>{shadow}) << "only the plant is left";
  }
}

TEST_F(ApplPreferencesFileTest, AnotherSavesShadowIsLeftToItAndALeftoverRemoved) {
  const std::string stem = kName;
  fs::create_directories(Temporary());
  ::chmod(Temporary().c_str(), 0700);
  WriteOwn("", "00old");
  // The first shadow name is held by another save still writing. The second holds a killed save's
  // leftover, which this save removes while it leaves the live one alone.
  test::LiveWriter other_save(Temporary() / (stem + "000001"), "00theirs");
  WriteBytes(Temporary() / (stem + "000002"), std::string(4096, 'x'));  // a killed save's

  auto prefs = Prefs();
  prefs->Restore();
  prefs->SetData("new");
  prefs->Save();

  EXPECT_EQ(ReadBytes(File()), "00new");
  EXPECT_EQ(Names(Temporary()), std::vector<std::string>{stem + "000001"});
  EXPECT_EQ(ReadBytes(Temporary() / (stem + "000001")), "00theirs");
}

// The names made in some folders from now on, as the system reports them: a shadow that was
// made and then removed again shows here all the same.
class CreationWatch {
 public:
  // Non-blocking, so Drain stops when no events are pending instead of waiting for more.
  CreationWatch() : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}
  ~CreationWatch() { ::close(fd_); }
  CreationWatch(const CreationWatch&) = delete;
  CreationWatch& operator=(const CreationWatch&) = delete;

  void Watch(const fs::path& folder) {
    // IN_DONT_FOLLOW keeps a link at the folder name from being watched through, and IN_ONLYDIR
    // refuses plain files. A failed watch is not entered in folders_, so no names are ever
    // reported for that folder.
    const int wd = ::inotify_add_watch(fd_, folder.c_str(), IN_CREATE | IN_DONT_FOLLOW | IN_ONLYDIR);
    if (wd >= 0) folders_[wd] = folder;
  }
  // The names made in the folder since the watch began.
  std::vector<std::string> Made(const fs::path& folder) {
    // Drain runs first so that names made since the last call are counted.
    Drain();
    std::vector<std::string> names;
    for (const auto& [at, name] : made_) {
      if (at == folder) names.push_back(name);
    }
    return names;
  }

 private:
  void Drain() {
    // Each event is an inotify_event header followed by len bytes of name, so the walk steps by
    // the header size plus len. The buffer is aligned for the header cast.
    alignas(inotify_event) char buffer[4096];
    // Reads until read returns 0 or -1; with IN_NONBLOCK an empty queue gives -1 rather than
    // blocking.
    for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;) {
      for (char* p = buffer; p < buffer + n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(p);
        // Events with len 0 carry no name and are skipped.
        if (event->len > 0 && folders_.count(event->wd)) made_.emplace_back(folders_[event->wd], event->name);
        p += sizeof(inotify_event) + event->len;
      }
    }
  }

  int fd_;
  std::map<int, fs::path> folders_;
  std::vector<std::pair<fs::path, std::string>> made_;
};

// A hidden shadow beside the file is a dot, the stem, a dot, then twelve characters from a-z and
// 2-7.
bool IsHiddenShadow(const std::string& name) {
  return std::regex_match(name, std::regex("\\." + std::string(kName) + "\\.[a-z2-7]{12}"));
}

// Where the temporary folder's name is taken by a link, a file or another user's folder, the
// shadow must not go through it, nor may the file be written in place: the shadow goes beside
// the file. Watched as it happens, because the shadow is gone by the end of the save.
TEST_F(ApplPreferencesFileTest, UnsafeTemporaryFolderNeverRedirectsTheWrite) {
  const fs::path elsewhere = home_.Home() / "elsewhere";
  const fs::path old_inode = home_.Home() / "old-inode";
  enum class Shadow { kInTemporaryFolder, kBesideTheFile };
  struct Case {
    const char* label;
    void (*make)(const fs::path& temporary, const fs::path& elsewhere);
    Shadow shadow;
    bool needs_root;
  };
  // Three placements of the temporary folder's name send the shadow beside the file: a link to a
  // private folder, a plain file, and another user's world-writable folder. Our own world-writable
  // folder is still used, and its mode must end as 0700.
  const Case cases[] = {
      {"link to a private folder",
       [](const fs::path& t, const fs::path& e) {
         fs::create_directory(e);
         ::chmod(e.c_str(), 0700);
         fs::create_directory_symlink(e, t);
       },
       Shadow::kBesideTheFile, false},
      {"a plain file", [](const fs::path& t, const fs::path&) { WriteBytes(t, "x"); }, Shadow::kBesideTheFile, false},
      {"ours, open to everyone",
       [](const fs::path& t, const fs::path&) {
         fs::create_directory(t);
         ::chmod(t.c_str(), 0777);
       },
       Shadow::kInTemporaryFolder, false},
      {"someone else's",
       [](const fs::path& t, const fs::path&) {
         fs::create_directory(t);
         ::chmod(t.c_str(), 0777);
         ::chown(t.c_str(), 65534, 65534);
       },
       Shadow::kBesideTheFile, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Only root can chown a folder to another user, so that case is skipped for other users.
    if (c.needs_root && ::geteuid() != 0) continue;
    fs::remove_all(config_);
    fs::remove_all(elsewhere);
    fs::remove(old_inode);
    fs::create_directories(config_);
    WriteOwn("", "00old");
    fs::create_hard_link(File(), old_inode);  // sees any write into the file itself
    c.make(Temporary(), elsewhere);
    CreationWatch watch;
    // elsewhere may not exist in some cases; its watch then fails and reports no names.
    for (const fs::path& folder : {config_, Temporary(), elsewhere}) watch.Watch(folder);

    auto prefs = Prefs();
    prefs->Restore();
    prefs->SetData("new");
    prefs->Save();

    EXPECT_EQ(ReadBytes(File()), "00new");
    EXPECT_EQ(New<FolderItem>(File())->MacCreator(), "MWRN");
    // The hard link holds the old inode, so a write in place would show "00new" here.
    EXPECT_EQ(ReadBytes(old_inode), "00old") << "the file was written in place";
    EXPECT_EQ(watch.Made(elsewhere), std::vector<std::string>{});
    const std::vector<std::string> beside = watch.Made(config_);
    if (c.shadow == Shadow::kBesideTheFile) {
      EXPECT_EQ(watch.Made(Temporary()), std::vector<std::string>{});
      ASSERT_EQ(beside.size(), 1u);
      EXPECT_TRUE(IsHiddenShadow(beside[0])) << beside[0];
    } else {
      // In a usable temporary folder, the shadow takes the first counter name and is gone again
      // after the save.
      EXPECT_EQ(watch.Made(Temporary()), std::vector<std::string>{std::string(kName) + "000001"});
      EXPECT_EQ(beside, std::vector<std::string>{});
      struct stat st {};
      ::lstat(Temporary().c_str(), &st);
      EXPECT_EQ(st.st_mode & 0777, 0700u);
    }
    // The config folder ends with the temporary folder's entry and the file only, whatever stood
    // at that name.
    EXPECT_EQ(Names(config_), (std::vector<std::string>{".TemporaryItems", kName})) << "no shadow left beside";
    if (fs::exists(elsewhere)) {
      EXPECT_TRUE(fs::is_empty(elsewhere));
    }
  }
}

// A settings file kept with the user's dotfiles and linked into place: read through the link,
// replaced where it lies, with its permission bits, and the link stays.
TEST_F(ApplPreferencesFileTest, LinkedSettingsFileIsReplacedWhereItLies) {
  const fs::path dotfiles = home_.Home() / "dotfiles";
  fs::create_directories(dotfiles);
  WriteFileWithCodes(dotfiles / "mawarin", "00A0451", "PREF", "MWRN");
  ::chmod((dotfiles / "mawarin").c_str(), 0444);
  // The read-only file is linked into the config folder under the store's name.
  fs::create_symlink(dotfiles / "mawarin", File());

  auto prefs = Prefs();
  prefs->Restore();
  EXPECT_EQ(prefs->GetData(), "A0451");
  prefs->SetData("I0992");
  prefs->Save();

  EXPECT_TRUE(fs::is_symlink(File()));
  EXPECT_EQ(ReadBytes(dotfiles / "mawarin"), "00I0992");
  struct stat st {};
  ASSERT_EQ(::stat((dotfiles / "mawarin").c_str(), &st), 0);
  // The file is replaced rather than opened for writing, and the replacement keeps mode 0444.
  EXPECT_EQ(st.st_mode & 07777, 0444u);
  EXPECT_FALSE(fs::exists(File("_1")));
  EXPECT_FALSE(fs::exists(Temporary())) << "the shadow went beside the real file";
  // No shadow may be left in a temporary folder beside the real file either.
  EXPECT_EQ(Names(dotfiles / ".TemporaryItems"), std::vector<std::string>{});
}

// A link at the name that leads nowhere (a dotfiles set-up whose file is gone) is neither read
// nor written through: the settings are kept under the next name, and each run says so once,
// calling the link a link.
TEST_F(ApplPreferencesFileTest, DanglingLinkAtTheNameIsLeftAloneAndSaidToBeOne) {
  const fs::path gone = home_.Home() / "dotfiles" / "mawarin";
  fs::create_symlink(gone, File());
  // Two runs in a row: each must pass over the dangling link again and give the same notice, and
  // the second finds "_1" as its own.
  for (const char* data : {"A0451", "C0451"}) {
    SCOPED_TRACE(data);
    auto prefs = Prefs();
    testing::internal::CaptureStderr();
    prefs->Restore();
    prefs->SetData(data);
    prefs->Save();
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(told, "mawarin: " + File().string() + " is a link to " + gone.string() +
                        ", which leads nowhere, and is left alone; the settings are kept in " + File("_1").string() +
                        "\n");
    EXPECT_EQ(ReadBytes(File("_1")), std::string("00") + data);
    EXPECT_TRUE(fs::is_symlink(File()));
    EXPECT_FALSE(fs::exists(gone)) << "nothing made where it leads";
  }
}

// A save that fails says so, once, with the file and the reason, and keeps the file as it was.
TEST_F(ApplPreferencesFileTest, FailedSaveRaisesOneErrorNamingTheFileAndTheReason) {
  WriteOwn("", "00old");
  auto prefs = Prefs();
  prefs->Restore();
  prefs->SetData(std::string(100, 'd'));

  // Writes past 10 bytes fail with EFBIG, as a full disk or a quota would make them fail.
  struct rlimit saved {};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  // SIGXFSZ is ignored so a write over the limit fails with EFBIG instead of killing the test.
  // Both the limit and the handler are put back before any check runs.
  const auto saved_handler = ::signal(SIGXFSZ, SIG_IGN);
  // A soft limit of 10 bytes is below the 102 the save needs ("00" plus 100 'd').
  const rlimit small{10, saved.rlim_max};
  ::setrlimit(RLIMIT_FSIZE, &small);
  std::string message;
  try {
    prefs->Save();
  } catch (const IOException& e) {
    message = e.what();
  }
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, saved_handler);

  EXPECT_NE(message.find(File().string()), std::string::npos) << message;
  EXPECT_NE(message.find(std::strerror(EFBIG)), std::string::npos) << message;
  EXPECT_EQ(message.find('\n'), std::string::npos) << "one line";
  // After the failure the file keeps its old contents and no shadow remains.
  EXPECT_EQ(ReadBytes(File()), "00old");
  EXPECT_EQ(Names(Temporary()), std::vector<std::string>{});
}

TEST_F(ApplPreferencesFileTest, WithoutExtendedAttributesTheStoreStillKnowsItsOwnFile) {
  // Without extended attributes the codes are kept in a "._" companion file next to the settings
  // file.
  test::NoExtendedAttributes no_attributes;
  WriteBytes(File(), "foreign");  // another program's file: no companion

  auto first = Prefs();
  first->Restore();
  first->SetData("A0451");
  first->Save();
  EXPECT_EQ(ReadBytes(File("_1")), "00A0451") << "contents exactly as always";
  EXPECT_TRUE(fs::exists(config_ / ("._" + std::string(kName) + "_1")));
  EXPECT_EQ(ReadBytes(File()), "foreign");

  // Later runs must recognise "_1" through its companion rather than take it as foreign and move
  // on to "_2".
  for (const char* data : {"I0992", "I1002"}) {
    auto run = Prefs();
    run->Restore();
    EXPECT_NE(run->GetData(), "");
    run->SetData(data);
    run->Save();
    EXPECT_EQ(ReadBytes(File("_1")), std::string("00") + data);
  }
  EXPECT_FALSE(fs::exists(File("_2"))) << "every run found the same file";
  EXPECT_EQ(Names(Temporary()), std::vector<std::string>{});
}

// Whatever a file holds, and whatever codes it carries, Restore either takes its data or reads
// nothing.
TEST_F(ApplPreferencesFileTest, RestoreOfRandomFilesAcceptsTheDataOrNothing) {
  // A fixed seed makes any failing round repeat on every run.
  std::mt19937 rng(20261212);
  std::uniform_int_distribution<int> byte(0, 255);
  const std::string own_codes = "PREFMWRN";
  testing::internal::CaptureStderr();  // the notices of the files passed over
  for (int round = 0; round < 2000; ++round) {
    // The contents start with "00" half the time; the codes start with the store's own eight bytes
    // half the time, followed by random bytes. One round in eight instead uses a cut-off prefix of
    // the own codes.
    std::string contents = rng() % 2 ? "00" : "";
    for (int n = static_cast<int>(rng() % 40); n > 0; --n) contents.push_back(static_cast<char>(byte(rng)));
    std::string codes = rng() % 2 ? own_codes : "";
    for (int n = static_cast<int>(rng() % 40); n > 0; --n) codes.push_back(static_cast<char>(byte(rng)));
    if (rng() % 8 == 0) codes = own_codes.substr(0, rng() % 8);

    // Any attribute from the last round is removed. Raw codes are then set when present, and half
    // the time even when empty.
    WriteBytes(File(), contents);
    ::removexattr(File().c_str(), "user.com.apple.FinderInfo");
    if (!codes.empty() || rng() % 2) test::SetRawFinderInfo(File(), codes);

    auto prefs = Prefs();
    prefs->Restore();
    // A file is expected to be accepted when its first eight code bytes are the own codes or all
    // zero, with missing bytes counted as zero, and its contents are "00" plus at least one byte.
    // Codes cut to "PREF" pad to "PREF" plus four zeros, which is neither, so that file is
    // refused.
    const bool ours = codes.size() >= 8 && codes.compare(0, 8, own_codes) == 0;
    std::string type_and_creator = codes.substr(0, 8);
    type_and_creator.resize(8, '\0');
    const bool no_codes = type_and_creator == std::string(8, '\0');
    const bool accepted = (ours || no_codes) && contents.size() >= 3 && contents.compare(0, 2, "00") == 0;
    ASSERT_EQ(prefs->GetData(), accepted ? contents.substr(2) : "") << "round " << round;
  }
  testing::internal::GetCapturedStderr();
}

// cp -r, tar, rsync and git drop extended attributes: a restored copy without codes is still the
// game's own, read as such (not the defaults, not saved under the name "_1"), and gets its codes
// back.
TEST_F(ApplPreferencesFileTest, RestoredCopyWithoutCodesIsOursAndGetsItsCodesBack) {
  for (const bool attributes : {true, false}) {
    SCOPED_TRACE(attributes ? "codes in attributes" : "codes in companions");
    // The same check runs with codes in attributes and with codes in companion files.
    seams::SetExtendedAttributesUnsupported(!attributes);
    fs::remove_all(config_);
    fs::create_directories(config_);
    // Written as a copy would leave it, with neither an attribute nor a companion.
    WriteBytes(File(), "00A2341tail");  // no attribute, no companion

    auto prefs = Prefs();
    testing::internal::CaptureStderr();
    prefs->Restore();
    EXPECT_EQ(prefs->GetData(), "A2341tail");
    prefs->SetPartData("C", 1);
    prefs->Save();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "nothing to tell";

    EXPECT_EQ(ReadBytes(File()), "00C2341tail");
    EXPECT_EQ(New<FolderItem>(File())->MacType(), "PREF");
    EXPECT_EQ(New<FolderItem>(File())->MacCreator(), "MWRN");
    // A companion appears only when attributes are unsupported.
    EXPECT_EQ(fs::exists(config_ / ("._" + std::string(kName))), !attributes);
    EXPECT_FALSE(fs::exists(File("_1")));
  }
  seams::SetExtendedAttributesUnsupported(false);
}

// Returns at most size bytes from the start of the file, fewer if the file is shorter, trimmed by
// gcount.
std::string Head(const fs::path& path, std::size_t size) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes(size, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(size));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

// Contents the store cannot read (another format, a newer version's) are kept aside, with one line
// saying where, before the next save replaces them; a run that changes nothing touches nothing.
TEST_F(ApplPreferencesFileTest, UnreadableOwnFileIsKeptAsideBeforeItIsReplaced) {
  std::string random(300, '\0');
  std::mt19937 rng(17);
  for (char& c : random) c = static_cast<char>(rng());
  // The first byte is set to 'x' so the random contents can never begin with the "00" mark.
  random[0] = 'x';
  struct Case {
    const char* label;
    std::string contents;
    std::uintmax_t size;  // made up to this size with zero bytes, beyond what is read
  };
  const Case cases[] = {
      {"random bytes", random, 0},
      {"empty", "", 0},
      {"one byte", "0", 0},
      {"a newer format", "0112341extra", 0},
      {"far too large", "00A2341", 100u << 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    fs::remove_all(config_);
    fs::create_directories(config_);
    WriteOwn("", c.contents);
    if (c.size > 0) fs::resize_file(File(), c.size);
    // The size is taken after padding, so the kept copy can be compared whole.
    const std::uintmax_t size = fs::file_size(File());

    {
      SCOPED_TRACE("a run that changes nothing touches nothing");
      auto prefs = Prefs();
      prefs->Restore();
      EXPECT_EQ(prefs->GetData(), "");
      prefs->Save();
      // Only the original file remains: nothing was kept aside and nothing was written.
      EXPECT_EQ(Names(config_), std::vector<std::string>{kName});
    }
    // The first save keeps the contents as ".unreadable". The second finds that name taken and
    // uses ".unreadable_1".
    for (const char* kept : {".unreadable", ".unreadable_1"}) {
      auto prefs = Prefs();
      prefs->Restore();
      prefs->SetData("10001");
      testing::internal::CaptureStderr();
      prefs->Save();
      const std::string told = testing::internal::GetCapturedStderr();

      EXPECT_EQ(ReadBytes(File()), "0010001");
      EXPECT_EQ(fs::file_size(File(kept)), size) << "kept whole";
      EXPECT_EQ(Head(File(kept), c.contents.size()), c.contents);
      EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
      EXPECT_NE(told.find(File().string() + " could not be read; they are kept as " + File(kept).string()),
                std::string::npos)
          << told;
      // The next run finds its file of the same kind again: the earlier copy is never written over.
      WriteOwn("", c.contents);
      // The unreadable contents are put back, at full size, for the next round.
      if (c.size > 0) fs::resize_file(File(), c.size);
    }
    // The first kept copy still has its full size after the second save.
    EXPECT_EQ(fs::file_size(File(".unreadable")), size);
  }
}


}  // namespace
}  // namespace mawarin
