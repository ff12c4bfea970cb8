/*
 * Checks the game's resource accessors against a temporary resources folder that each test fills
 * with copies of the built resource files. SetUp forgets what earlier tests loaded, points the
 * resources seam at the folder and registers a fresh Application; TearDown undoes all three, so
 * the next test starts empty. Each test checks whether an accessor caches what it loads, what it
 * gives while a file is missing and after it appears, and, for cursors, how it depends on the
 * registered Application.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/Resources.h"
#include "harness/TempFolder.h"
#include "platform/windows/Application.h"
#include "platform/files/FilesSeams.h"
#include "tests/support/LoadedResources.h"

namespace mawarin {
namespace {

namespace fs = std::filesystem;

// Each test works on a resources folder of its own, filled with copies of the built files.
class ResourceAccessorsTest : public testing::Test {
 protected:
  void SetUp() override {
    // Resources cached by earlier tests would hide what this folder holds, so the cache is emptied
    // first.
    test::ForgetLoadedResources();
    seams::SetResourcesFolder(folder_.Path().string());
    RegisterApplication(New<Application>());
  }
  void TearDown() override {
    test::ForgetLoadedResources();
    seams::UseRealResourcesFolder();
    RegisterApplication({});
  }
  // Copies one file from the build's resource folder, replacing any copy already there.
  void CopyIn(const std::string& file) {
    fs::copy_file(fs::path(MAWARIN_RESOURCES_DIR) / file, fs::path(folder_.Path()) / file,
                  fs::copy_options::overwrite_existing);
  }
  void CopyAll() {
    for (const auto& entry : fs::directory_iterator(MAWARIN_RESOURCES_DIR)) CopyIn(entry.path().filename().string());
  }

  harness::TempFolder folder_;
};

// A width of -1 skips the size check for pictures whose size the test does not fix.
struct PictureRow {
  const char* file;
  Ref<Picture> (*accessor)();
  int width;
  int height;
  bool see_through;
};

const PictureRow kPictures[] = {
    {"IconPict.png", IconPict, 32, 32, false},
    {"KestraworkPict.png", KestraworkPict, 32, 32, false},
    {"TargetSystemPict.png", TargetSystemPict, 16, 40, false},
    {"BackPict.png", BackPict, 192, 192, false},
    {"FieldMarkPict.png", FieldMarkPict, 4096, 128, true},
    {"WheelPict.png", WheelPict, 3072, 192, true},
    {"StartBtnPictN.png", StartBtnPictN, 80, 40, false},
    {"StartBtnPictR.png", StartBtnPictR, 80, 40, false},
    {"StartBtnPictD.png", StartBtnPictD, 80, 40, false},
    {"StartBtnPictM.png", StartBtnPictM, 80, 40, false},
    {"PanelRPict.png", PanelRPict, 80, 152, false},
    {"PanelLPict.png", PanelLPict, 80, 192, false},
    {"Digit1Pict.png", Digit1Pict, -1, -1, false},
    {"Digit2Pict.png", Digit2Pict, -1, -1, false},
    {"PanelRdPict.png", PanelRdPict, -1, -1, false},
    {"PanelLdPict.png", PanelLdPict, -1, -1, false},
    {"StartPict.png", StartPict, -1, -1, false},
};

TEST_F(ResourceAccessorsTest, PicturesLoadOnceWithSeeThroughOnExactlyTheDiscAndTheMark) {
  CopyAll();
  for (const PictureRow& row : kPictures) {
    const Ref<Picture> first = row.accessor();
    ASSERT_TRUE(first) << row.file;
    // A second call returns the same object, so each picture is loaded once and then cached.
    EXPECT_EQ(row.accessor(), first) << row.file;
    if (row.width > 0) {
      EXPECT_EQ(first->Width(), row.width) << row.file;
      EXPECT_EQ(first->Height(), row.height) << row.file;
    }
    // Transparent must be 1 for the wheel and field mark pictures and 0 for every other row.
    EXPECT_EQ(first->Transparent(), row.see_through ? 1 : 0) << row.file;
  }
}

TEST_F(ResourceAccessorsTest, MissingPictureIsLookedForAgainUntilItLoads) {
  EXPECT_TRUE(BackPict().IsNil());
  EXPECT_TRUE(WheelPict().IsNil());
  // The empty results above were not cached: once the files are copied, the next calls load them.
  CopyIn("BackPict.png");
  CopyIn("WheelPict.png");
  EXPECT_TRUE(BackPict());
  ASSERT_TRUE(WheelPict());
  EXPECT_EQ(WheelPict()->Transparent(), 1);
}

TEST_F(ResourceAccessorsTest, MissingSoundStaysMissingForTheRun) {
  std::vector<Ref<Sound> (*)()> sounds = {SoundVolSnd, SilenceSnd, StopSnd, HitSnd, LockSnd, EndSnd};
  for (auto accessor : sounds) EXPECT_TRUE(accessor().IsNil());
  CopyAll();
  // Even after every file is copied the sounds stay empty, because the first miss is kept.
  for (auto accessor : sounds) EXPECT_TRUE(accessor().IsNil());
}

TEST_F(ResourceAccessorsTest, SoundsLoadOnceAndAreReleasedAtTheEnd) {
  CopyAll();
  const Ref<Sound> stop = StopSnd();
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->Name(), "StopSnd.wav");
  EXPECT_EQ(StopSnd(), stop);
  EXPECT_EQ(stop.UseCount(), 2);  // ours and the cache's
  // Releasing drops the cache's reference, leaving only the test's.
  ReleaseSoundsAndCursors();
  EXPECT_EQ(stop.UseCount(), 1);
}

TEST_F(ResourceAccessorsTest, CursorsComeByNumberAndAreAskedForAgainUntilTheyLoad) {
  // The cursor is looked for before any file exists and comes back empty, and that empty result is
  // not kept.
  EXPECT_TRUE(ButtonCursor().IsNil());
  CopyAll();
  struct Row {
    Ref<MouseCursor> (*accessor)();
  };
  for (const Row& row : {Row{ButtonCursor}, Row{Wheel1Cursor}, Row{Wheel2Cursor}}) {
    const Ref<MouseCursor> cursor = row.accessor();
    ASSERT_TRUE(cursor);
    EXPECT_EQ(row.accessor(), cursor);
    // The hot spot's x must lie within the cursor image's width.
    EXPECT_GE(cursor->HotX(), 0);
    EXPECT_LT(cursor->HotX(), cursor->Image()->Width());
  }
  // The two wheel cursors load as separate objects, not as one shared cursor.
  EXPECT_NE(Wheel1Cursor(), Wheel2Cursor());
}

TEST_F(ResourceAccessorsTest, CursorWithoutAnApplicationIsACallThroughAnEmptyReference) {
  CopyAll();
  // Without a registered Application, loading a cursor throws NilObjectException; once one is
  // registered again, the same call succeeds.
  RegisterApplication({});
  EXPECT_THROW(Wheel1Cursor(), NilObjectException);
  RegisterApplication(New<Application>());
  EXPECT_TRUE(Wheel1Cursor());
}

TEST_F(ResourceAccessorsTest, NoResourcesFolderGivesEmptyObjects) {
  // With an empty folder path, pictures and sounds come back empty rather than throwing.
  seams::SetResourcesFolder("");
  EXPECT_TRUE(IconPict().IsNil());
  EXPECT_TRUE(HitSnd().IsNil());
  EXPECT_THROW(ButtonCursor(), NilObjectException);  // the application has no resource fork
}

}  // namespace
}  // namespace mawarin
