#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kit/ShadowFiler.h"
#include "platform/Thread.h"
#include "platform/TestSeams.h"
#include "platform/TextOutputStream.h"
#include "tests/support/Files.h"
#include "tests/support/ManualTime.h"
#include "tests/support/TempConfigHome.h"

namespace mawarin {
namespace {

namespace fs = std::filesystem;
using testing::Names;
using testing::ReadBytes;
using testing::WriteBytes;

constexpr const char* kBaseName = "まわりんの設定";

class ShadowFilerTest : public ::testing::Test {
 protected:
  ShadowFilerTest() { fs::create_directories(dir_); }

  Ref<FolderItem> Base(const std::string& name = kBaseName) const { return New<FolderItem>(dir_ / name); }
  fs::path Temporary() const { return dir_ / ".TemporaryItems"; }

  static void WriteShadow(const Ref<ShadowFiler>& filer, const std::string& bytes) {
    Ref<TextOutputStream> out = TextOutputStream::CreateNew(filer->RefShadowFile());
    out->Write(bytes);
    out->Close();
    filer->RefShadowFile()->SetMacCreator("MWRN");
    filer->RefShadowFile()->SetMacType("PREF");
  }

  testing::TempConfigHome home_;
  fs::path dir_ = home_.Home() / "prefs";
};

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
    EXPECT_EQ(filer->RefShadowFile()->Parent()->NativePath(), Temporary().string());
  }
  EXPECT_EQ(Names(Temporary()), std::vector<std::string>{}) << "choosing creates no file";
}

TEST_F(ShadowFilerTest, FirstFreeNumberIsTakenWhateverHoldsTheOthers) {
  fs::create_directories(Temporary());
  const std::string stem = kBaseName;
  WriteBytes(Temporary() / (stem + "000001"), "file");
  fs::create_directory(Temporary() / (stem + "000002"));
  fs::create_symlink("/nowhere", Temporary() / (stem + "000003"));
  ::mkfifo((Temporary() / (stem + "000004")).c_str(), 0600);

  Ref<ShadowFiler> filer = New<ShadowFiler>(Base());
  EXPECT_EQ(filer->RefShadowFile()->Name(), stem + "000005");
}

// A temporary folder in which every candidate exists except, optionally, one. The taken ones
// share one item, so that nine hundred thousand of them cost little.
class CrowdedFolder : public FolderItem {
 public:
  CrowdedFolder(fs::path path, std::string free_name)
      : FolderItem(path), free_(std::move(free_name)), taken_(New<Candidate>(path / "taken", true)) {}

  Ref<FolderItem> Child(const std::string& name) const override {
    ++asked;
    last = name;
    if (name != free_) return taken_;
    return New<Candidate>(fs::path(NativePath()) / name, false);
  }

  mutable int asked = 0;
  mutable std::string last;

 private:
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

class BaseOnCrowdedVolume : public FolderItem {
 public:
  BaseOnCrowdedVolume(fs::path path, Ref<CrowdedFolder> temporary)
      : FolderItem(std::move(path)), temporary_(std::move(temporary)) {}
  Ref<FolderItem> TemporaryFolder() const override { return temporary_; }

 private:
  Ref<CrowdedFolder> temporary_;
};

TEST_F(ShadowFilerTest, SearchEndsWithTheNumberAfter900000) {
  struct Case {
    const char* free_number;
    std::int32_t status;
  };
  for (const Case& c : {Case{"900001", ShadowFiler::kReady}, Case{"none", ShadowFiler::kNoFreeName}}) {
    SCOPED_TRACE(c.free_number);
    auto crowded = New<CrowdedFolder>(Temporary(), std::string("base") + c.free_number);
    Ref<FolderItem> base = New<BaseOnCrowdedVolume>(dir_ / "base", crowded);
    Ref<ShadowFiler> filer = New<ShadowFiler>(base);

    EXPECT_EQ(filer->RefStatus(), c.status);
    EXPECT_EQ(crowded->asked, 900001);
    EXPECT_EQ(crowded->last, "base900001");
    if (c.status == ShadowFiler::kNoFreeName) {
      EXPECT_FALSE(filer->RefShadowAvail());
      EXPECT_EQ(filer->RefShadowFile(), base) << "the writer writes the base itself";
    } else {
      EXPECT_EQ(filer->RefShadowFile()->Name(), "base900001");
    }
  }
}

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
    testing::FailMemoryBlocks(true);
    Ref<ShadowFiler> filer = New<ShadowFiler>(Base());
    testing::FailMemoryBlocks(false);
    EXPECT_EQ(filer->RefStatus(), ShadowFiler::kReadyWithoutExchange);
    EXPECT_TRUE(filer->RefShadowAvail());
    EXPECT_EQ(filer->RefShadowFile()->Name(), std::string(kBaseName) + "000001");
  }
  {
    SCOPED_TRACE("no temporary folder");
    fs::remove_all(Temporary());
    fs::create_directory_symlink(home_.Home(), Temporary());
    Ref<FolderItem> base = Base();
    Ref<ShadowFiler> filer = New<ShadowFiler>(base);
    EXPECT_EQ(filer->RefStatus(), ShadowFiler::kNoTemporaryFolder);
    EXPECT_FALSE(filer->RefShadowAvail());
    EXPECT_EQ(filer->RefShadowFile(), base);
  }
}

TEST_F(ShadowFilerTest, EmptyBaseThrowsNilObject) {
  EXPECT_THROW(New<ShadowFiler>(Ref<FolderItem>()), NilObjectException);
}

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

TEST_F(ShadowFilerTest, CleanUpPutsTheShadowInPlaceOfAnExistingBase) {
  for (bool exchange_works : {true, false}) {
    SCOPED_TRACE(exchange_works ? "exchange" : "exchange fails");
    testing::WriteFileWithCodes(dir_ / kBaseName, "00old", "PREF", "MWRN");
    auto filer = New<WatchedFiler>(Base(), exchange_works);
    WriteShadow(filer, "00new");
    const ino_t shadow = testing::Inode(filer->RefShadowFile()->NativePath());
    filer->CleanUp();

    EXPECT_EQ(filer->calls, 1);
    EXPECT_EQ(filer->result, exchange_works);
    EXPECT_EQ(filer->RefStatus(), ShadowFiler::kCommitted);
    EXPECT_EQ(ReadBytes(dir_ / kBaseName), "00new");
    EXPECT_EQ(testing::Inode(dir_ / kBaseName), shadow);
    EXPECT_EQ(Base()->MacType(), "PREF");
    EXPECT_EQ(Names(Temporary()), std::vector<std::string>{}) << "the old contents went with the shadow";
  }
}

TEST_F(ShadowFilerTest, WithoutExchangeBuffersTheShadowReplacesTheBaseByRename) {
  WriteBytes(dir_ / kBaseName, "00old");
  testing::FailMemoryBlocks(true);
  auto filer = New<WatchedFiler>(Base(), true);
  testing::FailMemoryBlocks(false);
  WriteShadow(filer, "00new");
  filer->CleanUp();

  EXPECT_EQ(filer->calls, 0);
  EXPECT_EQ(filer->RefStatus(), ShadowFiler::kCommitted);
  EXPECT_EQ(ReadBytes(dir_ / kBaseName), "00new");
  EXPECT_EQ(Names(Temporary()), std::vector<std::string>{});
}

TEST_F(ShadowFilerTest, CleanUpWithoutAWrittenShadowChangesNothing) {
  WriteBytes(dir_ / kBaseName, "00old");
  const ino_t base = testing::Inode(dir_ / kBaseName);
  Ref<ShadowFiler> filer = New<ShadowFiler>(Base());
  filer->CleanUp();

  EXPECT_EQ(filer->RefStatus(), ShadowFiler::kCommitted);
  EXPECT_EQ(ReadBytes(dir_ / kBaseName), "00old");
  EXPECT_EQ(testing::Inode(dir_ / kBaseName), base);
  EXPECT_EQ(Names(dir_), (std::vector<std::string>{".TemporaryItems", kBaseName}));
  EXPECT_EQ(Names(Temporary()), std::vector<std::string>{});
}

// Regression: a commit that fails must neither lose the base nor claim success.
TEST_F(ShadowFilerTest, CommitThatCannotBeMadeKeepsTheBaseAndRemovesTheShadow) {
  Ref<ShadowFiler> filer = New<ShadowFiler>(Base());
  WriteShadow(filer, "00new");
  // Something else took the base's name meanwhile, in a form that no file can replace.
  fs::create_directory(dir_ / kBaseName);
  WriteBytes(dir_ / kBaseName / "keep", "keep");
  filer->CleanUp();

  EXPECT_EQ(filer->RefStatus(), ShadowFiler::kAborted);
  EXPECT_EQ(ReadBytes(dir_ / kBaseName / "keep"), "keep");
  EXPECT_EQ(Names(Temporary()), std::vector<std::string>{});
}

TEST_F(ShadowFilerTest, AbortRemovesTheShadowAndLeavesTheBase) {
  WriteBytes(dir_ / kBaseName, "00old");
  Ref<ShadowFiler> filer = New<ShadowFiler>(Base());
  WriteShadow(filer, "00new");
  filer->Abort();

  EXPECT_EQ(filer->RefStatus(), ShadowFiler::kAborted);
  EXPECT_EQ(ReadBytes(dir_ / kBaseName), "00old");
  EXPECT_EQ(Names(Temporary()), std::vector<std::string>{});
}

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

TEST_F(ShadowFilerTest, SomethingPutAtTheChosenNameIsNeverWrittenThrough) {
  WriteBytes(dir_ / kBaseName, "00old");
  WriteBytes(home_.Home() / "victim", "victim");
  Ref<ShadowFiler> filer = New<ShadowFiler>(Base());
  fs::create_symlink(home_.Home() / "victim", filer->RefShadowFile()->NativePath());

  EXPECT_THROW(TextOutputStream::CreateNew(filer->RefShadowFile()), IOException);
  EXPECT_EQ(ReadBytes(home_.Home() / "victim"), "victim");
  EXPECT_EQ(ReadBytes(dir_ / kBaseName), "00old");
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
  testing::ManualTime time;
  const std::string name = "ああああああああああ";  // 30 bytes: two characters to drop
  fs::create_directories(Temporary());
  for (int n = 1; n <= 3; ++n) WriteBytes(Temporary() / ("ああああああああ00000" + std::to_string(n)), "x");

  auto counter = New<TurnCounter>();
  counter->Run();
  Ref<ShadowFiler> filer = New<ShadowFiler>(Base(name));
  EXPECT_EQ(counter->turns, 2 + 4);
  EXPECT_EQ(filer->RefShadowFile()->Name(), "ああああああああ000004");

  counter->stop = true;
  testing::RunThreadRound();
  EXPECT_TRUE(counter->HasEnded());
}

}  // namespace
}  // namespace mawarin
