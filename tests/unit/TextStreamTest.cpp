/*
 * Tests TextOutputStream and TextInputStream on files under a temporary config home. Bytes written
 * come back unchanged. Create and CreateNew refuse links, folders, fifos and taken names without
 * touching them, and Open refuses anything that is not a plain file. Closed streams throw
 * IOException with EBADF, and empty file references throw NilObjectException. Item builds the
 * FolderItem that the streams take, Path builds the same location for checking bytes directly, and
 * IOErrorOf turns a call into its error number.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/files/TextInputStream.h"
#include "platform/files/TextOutputStream.h"
#include "tests/support/Files.h"
#include "tests/support/TempConfigHome.h"

namespace mawarin {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::WriteBytes;

class TextStreamTest : public testing::Test {
 protected:
  Ref<FolderItem> Item(const std::string& name) const { return New<FolderItem>(home_.Home() / name); }
  fs::path Path(const std::string& name) const { return home_.Home() / name; }

  // The error number of the IOException that the call throws, or 0 when it throws none.
  template <class F>
  static int IOErrorOf(F&& call) {
    try {
      call();
    } catch (const IOException& e) {
      // An error number of 0 is mapped to -1, so that 0 stays the sign that nothing was thrown;
      // EXPECT_NE(..., 0) then still passes. Exceptions of other types pass through.
      return e.ErrorNumber() == 0 ? -1 : e.ErrorNumber();
    }
    return 0;
  }

  test::TempConfigHome home_;
};

TEST_F(TextStreamTest, BytesGoOutAndComeBackUnconverted) {
  // The explicit length 7 keeps the NUL and the bytes after it, which a plain string literal would
  // cut off after "00".
  const std::string bytes = std::string("00\0\xff\xfe\r\n", 7) + "まわりん" + std::string(10000, 'z');
  Ref<TextOutputStream> out = TextOutputStream::Create(Item("file"));
  // The text goes out in three writes, one of them empty, so the file must equal exactly their
  // concatenation.
  out->Write(bytes.substr(0, 3));
  out->Write("");
  out->Write(bytes.substr(3));
  out->Close();
  EXPECT_EQ(ReadBytes(Path("file")), bytes);

  Ref<TextInputStream> in = TextInputStream::Open(Item("file"));
  EXPECT_EQ(in->ReadAll(), bytes);
  in->Close();
}

TEST_F(TextStreamTest, CreateEmptiesAPlainFileAndKeepsItsCodes) {
  // The old content is longer than "new", so any old bytes left past the new end would show in the
  // check below. The creator code is checked to survive Create.
  test::WriteFileWithCodes(Path("file"), "a much longer old content", "PREF", "MWRN");
  Ref<TextOutputStream> out = TextOutputStream::Create(Item("file"));
  out->Write("new");
  out->Close();
  EXPECT_EQ(ReadBytes(Path("file")), "new");
  EXPECT_EQ(Item("file")->MacCreator(), "MWRN");
}

TEST_F(TextStreamTest, CreateRefusesLinksFoldersAndFifosUntouched) {
  WriteBytes(Path("target"), "target");
  // One link points at a real file and one points at a missing name. The checks after the loop
  // show that Create neither wrote through the first nor created the second's target.
  fs::create_symlink(Path("target"), Path("link"));
  fs::create_symlink(Path("nowhere"), Path("dangling"));
  fs::create_directory(Path("folder"));
  ::mkfifo(Path("fifo").c_str(), 0600);

  for (const char* name : {"link", "dangling", "folder", "fifo"}) {
    SCOPED_TRACE(name);
    // Only that some error is thrown is checked here; the exact error number is left open for
    // these kinds.
    EXPECT_NE(IOErrorOf([&] { TextOutputStream::Create(Item(name)); }), 0);
  }
  EXPECT_EQ(ReadBytes(Path("target")), "target");
  EXPECT_FALSE(fs::exists(Path("nowhere")));
}

TEST_F(TextStreamTest, CreateNewRefusesEveryNameThatIsTaken) {
  WriteBytes(Path("plain"), "plain");
  WriteBytes(Path("target"), "target");
  fs::create_symlink(Path("target"), Path("link"));
  fs::create_symlink(Path("nowhere"), Path("dangling"));
  ::mkfifo(Path("fifo").c_str(), 0600);

  for (const char* name : {"plain", "link", "dangling", "fifo"}) {
    SCOPED_TRACE(name);
    // Every taken name, including a dangling link whose target does not exist, gives exactly
    // EEXIST.
    EXPECT_EQ(IOErrorOf([&] { TextOutputStream::CreateNew(Item(name)); }), EEXIST);
  }
  EXPECT_EQ(ReadBytes(Path("plain")), "plain");
  EXPECT_EQ(ReadBytes(Path("target")), "target");
  EXPECT_FALSE(fs::exists(Path("nowhere")));

  Ref<TextOutputStream> out = TextOutputStream::CreateNew(Item("fresh"));
  out->Write("fresh");
  out->Close();
  EXPECT_EQ(ReadBytes(Path("fresh")), "fresh");
}

TEST_F(TextStreamTest, OpenRefusesWhatIsNoPlainFile) {
  fs::create_directory(Path("folder"));
  ::mkfifo(Path("fifo").c_str(), 0600);  // must not wait for a writer
  // A missing file must give ENOENT; the folder and the fifo need only give some error.
  EXPECT_EQ(IOErrorOf([&] { TextInputStream::Open(Item("missing")); }), ENOENT);
  EXPECT_NE(IOErrorOf([&] { TextInputStream::Open(Item("folder")); }), 0);
  EXPECT_NE(IOErrorOf([&] { TextInputStream::Open(Item("fifo")); }), 0);
}

TEST_F(TextStreamTest, ClosedStreamsRefuseWorkAndCloseTwiceQuietly) {
  Ref<TextOutputStream> out = TextOutputStream::Create(Item("file"));
  out->Close();
  // The second Close runs outside IOErrorOf, so any exception from it would fail the test.
  out->Close();
  EXPECT_EQ(IOErrorOf([&] { out->Write("x"); }), EBADF);

  Ref<TextInputStream> in = TextInputStream::Open(Item("file"));
  in->Close();
  in->Close();
  EXPECT_EQ(IOErrorOf([&] { in->ReadAll(); }), EBADF);
}

TEST_F(TextStreamTest, EmptyFileReferenceThrowsNilObject) {
  EXPECT_THROW(TextOutputStream::Create(Ref<FolderItem>()), NilObjectException);
  EXPECT_THROW(TextOutputStream::CreateNew(Ref<FolderItem>()), NilObjectException);
  EXPECT_THROW(TextInputStream::Open(Ref<FolderItem>()), NilObjectException);
}

}  // namespace
}  // namespace mawarin
