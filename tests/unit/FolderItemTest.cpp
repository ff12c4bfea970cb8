/*
 * Tests FolderItem against the real filesystem inside a temporary home: existence and its errors,
 * path walking, deletion, renames over a target, hard-link copies and deletion of leftovers unless
 * in use. Type and creator codes are kept in the user.com.apple.FinderInfo attribute or, with
 * attributes off, in a "._" AppleDouble companion. The private temporary folder and the volume and
 * folder numbers are covered too. The AppleDouble parser is also fed damaged input from a
 * fixed-seed generator. AsAPlainUser drops the capabilities that let root read and write past mode
 * bits, so the mode-based cases give the same result for any user.
 */
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>

#include "platform/base/Exceptions.h"
#include "platform/files/internal/FinderInfo.h"
#include "platform/files/FolderItem.h"
#include "platform/files/FilesSeams.h"
#include "tests/support/Files.h"
#include "tests/support/TempConfigHome.h"

namespace mawarin {
namespace {

namespace fs = std::filesystem;
using test::Inode;
using test::RawFinderInfo;
using test::ReadBytes;
using test::WriteBytes;

class FolderItemTest : public testing::Test {
 protected:
  FolderItemTest() { fs::create_directories(dir_); }

  Ref<FolderItem> Item(const std::string& name) const { return New<FolderItem>(dir_ / name); }

  test::TempConfigHome home_;
  // Declared after home_ so that home_ exists when this path is built.
  fs::path dir_ = home_.Home() / "files";
};

TEST_F(FolderItemTest, ExistsForAnythingAtTheNameDirectoryOnlyForFolders) {
  WriteBytes(dir_ / "plain", "x");
  fs::create_directory(dir_ / "folder");
  fs::create_symlink(dir_ / "nowhere", dir_ / "dangling");
  fs::create_directory_symlink(dir_ / "folder", dir_ / "folder-link");
  ::mkfifo((dir_ / "fifo").c_str(), 0600);

  struct Case {
    const char* name;
    bool exists;
    bool directory;
  };
  // A dangling link exists, since the name itself is there, and a link to a folder counts as a
  // directory; a fifo exists but is not one.
  for (const Case& c : {Case{"plain", true, false}, Case{"folder", true, true}, Case{"dangling", true, false},
                        Case{"folder-link", true, true}, Case{"fifo", true, false}, Case{"missing", false, false}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Item(c.name)->Exists(), c.exists);
    EXPECT_EQ(Item(c.name)->Directory(), c.directory);
    EXPECT_EQ(Item(c.name)->Name(), c.name);
  }
}

// Only "no such file" means that nothing is there; what cannot be looked up may well be there.
TEST_F(FolderItemTest, ExistsRaisesWhenTheSystemCannotTell) {
  WriteBytes(dir_ / "plain", "x");
  struct Case {
    fs::path path;
    int error;
  };
  // A path through a plain file gives ENOTDIR, and a 300-byte name gives ENAMETOOLONG; both must
  // throw with the path in the message instead of answering false.
  for (const Case& c : {Case{dir_ / "plain" / "below", ENOTDIR}, Case{dir_ / std::string(300, 'n'), ENAMETOOLONG}}) {
    SCOPED_TRACE(c.path.string());
    try {
      New<FolderItem>(c.path)->Exists();
      ADD_FAILURE() << "no exception";
    } catch (const IOException& e) {
      EXPECT_EQ(e.ErrorNumber(), c.error);
      EXPECT_NE(std::string(e.what()).find(c.path.string()), std::string::npos) << e.what();
    }
  }
  EXPECT_FALSE(Item("missing")->Exists());
  EXPECT_TRUE(Item("plain")->PlainFile());
  EXPECT_FALSE(Item("missing")->PlainFile());
  // PlainFile is false for a missing name and for a folder.
  EXPECT_FALSE(New<FolderItem>(dir_)->PlainFile());
}

TEST_F(FolderItemTest, ChildAndParentWalkThePath) {
  Ref<FolderItem> folder = New<FolderItem>(dir_);
  Ref<FolderItem> child = folder->Child("まわりんの設定");
  EXPECT_EQ(child->Name(), "まわりんの設定");
  EXPECT_EQ(child->NativePath(), (dir_ / "まわりんの設定").string());
  EXPECT_EQ(child->Parent()->NativePath(), dir_.string());
  // The root has no parent, so Parent gives a nil reference.
  EXPECT_TRUE(New<FolderItem>("/")->Parent().IsNil());
}

TEST_F(FolderItemTest, DeleteTakesFilesAndEmptyFoldersOnly) {
  WriteBytes(dir_ / "file", "x");
  fs::create_directory(dir_ / "empty");
  fs::create_directory(dir_ / "full");
  WriteBytes(dir_ / "full" / "inside", "x");

  EXPECT_TRUE(Item("file")->Delete());
  EXPECT_TRUE(Item("empty")->Delete());
  // A folder with contents is refused, and a missing name gives false.
  EXPECT_FALSE(Item("full")->Delete());
  EXPECT_FALSE(Item("missing")->Delete());
  EXPECT_EQ(test::Names(dir_), std::vector<std::string>{"full"});
}

TEST_F(FolderItemTest, MoveFileToReplacesTheTargetInOneStep) {
  WriteBytes(dir_ / "new", "new contents");
  WriteBytes(dir_ / "old", "old");
  // The inode is read before the move, so the check below can show that the file was renamed, not
  // copied.
  const ino_t moved = Inode(dir_ / "new");

  ASSERT_TRUE(Item("new")->MoveFileTo(Item("old")));
  EXPECT_EQ(ReadBytes(dir_ / "old"), "new contents");
  EXPECT_EQ(Inode(dir_ / "old"), moved);  // renamed, not copied
  EXPECT_FALSE(fs::exists(dir_ / "new"));

  // A target that does not exist yet simply becomes the file's new name.
  ASSERT_TRUE(Item("old")->MoveFileTo(New<FolderItem>(home_.Home() / "elsewhere")));
  EXPECT_EQ(ReadBytes(home_.Home() / "elsewhere"), "new contents");
}

TEST_F(FolderItemTest, MoveFileToAnotherFilesystemFailsAndKeepsTheFile) {
  struct stat here {}, there {};
  if (::stat(dir_.c_str(), &here) != 0 || ::stat("/dev/shm", &there) != 0 || here.st_dev == there.st_dev) {
    GTEST_SKIP() << "no second filesystem at /dev/shm";
  }
  WriteBytes(dir_ / "file", "contents");
  const fs::path target = fs::path("/dev/shm") / ("mawarin-move-" + std::to_string(::getpid()));
  // Across filesystems the move fails and the file stays where it was.
  EXPECT_FALSE(Item("file")->MoveFileTo(New<FolderItem>(target)));
  EXPECT_EQ(ReadBytes(dir_ / "file"), "contents");
  EXPECT_FALSE(fs::exists(target));
}

TEST_F(FolderItemTest, CodesLiveInTheFinderInfoAttributeAtBytesZeroAndFour) {
  WriteBytes(dir_ / "file", "x");
  Ref<FolderItem> file = Item("file");
  EXPECT_EQ(file->MacType(), "");
  EXPECT_EQ(file->MacCreator(), "");

  file->SetMacCreator("MWRN");
  file->SetMacType("PREF");
  EXPECT_EQ(file->MacType(), "PREF");
  EXPECT_EQ(file->MacCreator(), "MWRN");
  // A new attribute is 32 bytes: the type in bytes 0 to 3, the creator in 4 to 7 and zeros after.
  EXPECT_EQ(RawFinderInfo(dir_ / "file"), std::string("PREFMWRN") + std::string(24, '\0'));
  EXPECT_EQ(ReadBytes(dir_ / "file"), "x");  // the contents stay as they are
}

TEST_F(FolderItemTest, SettingACodeKeepsTheRestOfTheFinderInfo) {
  WriteBytes(dir_ / "file", "x");
  std::string info = "TEXTttxt";
  // Bytes 8 to 31 hold their own index, so any change past the codes shows.
  for (int i = 8; i < 32; ++i) info.push_back(static_cast<char>(i));
  test::SetRawFinderInfo(dir_ / "file", info);

  Item("file")->SetMacType("PREF");
  const std::optional<std::string> raw = RawFinderInfo(dir_ / "file");
  ASSERT_TRUE(raw);
  EXPECT_EQ(raw->substr(0, 8), "PREFttxt");
  EXPECT_EQ(raw->substr(8), info.substr(8));
}

TEST_F(FolderItemTest, CodesReadFromAttributesOfAnyShape) {
  struct Case {
    const char* label;
    std::string raw;
    std::string type;
    std::string creator;
  };
  // The length argument is needed; a plain "\0\0" literal would give an empty string.
  const std::string two_nuls("\0\0", 2);
  const Case cases[] = {
      {"empty", "", "", ""},
      {"type only", "TEXT", "TEXT", ""},
      {"cut inside the creator", "PREFMW", "PREF", "MW" + two_nuls},
      {"full", "PREFMWRN" + std::string(24, '\0'), "PREF", "MWRN"},
      {"longer than usual", "PREFMWRN" + std::string(100, 'z'), "PREF", "MWRN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Each case rewrites the file and removes the attribute left by the case before, so only its
    // own raw bytes are read.
    WriteBytes(dir_ / "file", "x");
    ::removexattr((dir_ / "file").c_str(), "user.com.apple.FinderInfo");
    test::SetRawFinderInfo(dir_ / "file", c.raw);
    EXPECT_EQ(Item("file")->MacType(), c.type);
    EXPECT_EQ(Item("file")->MacCreator(), c.creator);
  }
}

TEST_F(FolderItemTest, ShortCodesArePaddedWithSpacesAndLongOnesCut) {
  WriteBytes(dir_ / "file", "x");
  Item("file")->SetMacType("ab");
  Item("file")->SetMacCreator("MWRNXYZ");
  // Short codes are filled with spaces to four bytes, and long ones keep their first four.
  EXPECT_EQ(Item("file")->MacType(), "ab  ");
  EXPECT_EQ(Item("file")->MacCreator(), "MWRN");
}

TEST_F(FolderItemTest, SettingCodesOfAMissingFileThrows) {
  EXPECT_THROW(Item("missing")->SetMacType("PREF"), IOException);
  // Setting a code does not create the file.
  EXPECT_FALSE(fs::exists(dir_ / "missing"));
}

// Where the filesystem keeps no user attributes the codes go into an AppleDouble companion,
// which must travel with the file, or the program would not know its own file again.
class FolderItemWithoutAttributesTest : public FolderItemTest {
 protected:
  // A member, so attributes are off for the whole of every test of this fixture.
  test::NoExtendedAttributes no_attributes_;
};

TEST_F(FolderItemWithoutAttributesTest, CodesGoIntoAnAppleDoubleCompanion) {
  WriteBytes(dir_ / "file", "contents");
  Item("file")->SetMacCreator("MWRN");
  Item("file")->SetMacType("PREF");

  EXPECT_EQ(Item("file")->MacType(), "PREF");
  EXPECT_EQ(Item("file")->MacCreator(), "MWRN");
  EXPECT_FALSE(RawFinderInfo(dir_ / "file"));
  EXPECT_EQ(ReadBytes(dir_ / "file"), "contents");

  const std::optional<std::string> companion = ReadBytes(dir_ / "._file");
  ASSERT_TRUE(companion);
  // The Finder info entry starts at byte 38 and is 32 bytes long, so the companion ends at 38 + 32
  // = 70.
  ASSERT_EQ(companion->size(), 70u);
  EXPECT_EQ(companion->substr(0, 8), std::string("\x00\x05\x16\x07\x00\x02\x00\x00", 8));
  EXPECT_EQ(companion->substr(24, 2), std::string("\x00\x01", 2));              // one entry:
  EXPECT_EQ(companion->substr(26, 12), std::string("\0\0\0\x09\0\0\0\x26\0\0\0\x20", 12));  // id 9 at 38
  EXPECT_EQ(companion->substr(38, 8), "PREFMWRN");
}

TEST_F(FolderItemWithoutAttributesTest, CompanionMovesAndGoesWithItsFile) {
  WriteBytes(dir_ / "file", "contents");
  Item("file")->SetMacType("PREF");
  WriteBytes(dir_ / "target", "old");

  ASSERT_TRUE(Item("file")->MoveFileTo(Item("target")));
  EXPECT_EQ(Item("target")->MacType(), "PREF");
  // The moved file's companion went to the new name, leaving none under the old one.
  EXPECT_FALSE(fs::exists(dir_ / "._file"));

  // A file without codes moved over one with codes must not inherit them.
  WriteBytes(dir_ / "plain", "plain");
  ASSERT_TRUE(Item("plain")->MoveFileTo(Item("target")));
  // The target's old companion is replaced along with the file, so no code survives.
  EXPECT_EQ(Item("target")->MacType(), "");

  Item("target")->SetMacType("PREF");
  ASSERT_TRUE(Item("target")->Delete());
  // Delete takes the companion with the file, leaving the folder empty.
  EXPECT_EQ(test::Names(dir_), std::vector<std::string>{});
}

TEST_F(FolderItemWithoutAttributesTest, CompanionOfAFileFromElsewhereIsReadWhereAttributesWork) {
  WriteBytes(dir_ / "file", "contents");
  Item("file")->SetMacType("PREF");
  // Turned on only for this read, to show that an existing companion is still found where
  // attributes work.
  seams::SetExtendedAttributesUnsupported(false);
  EXPECT_EQ(Item("file")->MacType(), "PREF");
  seams::SetExtendedAttributesUnsupported(true);
}

// Companion files come from anywhere; a broken one must read as no codes, never out of bounds.
TEST(AppleDouble, BrokenCompanionsReadAsNothingOrAsTheirEntry) {
  FinderInfoBytes info{};
  SetCodeAt(info, kTypeOffset, "PREF");
  SetCodeAt(info, kCreatorOffset, "MWRN");
  // The whole companion parses back to its Finder info; every shorter prefix must be rejected.
  const std::string whole = MakeAppleDouble(info);
  ASSERT_EQ(ParseAppleDouble(whole), info);
  for (std::size_t size = 0; size < whole.size(); ++size) {
    EXPECT_FALSE(ParseAppleDouble(whole.substr(0, size))) << "cut to " << size;
  }

  // A fixed seed gives the same damage on every run, so a failure repeats.
  std::mt19937 rng(7);
  for (int round = 0; round < 20000; ++round) {
    std::string bytes = whole;
    // One to four bytes are overwritten; then in one round of four the bytes are cut to a random
    // length, and in one of four up to 63 bytes are appended.
    for (int n = 1 + static_cast<int>(rng() % 4); n > 0; --n) {
      bytes[rng() % bytes.size()] = static_cast<char>(rng());
    }
    if (rng() % 4 == 0) bytes.resize(rng() % (bytes.size() + 1));
    if (rng() % 4 == 0) bytes.append(rng() % 64, static_cast<char>(rng()));
    const std::optional<FinderInfoBytes> parsed = ParseAppleDouble(bytes);
    // When the bytes are at least full length and their first 38 bytes match, the entry must be
    // read as it stands, damage included. In other rounds either result is accepted; the parse
    // only has to return.
    if (bytes.size() >= whole.size() && bytes.compare(0, 38, whole, 0, 38) == 0) {
      ASSERT_TRUE(parsed) << "round " << round;  // header and entry intact: the entry is read
      EXPECT_EQ(std::string(parsed->begin(), parsed->end()), bytes.substr(38, 32));
    }
  }
}

TEST_F(FolderItemTest, TemporaryFolderIsPrivateAndOnTheItemsFilesystem) {
  // The temporary folder of any item in dir_ is dir_/.TemporaryItems, made if it is missing.
  Ref<FolderItem> temporary = Item("まわりんの設定")->TemporaryFolder();
  ASSERT_TRUE(temporary);
  EXPECT_EQ(temporary->NativePath(), (dir_ / ".TemporaryItems").string());
  struct stat st {}, parent {};
  // lstat, so a link at that name would show as a link and not with its target's mode.
  ASSERT_EQ(::lstat((dir_ / ".TemporaryItems").c_str(), &st), 0);
  ASSERT_EQ(::stat(dir_.c_str(), &parent), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(st.st_uid, ::geteuid());
  EXPECT_EQ(st.st_dev, parent.st_dev);
  // A second item gets the same folder again.
  EXPECT_EQ(Item("other")->TemporaryFolder()->NativePath(), temporary->NativePath());
}

TEST_F(FolderItemTest, TemporaryFolderOfOursThatWasOpenedUpIsClosedAgain) {
  // A folder of ours left open to all must come back as 0700.
  fs::create_directory(dir_ / ".TemporaryItems");
  ::chmod((dir_ / ".TemporaryItems").c_str(), 0777);
  ASSERT_TRUE(Item("file")->TemporaryFolder());
  struct stat st {};
  ::lstat((dir_ / ".TemporaryItems").c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(FolderItemTest, NoTemporaryFolderWhereItsNameIsTakenByALinkOrAFile) {
  const fs::path victim = home_.Home() / "victim";
  fs::create_directory(victim);
  ::chmod(victim.c_str(), 0700);

  for (const char* kind : {"link", "file"}) {
    SCOPED_TRACE(kind);
    // Removes what the previous kind left at the name.
    fs::remove(dir_ / ".TemporaryItems");
    if (std::string(kind) == "link") {
      fs::create_directory_symlink(victim, dir_ / ".TemporaryItems");
    } else {
      WriteBytes(dir_ / ".TemporaryItems", "x");
    }
    EXPECT_TRUE(Item("file")->TemporaryFolder().IsNil());
  }
  // The folder the link pointed to stays empty, so nothing was made through the link.
  EXPECT_TRUE(fs::is_empty(victim));
}

TEST_F(FolderItemTest, NoTemporaryFolderOwnedBySomeoneElse) {
  // Giving a folder to another user id needs root.
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a folder to another user";
  fs::create_directory(dir_ / ".TemporaryItems");
  ::chmod((dir_ / ".TemporaryItems").c_str(), 0700);
  ASSERT_EQ(::chown((dir_ / ".TemporaryItems").c_str(), 65534, 65534), 0);
  EXPECT_TRUE(Item("file")->TemporaryFolder().IsNil());
}

TEST_F(FolderItemTest, VolumeAndFolderNumbersNameTheHoldingFolder) {
  fs::create_directory(dir_ / "sub");
  const auto a = Item("a");
  const auto b = Item("b");
  const auto in_sub = New<FolderItem>(dir_ / "sub" / "c");

  EXPECT_NE(a->MacVRefNum(), 0);
  EXPECT_NE(a->MacDirID(), 0);
  EXPECT_EQ(a->MacDirID(), b->MacDirID());
  EXPECT_EQ(a->MacVRefNum(), in_sub->MacVRefNum());
  EXPECT_NE(a->MacDirID(), in_sub->MacDirID());
  // Items need not exist; the numbers describe the holding folder, and a folder that does not
  // exist gives 0.
  EXPECT_EQ(New<FolderItem>(dir_ / "missing" / "x")->MacDirID(), 0);
}

TEST_F(FolderItemTest, KeepCopyAsGivesTheContentsANewNameAndNeverReplacesOne) {
  WriteBytes(dir_ / "file", "contents");
  ASSERT_TRUE(Item("file")->KeepCopyAs(Item("kept")));
  EXPECT_EQ(ReadBytes(dir_ / "kept"), "contents");
  // The same inode shows that a hard link was made.
  EXPECT_EQ(Inode(dir_ / "kept"), Inode(dir_ / "file")) << "the same file, where links are had";

  WriteBytes(dir_ / "other", "other");
  const Ref<FolderItem> other = Item("other");
  // KeepCopyAs never replaces an existing name; the failure is reported through LastErrorCode as
  // EEXIST.
  EXPECT_FALSE(other->KeepCopyAs(Item("kept")));
  EXPECT_EQ(other->LastErrorCode(), EEXIST);
  EXPECT_EQ(ReadBytes(dir_ / "kept"), "contents");
  const Ref<FolderItem> missing = Item("missing");
  EXPECT_FALSE(missing->KeepCopyAs(Item("kept-missing")));
  EXPECT_EQ(missing->LastErrorCode(), ENOENT);
  EXPECT_FALSE(fs::exists(dir_ / "kept-missing"));

  // Through a link to a file on another filesystem: a copy of what the link leads to.
  struct stat here {}, there {};
  if (::stat(dir_.c_str(), &here) != 0 || ::stat("/dev/shm", &there) != 0 || here.st_dev == there.st_dev) {
    GTEST_SKIP() << "no second filesystem at /dev/shm";
  }
  const fs::path far = fs::path("/dev/shm") / ("mawarin-keep-" + std::to_string(::getpid()));
  WriteBytes(far, std::string(200000, 'f'));
  fs::create_symlink(far, dir_ / "link");
  // A hard link cannot cross filesystems, so the contents are copied. The source is removed before
  // reading, so the result must be a real file.
  EXPECT_TRUE(Item("link")->KeepCopyAs(Item("copied")));
  fs::remove(far);
  EXPECT_FALSE(fs::is_symlink(dir_ / "copied"));
  EXPECT_EQ(ReadBytes(dir_ / "copied"), std::string(200000, 'f'));
}

TEST_F(FolderItemTest, StrayCompanionIsDeletedOnlyWhileNothingHasItsName) {
  WriteBytes(dir_ / "._file", "companion");
  WriteBytes(dir_ / "file", "file");
  // The companion stays while a file of its name exists.
  EXPECT_FALSE(Item("file")->DeleteStrayCompanion());
  EXPECT_EQ(ReadBytes(dir_ / "._file"), "companion");
  EXPECT_EQ(ReadBytes(dir_ / "file"), "file");

  fs::remove(dir_ / "file");
  EXPECT_TRUE(Item("file")->DeleteStrayCompanion());
  EXPECT_EQ(test::Names(dir_), std::vector<std::string>{}) << "the name was held, and let go again";
}

// Runs the action on a thread of its own that the permission bits bind as they bind any user: for
// root, without its power to read and write past them.
void AsAPlainUser(const std::function<void()>& action) {
  std::thread thread([&] {
    // Capability version 3 with pid 0 means the calling thread, and data[0] holds capabilities 0
    // to 31, where both DAC capabilities lie. On Linux capabilities belong to each thread, so only
    // this thread loses them. If capget fails, the thread runs unchanged.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (::syscall(SYS_capget, &header, data) == 0) {
      data[0].effective &= ~((1U << CAP_DAC_OVERRIDE) | (1U << CAP_DAC_READ_SEARCH));
      ::syscall(SYS_capset, &header, data);
    }
    action();
  });
  thread.join();
}

// A leftover of this user's goes whichever way its mode lets it be opened, unless a writer holds
// its lock or it cannot be opened at all: then nobody can tell that it is not in use.
TEST_F(FolderItemTest, DeleteUnlessInUseRemovesAnUnlockedFileThatOpensForReadingOrWriting) {
  struct Case {
    const char* name;
    mode_t mode;
    bool locked;
    bool deleted;
  };
  const Case cases[] = {
      {"readable and writable", 0600, false, true}, {"read only", 0400, false, true},
      {"write only", 0200, false, true},            {"neither", 0000, false, false},
      {"being written", 0600, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(dir_ / c.name, "00ha");
    WriteBytes(dir_ / (std::string("._") + c.name), "companion");
    // A descriptor held open while the file is examined; flock on it marks the file as being
    // written.
    const int other = ::open((dir_ / c.name).c_str(), O_RDONLY | O_CLOEXEC);  // another process's
    ASSERT_GE(other, 0);
    if (c.locked) {
      ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    }
    // The mode changes after the descriptor is opened, so even mode 0000 has an open holder.
    ASSERT_EQ(::chmod((dir_ / c.name).c_str(), c.mode), 0);
    bool deleted = false;
    // The thread is joined inside AsAPlainUser, so deleted is set before it is read.
    AsAPlainUser([&] { deleted = Item(c.name)->DeleteUnlessInUse(); });
    ::close(other);
    EXPECT_EQ(deleted, c.deleted);
    EXPECT_EQ(fs::exists(dir_ / c.name), !c.deleted);
    EXPECT_EQ(fs::exists(dir_ / (std::string("._") + c.name)), !c.deleted) << "the companion goes with its file";
  }
}

TEST_F(FolderItemTest, FlushFailsForWhatIsNotThere) {
  WriteBytes(dir_ / "file", "x");
  // Flush succeeds for a file and for a folder and fails only for a name that is not there.
  EXPECT_TRUE(Item("file")->Flush());
  EXPECT_TRUE(New<FolderItem>(dir_)->Flush());
  EXPECT_FALSE(Item("missing")->Flush());
}

}  // namespace
}  // namespace mawarin
