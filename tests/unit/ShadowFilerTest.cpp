/*
 * Tests ShadowFiler, which picks a temporary shadow file for a base item, hands out a stream to
 * write it, and then either puts the shadow in the base's place with CleanUp or removes it with
 * Abort. The fixture makes a prefs folder under a temporary config home. Most tests build a filer
 * over a FolderItem, write through CreateShadow, finish, and then check status, names, inodes,
 * bits and owners to see which way the filer went. Small subclasses override Child,
 * TemporaryFolder, MoveFileTo, LastErrorCode or TbExchangeFiles to steer the filer into crowded
 * folders, failed moves and races.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "kit/ShadowFiler.h"
#include "platform/clock/Thread.h"
#include "platform/base/BaseSeams.h"
#include "platform/clock/ClockSeams.h"
#include "platform/files/TextOutputStream.h"
#include "tests/support/Files.h"
#include "tests/support/ManualTime.h"
#include "tests/support/TempConfigHome.h"

namespace mawarin {
namespace {

namespace fs = std::filesystem;
using test::LiveWriter;
using test::Names;
using test::ReadBytes;
using test::WriteBytes;

// Seven three-byte characters, 21 bytes in UTF-8, which is under the 25-byte limit, so the shadow
// stem keeps this name whole.
constexpr const char* kBaseName = "まわりんの設定";

// A hidden shadow beside a base of that name: a dot, the name, a dot, twelve random signs.
bool IsHiddenShadowOf(const std::string& name, const std::string& base) {
  // The base goes into the pattern unescaped, so this only suits bases without regex
  // metacharacters, as the ones used here are. The twelve signs are limited to lowercase letters
  // and the digits 2 to 7.
  return std::regex_match(name, std::regex("\\." + base + "\\.[a-z2-7]{12}"));
}


// Each test gets its own config home, so shadows, leftovers and links from one test never reach
// another.
class ShadowFilerTest : public testing::Test {
 protected:
  // Creates the prefs folder before each test body runs, so bases can be written straight into it.
  ShadowFilerTest() { fs::create_directories(dir_); }

  // Builds a fresh item on each call, so a test can read the codes of whatever file sits at that
  // name after a commit.
  Ref<FolderItem> Base(const std::string& name = kBaseName) const { return New<FolderItem>(dir_ / name); }
  // The folder where shadows are expected. Tests compare shadow parents to it, and the
  // no-temporary-folder cases put a link or a plain file in its place.
  fs::path Temporary() const { return dir_ / ".TemporaryItems"; }

  // Sets the codes after Close so that the shadow file exists. Tests then check that creator and
  // type reach the base through whichever commit path runs.
  static void WriteShadow(const Ref<ShadowFiler>& filer, const std::string& bytes) {
    Ref<TextOutputStream> out = filer->CreateShadow();
    out->Write(bytes);
    out->Close();
    filer->RefShadowFile()->SetMacCreator("MWRN");
    filer->RefShadowFile()->SetMacType("PREF");
  }

  // Declared before dir_ on purpose, because members are built in declaration order and dir_'s
  // initializer reads home_.Home().
  test::TempConfigHome home_;
  fs::path dir_ = home_.Home() / "prefs";
};

// The stem is the base cut back to whole UTF-8 characters within 25 bytes, followed by six digits
// from 000001, so no shadow name exceeds 31 bytes.
TEST_F(ShadowFilerTest, ShadowIsTheStemOfWholeCharactersWithinTwentyFiveBytesAndSixDigits) {
  const std::string a = "あ";          // three bytes
  const std::string smile = "\xf0\x9f\x98\x80";  // four bytes
  struct Case {
    std::string base;
    std::string shadow;
  };
  auto times = [](const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
  };
  // Worked cases: nine 3-byte characters are 27 bytes, so one is dropped to 24. "ab" plus eight is
  // 26 bytes, so one goes, leaving 23. Seven 4-byte characters are 28 bytes, so six remain at 24.
  // Twenty-six ASCII bytes lose one.
  const Case cases[] = {
      {kBaseName, std::string(kBaseName) + "000001"},
      {times(a, 9), times(a, 8) + "000001"},  // 27 bytes keep eight characters, 24 bytes
      {times(a, 8) + "x", times(a, 8) + "x000001"},  // exactly 25 bytes stay whole
      {std::string(26, 'p'), std::string(25, 'p') + "000001"},
      {"ab" + times(a, 8), "ab" + times(a, 7) + "000001"},
      {times(smile, 7), times(smile, 6) + "000001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.base);
    Ref<ShadowFiler> filer = New<ShadowFiler>(Base(c.base));
    EXPECT_EQ(filer->RefStatus(), ShadowFiler::kReady);
    EXPECT_TRUE(filer->RefShadowAvail());
    EXPECT_EQ(filer->RefShadowFile()->Name(), c.shadow);
    EXPECT_LE(c.shadow.size(), 31u);
    // The shadow's parent is the temporary folder beside the base, not the base's own folder.
    EXPECT_EQ(filer->RefShadowFile()->Parent()->NativePath(), Temporary().string());
  }
  EXPECT_EQ(Names(Temporary()), std::vector<std::string>{}) << "choosing creates no file";
}

// Any kind of entry holds a number: a file still being written, a folder, a dangling link or a
// fifo. The filer skips 000001 to 000004 and takes 000005.
TEST_F(ShadowFilerTest, FirstFreeNumberIsTakenWhateverHoldsTheOthers) {
  fs::create_directories(Temporary());
  const std::string stem = kBaseName;
  // Kept open so that the leftover sweep, which keeps files still being written, leaves this name
  // in place.
  LiveWriter writing(Temporary() / (stem + "000001"));
  fs::create_directory(Temporary() / (stem + "000002"));
  // The link points nowhere, so the existence check must not follow links to see this name as
  // taken; the fifo made next must also not be opened.
  fs::create_symlink("/nowhere", Temporary() / (stem + "000003"));
  ::mkfifo((Temporary() / (stem + "000004")).c_str(), 0600);

  Ref<ShadowFiler> filer = New<ShadowFiler>(Base());
  EXPECT_EQ(filer->RefShadowFile()->Name(), stem + "000005");
}

// A temporary folder in which every candidate exists except, optionally, one. The taken ones
// share one item, so that nine hundred thousand of them cost little.
class CrowdedFolder : public FolderItem {
 public:
  // Every taken name maps to the one shared taken_ item, so 900001 lookups allocate almost
  // nothing. Only free_ gets an item that reports it does not exist.
  CrowdedFolder(fs::path path, std::string free_name)
      : FolderItem(path), free_(std::move(free_name)), taken_(New<Candidate>(path / "taken", true)) {}

  // Records each lookup, so the test can prove how far the search went and which name came last.
  Ref<FolderItem> Child(const std::string& name) const override {
    ++asked;
    last = name;
    if (name != free_) return taken_;
    return New<Candidate>(fs::path(NativePath()) / name, false);
  }

  // Mutable because Child is const but must still count.
  mutable int asked = 0;
  mutable std::string last;

 private:
  // Reports a fixed existence flag without touching the disk.
  class Candidate : public FolderItem {
   public:
    Candidate(fs::path path, bool exists) : FolderItem(std::move(path)), exists_(exists) {}
    bool Exists() const override { return exists_; }

   private:
    bool exists_;
  };

  std::string free_;
  Ref<FolderItem> taken_;
};

// A base whose temporary folder is the crowded one, so the filer searches there in place of the
// real folder.
class BaseOnCrowdedVolume : public FolderItem {
 public:
  BaseOnCrowdedVolume(fs::path path, Ref<CrowdedFolder> temporary)
      : FolderItem(std::move(path)), temporary_(std::move(temporary)) {}
  Ref<FolderItem> TemporaryFolder() const override { return temporary_; }

 private:
  Ref<CrowdedFolder> temporary_;
};

// The search asks for numbers 000001 through 900001 and no further. If 900001 is free it is used
// with kReady. If nothing is free the status is kNoFreeName, and the filer falls back to a hidden
// random name beside the base.
TEST_F(ShadowFilerTest, SearchEndsWithTheNumberAfter900000) {
  struct Case {
    const char* free_number;
    std::int32_t status;
  };
  // "basenone" never equals any candidate name, because candidates are "base" plus six digits, so
  // every lookup reports taken.
  for (const Case& c : {Case{"900001", ShadowFiler::kReady}, Case{"none", ShadowFiler::kNoFreeName}}) {
    SCOPED_TRACE(c.free_number);
    auto crowded = New<CrowdedFolder>(Temporary(), std::string("base") + c.free_number);
    Ref<FolderItem> base = New<BaseOnCrowdedVolume>(dir_ / "base", crowded);
    Ref<ShadowFiler> filer = New<ShadowFiler>(base);

    EXPECT_EQ(filer->RefStatus(), c.status);
    // Both cases ask exactly 900001 times, so a hit on the last number costs the same as finding
    // nothing.
    EXPECT_EQ(crowded->asked, 900001);
    EXPECT_EQ(crowded->last, "base900001");
    EXPECT_TRUE(filer->RefShadowAvail());
    if (c.status == ShadowFiler::kNoFreeName) {
      EXPECT_TRUE(IsHiddenShadowOf(filer->RefShadowFile()->Name(), "base")) << filer->RefShadowFile()->Name();
      EXPECT_EQ(filer->RefShadowFile()->Parent()->NativePath(), dir_.string()) << "beside the base, never the base";
    } else {
      EXPECT_EQ(filer->RefShadowFile()->Name(), "base900001");
    }
  }
}

// Each status goes with what the writer receives: no shadow for a folder base, a normal shadow
// without exchange buffers, and a hidden shadow beside the base when no temporary folder is
// usable.
TEST_F(ShadowFilerTest, StatusSaysWhatTheWriterGets) {
  fs::create_directory(dir_ / "folder");

  {
    SCOPED_TRACE("folder base");
    Ref<ShadowFiler> filer = New<ShadowFiler>(Base("folder"));
    EXPECT_EQ(filer->RefStatus(), ShadowFiler::kFolderBase);
    EXPECT_FALSE(filer->RefShadowAvail());
    EXPECT_TRUE(filer->RefShadowFile().IsNil());
  }
  {
    SCOPED_TRACE("no exchange buffers");
    // Memory blocks fail only while the filer is built and are restored at once, so the later
    // steps of this test run normally.
    seams::FailMemoryBlocks(true);
    Ref<ShadowFiler> filer = New<ShadowFiler>(Base());
    seams::FailMemoryBlocks(false);
    EXPECT_EQ(filer->RefStatus(), ShadowFiler::kReadyWithoutExchange);
    EXPECT_TRUE(filer->RefShadowAvail());
    EXPECT_EQ(filer->RefShadowFile()->Name(), std::string(kBaseName) + "000001");
  }
  {
    SCOPED_TRACE("no temporary folder");
    fs::remove_all(Temporary());
    // A link stands where the temporary folder should be, and the filer reports kNoTemporaryFolder
    // in place of shadowing through it.
    fs::create_directory_symlink(home_.Home(), Temporary());
    Ref<ShadowFiler> filer = New<ShadowFiler>(Base());
    EXPECT_EQ(filer->RefStatus(), ShadowFiler::kNoTemporaryFolder);
    EXPECT_TRUE(filer->RefShadowAvail());
    EXPECT_TRUE(IsHiddenShadowOf(filer->RefShadowFile()->Name(), kBaseName)) << filer->RefShadowFile()->Name();
    EXPECT_EQ(filer->RefShadowFile()->Parent()->NativePath(), dir_.string());
  }
}

// A nil base is refused in the constructor, before any name is chosen.
TEST_F(ShadowFilerTest, EmptyBaseThrowsNilObject) {
  EXPECT_THROW(New<ShadowFiler>(Ref<FolderItem>()), NilObjectException);
}

// With no base file present, the commit moves the shadow to the base's name, and the creator code
// set on the shadow goes with it.
TEST_F(ShadowFilerTest, CleanUpMovesTheShadowIntoTheMissingBase) {
  Ref<ShadowFiler> filer = New<ShadowFiler>(Base());
  WriteShadow(filer, "00new");
  filer->CleanUp();

  EXPECT_EQ(filer->RefStatus(), ShadowFiler::kCommitted);
  EXPECT_EQ(ReadBytes(dir_ / kBaseName), "00new");
  EXPECT_EQ(Base()->MacCreator(), "MWRN");
  EXPECT_EQ(Names(Temporary()), std::vector<std::string>{});
}

// Exchanges through the real call and notes whether it worked, so a test can tell the exchange
// road from the fallback.
class WatchedFiler : public ShadowFiler {
 public:
  WatchedFiler(const Ref<FolderItem>& base, bool exchange_works) : ShadowFiler(base), works_(exchange_works) {}

  bool TbExchangeFiles(const Ref<FolderItem>& a, const Ref<FolderItem>& b) override {
    ++calls;
    if (!works_) return false;
    result = ShadowFiler::TbExchangeFiles(a, b);
    return result;
  }

  int calls = 0;
  bool result = false;

 private:
  bool works_;
};

// Whether the exchange runs or fails, the file at the base's name ends up as the shadow's own
// inode with the new bytes and the base's type, and no old copy is left in the temporary folder.
TEST_F(ShadowFilerTest, CleanUpPutsTheShadowInPlaceOfAnExistingBase) {
  for (bool exchange_works : {true, false}) {
    SCOPED_TRACE(exchange_works ? "exchange" : "exchange fails");
    test::WriteFileWithCodes(dir_ / kBaseName, "00old", "PREF", "MWRN");
    auto filer = New<WatchedFiler>(Base(), exchange_works);
    WriteShadow(filer, "00new");
    const ino_t shadow = test::Inode(filer->RefShadowFile()->NativePath());
    filer->CleanUp();

    EXPECT_EQ(filer->calls, 1);
    EXPECT_EQ(filer->result, exchange_works);
    EXPECT_EQ(filer->RefStatus(), ShadowFiler::kCommitted);
    EXPECT_EQ(ReadBytes(dir_ / kBaseName), "00new");
    EXPECT_EQ(test::Inode(dir_ / kBaseName), shadow);
    EXPECT_EQ(Base()->MacType(), "PREF");
    EXPECT_EQ(Names(Temporary()), std::vector<std::string>{}) << "the old contents went with the shadow";
  }
}

// Without exchange buffers the status is kReadyWithoutExchange, and CleanUp never calls
// TbExchangeFiles, which calls equal to zero proves; it replaces the base by rename.
TEST_F(ShadowFilerTest, WithoutExchangeBuffersTheShadowReplacesTheBaseByRename) {
  WriteBytes(dir_ / kBaseName, "00old");
  seams::FailMemoryBlocks(true);
  auto filer = New<WatchedFiler>(Base(), true);
  seams::FailMemoryBlocks(false);
  WriteShadow(filer, "00new");
  filer->CleanUp();

  EXPECT_EQ(filer->calls, 0);
  EXPECT_EQ(filer->RefStatus(), ShadowFiler::kCommitted);
  EXPECT_EQ(ReadBytes(dir_ / kBaseName), "00new");
  EXPECT_EQ(Names(Temporary()), std::vector<std::string>{});
}

// With nothing written, CleanUp still reports kCommitted but keeps the base's inode and bytes.
// Only the temporary folder, made when the filer was built, is left beside it.
TEST_F(ShadowFilerTest, CleanUpWithoutAWrittenShadowChangesNothing) {
  WriteBytes(dir_ / kBaseName, "00old");
  const ino_t base = test::Inode(dir_ / kBaseName);
  Ref<ShadowFiler> filer = New<ShadowFiler>(Base());
  filer->CleanUp();

  EXPECT_EQ(filer->RefStatus(), ShadowFiler::kCommitted);
  EXPECT_EQ(ReadBytes(dir_ / kBaseName), "00old");
  EXPECT_EQ(test::Inode(dir_ / kBaseName), base);
  EXPECT_EQ(Names(dir_), (std::vector<std::string>{".TemporaryItems", kBaseName}));
  EXPECT_EQ(Names(Temporary()), std::vector<std::string>{});
}

// A commit that fails neither loses the base nor claims success.
TEST_F(ShadowFilerTest, CommitThatCannotBeMadeKeepsTheBaseAndRemovesTheShadow) {
  Ref<ShadowFiler> filer = New<ShadowFiler>(Base());
  WriteShadow(filer, "00new");
  // Something else took the base's name meanwhile, in a form that no file can replace.
  fs::create_directory(dir_ / kBaseName);
  WriteBytes(dir_ / kBaseName / "keep", "keep");
  filer->CleanUp();

  EXPECT_EQ(filer->RefStatus(), ShadowFiler::kAborted);
  // EISDIR is the error from trying to replace a folder with a file; it is kept for the report,
  // not lost to the status.
  EXPECT_EQ(filer->RefErrorCode(), EISDIR) << "the reason is kept for the report";
  EXPECT_EQ(ReadBytes(dir_ / kBaseName / "keep"), "keep");
  EXPECT_EQ(Names(Temporary()), std::vector<std::string>{});
}

// A shadow that cannot be moved, as on another filesystem.
class UnmovableFile : public FolderItem {
 public:
  using FolderItem::FolderItem;
  // Always refuses and reports EXDEV, standing in for a move across filesystems.
  bool MoveFileTo(const Ref<FolderItem>&) override { return false; }
  int LastErrorCode() const override { return EXDEV; }
};

class TemporaryOfUnmovables : public FolderItem {
 public:
  using FolderItem::FolderItem;
  // Every name asked for in this temporary folder comes back as an unmovable file, so the shadow
  // the filer picks there cannot be moved.
  Ref<FolderItem> Child(const std::string& name) const override {
    return New<UnmovableFile>(fs::path(NativePath()) / name);
  }
};

// A base whose temporary folder hands out only unmovable children.
class BaseWithUnmovableShadows : public FolderItem {
 public:
  BaseWithUnmovableShadows(fs::path path, fs::path temporary)
      : FolderItem(std::move(path)), temporary_(New<TemporaryOfUnmovables>(std::move(temporary))) {}
  Ref<FolderItem> TemporaryFolder() const override { return temporary_; }

 private:
  Ref<FolderItem> temporary_;
};

// Where the exchange fails, the shadow replaces the base in one rename: the base is never deleted
// before the shadow is in place, so a move that fails cannot lose it.
TEST_F(ShadowFilerTest, FailedExchangeNeverDeletesTheBaseBeforeTheShadowIsInPlace) {
  fs::create_directories(Temporary());
  test::WriteFileWithCodes(dir_ / kBaseName, "00old", "PREF", "MWRN");
  auto filer = New<WatchedFiler>(New<BaseWithUnmovableShadows>(dir_ / kBaseName, Temporary()), false);
  WriteShadow(filer, "00new");
  filer->CleanUp();

  // One exchange attempt is made and fails. The rename fallback then fails with EXDEV, so the
  // status is kAborted, and the old base keeps its bytes and creator code while the shadow is
  // removed.
  EXPECT_EQ(filer->calls, 1);
  EXPECT_EQ(filer->RefStatus(), ShadowFiler::kAborted);
  EXPECT_EQ(filer->RefErrorCode(), EXDEV);
  EXPECT_EQ(ReadBytes(dir_ / kBaseName), "00old");
  EXPECT_EQ(Base()->MacCreator(), "MWRN");
  EXPECT_EQ(Names(Temporary()), std::vector<std::string>{});
}

// Between an exchange and the removal of the old contents, another save may take those for a
// leftover, remove them, and make its own shadow under the freed name.
class ExchangeThenAnotherSaveTakesTheName : public ShadowFiler {
 public:
  using ShadowFiler::ShadowFiler;
  bool TbExchangeFiles(const Ref<FolderItem>& a, const Ref<FolderItem>& b) override {
    if (!ShadowFiler::TbExchangeFiles(a, b)) return false;
    b->Delete();
    other = std::make_unique<LiveWriter>(b->NativePath(), "00other save");
    return true;
  }
  // Held until the test ends, so the other save's file stays open while CleanUp finishes.
  std::unique_ptr<LiveWriter> other;
};

// After the exchange the old contents are not removed by name: another save's shadow that has
// taken the freed name stays, and that save goes on.
TEST_F(ShadowFilerTest, ExchangeLeavesAnotherSavesShadowAtTheFreedName) {
  WriteBytes(dir_ / kBaseName, "00old");
  auto filer = New<ExchangeThenAnotherSaveTakesTheName>(Base());
  WriteShadow(filer, "00new");
  const std::string shadow = filer->RefShadowFile()->Name();
  filer->CleanUp();

  EXPECT_EQ(filer->RefStatus(), ShadowFiler::kCommitted);
  EXPECT_EQ(ReadBytes(dir_ / kBaseName), "00new");
  ASSERT_TRUE(filer->other);
  // CleanUp must not delete the old contents by path after the exchange; if it did, the other
  // save's bytes would be gone here.
  EXPECT_EQ(ReadBytes(Temporary() / shadow), "00other save");
}

TEST_F(ShadowFilerTest, LeftoversOfThisProgramAreRemovedBeforeTheShadowIsChosen) {
  const std::string stem = kBaseName;
  fs::create_directories(Temporary());
  ::chmod(Temporary().c_str(), 0700);
  WriteBytes(dir_ / kBaseName, "00old");
  // Matches the hidden pattern, with twelve signs from the allowed set, and nothing holds it open,
  // so it counts as a leftover.
  const std::string hidden_left = "." + stem + ".abcdefgh2345";
  // Also matches the pattern but is held open by a live writer below, so it must survive.
  const std::string hidden_live = "." + stem + ".zzzzzzzzzzzz";
  // Left by saves that were killed or lost their power: removed.
  const std::vector<fs::path> leftovers = {
      Temporary() / (stem + "000001"),   Temporary() / (stem + "000003"),
      Temporary() / ("._" + stem + "000004"),  // the companion of a shadow gone already
      dir_ / hidden_left,                dir_ / ("._." + stem + ".qqqqqqqqqqqq"),
  };
  for (const fs::path& p : leftovers) WriteBytes(p, "00ha");
  // The "._" companion of shadow 000003 goes along with that shadow.
  WriteBytes(Temporary() / ("._" + stem + "000003"), "companion");
  // Being written now, or not this program's shadows: kept.
  LiveWriter live(Temporary() / (stem + "000002"));
  LiveWriter live_hidden(dir_ / hidden_live);
  // Kept in the temporary folder: the companion of a live shadow, five and seven digits that are
  // not a shadow's six, another stem, a folder, and a link that must not be followed or removed.
  const std::vector<std::string> kept_in_temporary = {
      "._" + stem + "000002", stem + "00005", stem + "0000006", "other000001", stem + "000007", stem + "000008",
  };
  WriteBytes(Temporary() / kept_in_temporary[0], "companion of a live shadow");
  WriteBytes(Temporary() / kept_in_temporary[1], "five digits");
  WriteBytes(Temporary() / kept_in_temporary[2], "seven digits");
  WriteBytes(Temporary() / kept_in_temporary[3], "another stem");
  fs::create_directory(Temporary() / kept_in_temporary[4]);
  fs::create_symlink(dir_ / kBaseName, Temporary() / kept_in_temporary[5]);
  // Kept beside the base: a tail too short, uppercase outside the allowed signs, and a name
  // without the hidden dot form.
  const std::vector<std::string> kept_beside = {"." + stem + ".short", "." + stem + ".ABCDEFGHIJKL", stem + "_1"};
  for (const std::string& name : kept_beside) WriteBytes(dir_ / name, "kept");
  // Only root can give a file to another user, so this case runs only as root. A shadow-shaped
  // file owned by someone else is kept.
  if (::geteuid() == 0) {
    WriteBytes(Temporary() / (stem + "000010"), "someone else's");
    ASSERT_EQ(::chown((Temporary() / (stem + "000010")).c_str(), 65534, 65534), 0);
  }

  Ref<ShadowFiler> filer = New<ShadowFiler>(Base());
  // Removing 000001 frees its number before the search starts, so the search takes it again.
  EXPECT_EQ(filer->RefShadowFile()->Name(), stem + "000001") << "a freed number is used again";

  for (const fs::path& p : leftovers) EXPECT_FALSE(fs::exists(p)) << p;
  EXPECT_FALSE(fs::exists(Temporary() / ("._" + stem + "000003")));
  std::vector<std::string> temporary_now = kept_in_temporary;
  temporary_now.push_back(stem + "000002");
  if (::geteuid() == 0) temporary_now.push_back(stem + "000010");
  std::sort(temporary_now.begin(), temporary_now.end());
  EXPECT_EQ(Names(Temporary()), temporary_now);
  for (const std::string& name : kept_beside) EXPECT_EQ(ReadBytes(dir_ / name), "kept") << name;
  // The live hidden shadow still holds what its writer put there.
  EXPECT_EQ(ReadBytes(dir_ / hidden_live), "00half");
  EXPECT_EQ(ReadBytes(dir_ / kBaseName), "00old");
}

// A plain file in the temporary folder's place forces the hidden shadow beside the base. Each new
// filer draws a different random name for it.
TEST_F(ShadowFilerTest, WithoutATemporaryFolderTheShadowLiesBesideTheBaseUnderAHiddenName) {
  WriteBytes(Temporary(), "a file in the temporary folder's place");
  test::WriteFileWithCodes(dir_ / kBaseName, "00old", "PREF", "MWRN");
  const ino_t old_base = test::Inode(dir_ / kBaseName);

  auto filer = New<WatchedFiler>(Base(), true);
  const std::string first = filer->RefShadowFile()->Name();
  EXPECT_NE(New<ShadowFiler>(Base())->RefShadowFile()->Name(), first) << "a new name every time";
  WriteShadow(filer, "00new");
  EXPECT_EQ(Names(dir_), (std::vector<std::string>{".TemporaryItems", first, kBaseName}));
  filer->CleanUp();

  // The exchange succeeds here because shadow and base share a folder, yet the base's inode
  // changes, so the base is replaced and not written into.
  EXPECT_EQ(filer->result, true) << "exchanged within the base's folder";
  EXPECT_EQ(filer->RefStatus(), ShadowFiler::kCommitted);
  EXPECT_EQ(ReadBytes(dir_ / kBaseName), "00new");
  EXPECT_NE(test::Inode(dir_ / kBaseName), old_base) << "replaced, not written in place";
  EXPECT_EQ(Base()->MacType(), "PREF");
  // After the commit only the base and the blocking file remain; the hidden shadow has taken the
  // base's place.
  EXPECT_EQ(Names(dir_), (std::vector<std::string>{".TemporaryItems", kBaseName}));
}

// A settings file kept elsewhere and linked into place, as a dotfiles set-up does: the file is
// replaced where it lies, beside it, and the links stay links.
TEST_F(ShadowFilerTest, LinkedBaseIsReplacedWhereTheLinksLead) {
  const fs::path dotfiles = home_.Home() / "dotfiles";
  fs::create_directories(dotfiles / "sub");
  struct Case {
    const char* label;
    fs::path link_to;    // what the base's link says
    fs::path middle;     // a second link on the way, when not empty
  };
  // The relative link resolves from the link's own folder, prefs, up one level to dotfiles. In the
  // two-link case, dotfiles/middle points to sub/prefs relative to dotfiles.
  const Case cases[] = {
      {"absolute", dotfiles / "sub" / "prefs", {}},
      {"relative", fs::path("..") / "dotfiles" / "sub" / "prefs", {}},
      {"two links", dotfiles / "middle", dotfiles / "middle"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Each case starts from an empty prefs folder and no temporary folder beside the target, so no
    // shadow of an earlier case is counted.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::remove_all(dotfiles / "sub" / ".TemporaryItems");
    test::WriteFileWithCodes(dotfiles / "sub" / "prefs", "00old", "PREF", "MWRN");
    if (!c.middle.empty()) {
      fs::remove(c.middle);
      fs::create_symlink(fs::path("sub") / "prefs", c.middle);
    }
    fs::create_symlink(c.link_to, dir_ / kBaseName);

    Ref<ShadowFiler> filer = New<ShadowFiler>(Base());
    EXPECT_EQ(fs::canonical(filer->RefShadowFile()->Parent()->NativePath()),
              fs::canonical(dotfiles / "sub" / ".TemporaryItems"));
    WriteShadow(filer, "00new");
    filer->CleanUp();

    EXPECT_EQ(filer->RefStatus(), ShadowFiler::kCommitted);
    EXPECT_TRUE(fs::is_symlink(dir_ / kBaseName));
    EXPECT_EQ(fs::read_symlink(dir_ / kBaseName), c.link_to);
    if (!c.middle.empty()) {
      EXPECT_TRUE(fs::is_symlink(c.middle));
    }
    EXPECT_EQ(ReadBytes(dotfiles / "sub" / "prefs"), "00new");
    EXPECT_EQ(New<FolderItem>(dotfiles / "sub" / "prefs")->MacCreator(), "MWRN");
    EXPECT_EQ(Names(dir_), std::vector<std::string>{kBaseName}) << "nothing made beside the link";
  }
}

// Both the exchange and rename paths must keep the base's permission bits, including read-only
// modes such as 0444, where the new bytes must still arrive.
TEST_F(ShadowFilerTest, ReplacedBaseKeepsItsPermissionBits) {
  for (const mode_t mode : {0444, 0400, 0640, 0604, 0660, 0600, 0755}) {
    for (bool exchange_works : {true, false}) {
      SCOPED_TRACE(std::to_string(mode) + (exchange_works ? " exchange" : " rename"));
      fs::remove(dir_ / kBaseName);
      WriteBytes(dir_ / kBaseName, "00old");
      ASSERT_EQ(::chmod((dir_ / kBaseName).c_str(), mode), 0);
      auto filer = New<WatchedFiler>(Base(), exchange_works);
      WriteShadow(filer, "00new");
      filer->CleanUp();

      EXPECT_EQ(ReadBytes(dir_ / kBaseName), "00new");
      struct stat st {};
      ASSERT_EQ(::stat((dir_ / kBaseName).c_str(), &st), 0);
      // The 07777 mask compares the permission bits plus the setuid, setgid and sticky bits, and
      // drops the file type.
      EXPECT_EQ(st.st_mode & 07777, mode);
    }
  }
}

// Root saving a user's settings (a "sudo" run) must not leave a file the user cannot read.
TEST_F(ShadowFilerTest, ReplacedBaseKeepsItsOwnerWhereTheSystemAllows) {
  // Skipped unless running as root, because only root can give a file to another user id.
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a file to another user";
  WriteBytes(dir_ / kBaseName, "00old");
  ASSERT_EQ(::chown((dir_ / kBaseName).c_str(), 65534, 65534), 0);
  ::chmod((dir_ / kBaseName).c_str(), 0600);
  Ref<ShadowFiler> filer = New<ShadowFiler>(Base());
  WriteShadow(filer, "00new");
  filer->CleanUp();

  struct stat st {};
  ASSERT_EQ(::stat((dir_ / kBaseName).c_str(), &st), 0);
  // The replaced base keeps the other user's and group's ids and mode 0600, not root's.
  EXPECT_EQ(st.st_uid, 65534u);
  EXPECT_EQ(st.st_gid, 65534u);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_EQ(ReadBytes(dir_ / kBaseName), "00new");
}

// Abort removes the written shadow without touching the base, and reports kAborted.
TEST_F(ShadowFilerTest, AbortRemovesTheShadowAndLeavesTheBase) {
  WriteBytes(dir_ / kBaseName, "00old");
  Ref<ShadowFiler> filer = New<ShadowFiler>(Base());
  WriteShadow(filer, "00new");
  filer->Abort();

  EXPECT_EQ(filer->RefStatus(), ShadowFiler::kAborted);
  EXPECT_EQ(ReadBytes(dir_ / kBaseName), "00old");
  EXPECT_EQ(Names(Temporary()), std::vector<std::string>{});
}

// Both finishes leave the filer holding no shadow file. A later CleanUp or Abort then only sets
// the status, so the last call, Abort, leaves kAborted and no file changes.
TEST_F(ShadowFilerTest, AfterCleanUpOrAbortTheObjectHoldsNoFile) {
  struct Case {
    const char* label;
    void (ShadowFiler::*finish)();
    std::int32_t status;
  };
  for (const Case& c : {Case{"CleanUp", &ShadowFiler::CleanUp, ShadowFiler::kCommitted},
                        Case{"Abort", &ShadowFiler::Abort, ShadowFiler::kAborted}}) {
    SCOPED_TRACE(c.label);
    WriteBytes(dir_ / kBaseName, "00old");
    Ref<ShadowFiler> filer = New<ShadowFiler>(Base());
    ((*filer).*c.finish)();
    EXPECT_TRUE(filer->RefShadowFile().IsNil());
    EXPECT_FALSE(filer->RefShadowAvail());
    filer->CleanUp();
    filer->Abort();
    EXPECT_EQ(filer->RefStatus(), ShadowFiler::kAborted) << "a second call only sets its status";
    EXPECT_EQ(ReadBytes(dir_ / kBaseName), "00old");
  }
}

// Another save, or anything else, may take the chosen name before the shadow is made there. The
// shadow is then made under the next number, and what took the name is neither written through
// nor emptied.
TEST_F(ShadowFilerTest, NameTakenBeforeTheShadowIsMadeIsPassedOnUntouched) {
  // Each plant puts something at the chosen name after the filer picks it but before CreateShadow.
  // The filer must move on to the next number and leave the planted item and anything it points to
  // alone.
  const fs::path victim = home_.Home() / "victim";
  struct Case {
    const char* label;
    void (*plant)(const fs::path& at, const fs::path& victim);
  };
  const Case cases[] = {
      {"another save's shadow", [](const fs::path& at, const fs::path&) { WriteBytes(at, "00theirs"); }},
      {"link to a file", [](const fs::path& at, const fs::path& v) { fs::create_symlink(v, at); }},
      {"dangling link", [](const fs::path& at, const fs::path& v) { fs::create_symlink(v.string() + "-new", at); }},
      {"folder", [](const fs::path& at, const fs::path&) { fs::create_directory(at); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    fs::remove_all(Temporary());
    WriteBytes(dir_ / kBaseName, "00old");
    WriteBytes(victim, "victim");
    Ref<ShadowFiler> filer = New<ShadowFiler>(Base());
    const fs::path chosen = filer->RefShadowFile()->NativePath();
    c.plant(chosen, victim);

    WriteShadow(filer, "00new");
    // The planted item holds 000001, so the shadow is made at 000002.
    EXPECT_EQ(filer->RefShadowFile()->Name(), std::string(kBaseName) + "000002");
    filer->CleanUp();

    EXPECT_EQ(filer->RefStatus(), ShadowFiler::kCommitted);
    EXPECT_EQ(ReadBytes(dir_ / kBaseName), "00new");
    EXPECT_EQ(ReadBytes(victim), "victim");
    // No file is created through the dangling link's target.
    EXPECT_FALSE(fs::exists(victim.string() + "-new"));
    // Only the planted item stays in the temporary folder; the filer's own shadow left it on
    // commit.
    EXPECT_EQ(Names(Temporary()), std::vector<std::string>{fs::path(chosen).filename().string()});
    if (std::string(c.label) == "another save's shadow") {
      EXPECT_EQ(ReadBytes(chosen), "00theirs");
    }
  }
}

// Counts the turns it gets while the main thread works.
class TurnCounter : public Thread {
 public:
  int turns = 0;
  bool stop = false;

 protected:
  void Event_Run() override {
    while (!stop) {
      ++turns;
      YieldToNextThread();
    }
  }
};

TEST_F(ShadowFilerTest, ChoosingANameLetsOtherThreadsRunAtEveryStep) {
  test::ManualTime time;
  // Ten three-byte characters make 30 bytes. Cutting to 25 drops two, leaving eight characters, 24
  // bytes.
  const std::string name = "ああああああああああ";  // 30 bytes: two characters to drop
  fs::create_directories(Temporary());
  // Folders take numbers 1 to 3, so the search tries four numbers before 000004 is free.
  for (int n = 1; n <= 3; ++n) fs::create_directory(Temporary() / ("ああああああああ00000" + std::to_string(n)));

  auto counter = New<TurnCounter>();
  counter->Run();
  Ref<ShadowFiler> filer = New<ShadowFiler>(Base(name));
  // One yield for each of the two dropped characters and one for each of the four numbers tried
  // gives 2 + 4 turns.
  EXPECT_EQ(counter->turns, 2 + 4);
  EXPECT_EQ(filer->RefShadowFile()->Name(), "ああああああああ000004");

  // Stop the loop, then give the thread one more round so it sees stop and ends.
  counter->stop = true;
  seams::RunThreadRound();
  EXPECT_TRUE(counter->HasEnded());
}

}  // namespace
}  // namespace mawarin
