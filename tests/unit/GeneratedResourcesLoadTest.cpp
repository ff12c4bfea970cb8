/*
 * Checks the resources folder that the build fills: every PNG and WAV in it must open through
 * Picture::Open and Sound::Open. The badge picture, loaded through the game's own accessor, must
 * hold its tile, and the start button's mask must draw into a one-bit picture as both black and
 * white pixels.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/Resources.h"
#include "platform/pictures/Picture.h"
#include "platform/sound/Sound.h"
#include "platform/files/FilesSeams.h"
#include "tests/support/LoadedResources.h"
#include "tests/support/Pictures.h"

namespace mawarin {
namespace {

// The files that the build generates must load through the platform's own loaders, as the
// game's accessors will load them.
TEST(GeneratedResources, EveryPictureAndSoundLoads) {
  int pictures = 0;
  int sounds = 0;
  // Files with other extensions are skipped; at least 17 pictures and exactly 6 sounds must be
  // found.
  for (const auto& entry : std::filesystem::directory_iterator(MAWARIN_RESOURCES_DIR)) {
    const std::string path = entry.path().string();
    if (entry.path().extension() == ".png") {
      EXPECT_TRUE(Picture::Open(path)) << path;
      ++pictures;
    } else if (entry.path().extension() == ".wav") {
      EXPECT_TRUE(Sound::Open(path)) << path;
      ++sounds;
    }
  }
  EXPECT_GE(pictures, 17);
  EXPECT_EQ(sounds, 6);
}

TEST(GeneratedResources, TheBadgePictureHoldsItsTileAndTheButtonMaskSplitsIntoBlackAndWhite) {
  // Cached resources are forgotten before the folder is pointed at, so the accessor loads from it,
  // and again after, so later tests load anew.
  test::ForgetLoadedResources();
  seams::SetResourcesFolder(MAWARIN_RESOURCES_DIR);
  Ref<Picture> badge = TargetSystemPict();
  seams::UseRealResourcesFolder();
  test::ForgetLoadedResources();
  ASSERT_TRUE(badge);
  EXPECT_GE(badge->Width(), 16);
  EXPECT_GE(badge->Height(), 40);

  Ref<Picture> mask = Picture::Open(std::string(MAWARIN_RESOURCES_DIR) + "/StartBtnPictM.png");
  ASSERT_TRUE(mask);
  // Drawing the mask into one-bit depth with the old renderer must give some black pixels, but not
  // only black ones.
  Ref<Picture> one_bit = Picture::Create(mask->Width(), mask->Height(), 1);
  one_bit->Graphics()->SetUseOldRenderer(true);
  one_bit->Graphics()->DrawPicture(mask, 0, 0);
  int black = 0;
  for (std::int32_t y = 0; y < one_bit->Height(); ++y) {
    for (std::int32_t x = 0; x < one_bit->Width(); ++x) black += test::PixelOf(one_bit, x, y) == test::kBlack;
  }
  EXPECT_GT(black, 0);
  EXPECT_LT(black, one_bit->Width() * one_bit->Height());
}

}  // namespace
}  // namespace mawarin
