/*
 * Exercises FSpExchangeFiles on records holding a volume number, a folder number and a name
 * encoded with EncodeMacJapanese and cut to kFSSpecNameLimit bytes. A successful exchange swaps
 * contents and type and creator codes between two folders. Each refused case must return its own
 * error code and leave the files untouched, whichever side the bad record is on. Further tests
 * cover a folder replaced after its number was taken, files on two filesystems, and companions
 * used when extended attributes are off.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/files/exchange/FSpExchangeFiles.h"
#include "platform/files/FolderItem.h"
#include "platform/files/TextEncoding.h"
#include "tests/support/Files.h"
#include "tests/support/TempConfigHome.h"

namespace mawarin {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::WriteBytes;
using test::WriteFileWithCodes;

// The record of a file, built as the shadow filer builds it.
Ref<MemoryBlock> RecordOf(const fs::path& path) {
  Ref<FolderItem> item = New<FolderItem>(path);
  Ref<MemoryBlock> record = New<MemoryBlock>(kFSSpecSize);
  record->SetShort(kFSSpecVRefNum, item->MacVRefNum());
  record->SetLong(kFSSpecParID, item->MacDirID());
  // Names longer than kFSSpecNameLimit bytes after encoding keep only their prefix, which the
  // cut-name case below relies on.
  record->SetPString(kFSSpecName, EncodeMacJapanese(item->Name()).substr(0, kFSSpecNameLimit));
  return record;
}

OSErr Exchange(const Ref<MemoryBlock>& a, const Ref<MemoryBlock>& b) { return FSpExchangeFiles(*a, *b); }

class FSpExchangeFilesTest : public testing::Test {
 protected:
  FSpExchangeFilesTest() {
    fs::create_directories(one_);
    fs::create_directories(two_);
  }

  // Declared before one_ and two_ so that it is built first; members are set up in declaration
  // order, and both paths read home_.Home().
  test::TempConfigHome home_;
  fs::path one_ = home_.Home() / "one";
  fs::path two_ = home_.Home() / "two";
};

TEST_F(FSpExchangeFilesTest, ExchangesContentsAndCodesAcrossFolders) {
  WriteFileWithCodes(one_ / "まわりんの設定", "old", "PREF", "MWRN");
  WriteFileWithCodes(two_ / "まわりんの設定000001", "new", "NEW!", "SHDW");

  // ASSERT, so the checks below never run on a failed exchange.
  ASSERT_EQ(Exchange(RecordOf(one_ / "まわりんの設定"), RecordOf(two_ / "まわりんの設定000001")), noErr);
  EXPECT_EQ(ReadBytes(one_ / "まわりんの設定"), "new");
  EXPECT_EQ(ReadBytes(two_ / "まわりんの設定000001"), "old");
  // The codes travel with the contents: the first file now has type NEW!, and the second has the
  // creator MWRN that the first file had.
  EXPECT_EQ(New<FolderItem>(one_ / "まわりんの設定")->MacType(), "NEW!");
  EXPECT_EQ(New<FolderItem>(two_ / "まわりんの設定000001")->MacCreator(), "MWRN");
}

TEST_F(FSpExchangeFilesTest, RefusesWhatItCannotExchangeAndChangesNothing) {
  WriteBytes(one_ / "a", "a");
  WriteBytes(two_ / "b", "b");
  fs::create_directory(two_ / "folder");
  fs::create_symlink(two_ / "b", two_ / "link");
  const std::string long_name(63, 'n');
  WriteBytes(two_ / (long_name + "xyz"), "long");
  WriteBytes(two_ / long_name, "cut");

  Ref<MemoryBlock> unknown_folder = RecordOf(two_ / "b");
  // A folder number the test takes to match no folder.
  unknown_folder->SetLong(kFSSpecParID, 999999);
  Ref<MemoryBlock> wrong_volume = RecordOf(two_ / "b");
  wrong_volume->SetShort(kFSSpecVRefNum, 12345);
  Ref<MemoryBlock> empty_name = RecordOf(two_ / "b");
  empty_name->SetPString(kFSSpecName, "");
  // Cut to its first 63 bytes, the name is that of another file.
  Ref<MemoryBlock> cut_name = RecordOf(two_ / (long_name + "xyz"));

  struct Case {
    const char* label;
    Ref<MemoryBlock> second;
    OSErr expected;
  };
  const Case cases[] = {
      {"missing file", RecordOf(two_ / "missing"), fnfErr},
      {"folder", RecordOf(two_ / "folder"), notAFileErr},
      {"link", RecordOf(two_ / "link"), notAFileErr},
      {"unknown folder id", unknown_folder, dirNFErr},
      {"wrong volume", wrong_volume, dirNFErr},
      {"empty name", empty_name, bdNamErr},
      {"name that fills the record", cut_name, bdNamErr},
      {"record too small", New<MemoryBlock>(10), paramErr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Both argument orders are tried, so each record is checked whichever side it is on.
    EXPECT_EQ(Exchange(RecordOf(one_ / "a"), c.second), c.expected);
    EXPECT_EQ(Exchange(c.second, RecordOf(one_ / "a")), c.expected);
    // After every refused case, none of the three files has changed.
    EXPECT_EQ(ReadBytes(one_ / "a"), "a");
    EXPECT_EQ(ReadBytes(two_ / "b"), "b");
    EXPECT_EQ(ReadBytes(two_ / long_name), "cut");
  }
}

TEST_F(FSpExchangeFilesTest, FolderReplacedSinceItsIdWasGivenIsNotFollowed) {
  WriteBytes(one_ / "a", "a");
  WriteBytes(two_ / "b", "b");
  const Ref<MemoryBlock> record = RecordOf(two_ / "b");
  // The folder is renamed away and a new folder with the same path gets a file of the same name.
  // The record's folder number still belongs to the old folder, so the call must give dirNFErr
  // instead of finding the path again.
  fs::rename(two_, home_.Home() / "moved");
  fs::create_directory(two_);
  WriteBytes(two_ / "b", "planted");

  EXPECT_EQ(Exchange(RecordOf(one_ / "a"), record), dirNFErr);
  EXPECT_EQ(ReadBytes(two_ / "b"), "planted");
  EXPECT_EQ(ReadBytes(one_ / "a"), "a");
}

TEST_F(FSpExchangeFilesTest, FilesOnTwoFilesystemsAreRefused) {
  struct stat here {}, there {};
  // Skips unless /dev/shm exists and lies on another device than the test folder.
  if (::stat(one_.c_str(), &here) != 0 || ::stat("/dev/shm", &there) != 0 || here.st_dev == there.st_dev) {
    GTEST_SKIP() << "no second filesystem at /dev/shm";
  }
  // The process id in the name keeps parallel runs apart.
  const fs::path other = fs::path("/dev/shm") / ("mawarin-exchange-" + std::to_string(::getpid()));
  WriteBytes(other, "other");
  WriteBytes(one_ / "a", "a");
  EXPECT_EQ(Exchange(RecordOf(one_ / "a"), RecordOf(other)), diffVolErr);
  EXPECT_EQ(ReadBytes(other), "other");
  fs::remove(other);
}

TEST_F(FSpExchangeFilesTest, WithoutAttributesTheCompanionsFollowTheContents) {
  // While this object lives, files are handled as on a filesystem without user attributes, so
  // codes go into companions.
  test::NoExtendedAttributes no_attributes;
  WriteFileWithCodes(one_ / "base", "old", "PREF", "MWRN");
  WriteFileWithCodes(two_ / "shadow", "new", "NEW!", "SHDW");
  WriteBytes(two_ / "plain", "plain");

  EXPECT_EQ(Exchange(RecordOf(one_ / "base"), RecordOf(two_ / "shadow")), noErr);
  EXPECT_EQ(New<FolderItem>(one_ / "base")->MacType(), "NEW!");
  EXPECT_EQ(New<FolderItem>(two_ / "shadow")->MacType(), "PREF");

  // Codes on one side only move to the other side with the contents.
  EXPECT_EQ(Exchange(RecordOf(one_ / "base"), RecordOf(two_ / "plain")), noErr);
  EXPECT_EQ(ReadBytes(one_ / "base"), "plain");
  // plain had no codes, so base ends with an empty type while its old codes move to the other
  // file.
  EXPECT_EQ(New<FolderItem>(one_ / "base")->MacType(), "");
  EXPECT_EQ(New<FolderItem>(two_ / "plain")->MacType(), "NEW!");
}

}  // namespace
}  // namespace mawarin
