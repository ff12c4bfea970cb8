#include <gtest/gtest.h>

#include "platform/sound/Sound.h"
#include "platform/TestSeams.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WavFile.h"

namespace mawarin {
namespace {

TEST(Sound, OpensPlainPcmWavFilesOnly) {
  testing::TempFolder folder;
  Ref<Sound> sound = Sound::Open(folder.Write("Hit.wav", testing::WavBytes(16)));
  ASSERT_TRUE(sound);
  EXPECT_EQ(sound->Name(), "Hit.wav");
  EXPECT_TRUE(Sound::Open(folder.Write("eight.wav", testing::WavBytes(8))));

  EXPECT_FALSE(Sound::Open(folder.File("missing.wav")));
  EXPECT_FALSE(Sound::Open(folder.Path().string()));
  EXPECT_FALSE(Sound::Open(folder.Write("wide.wav", testing::WavBytes(32))));
  EXPECT_FALSE(Sound::Open(folder.Write("float.wav", testing::WavBytes(16, 3))));
  EXPECT_FALSE(Sound::Open(folder.Write("text.wav", "RIFF but not a wave at all")));
  const std::string whole = testing::WavBytes(16);
  EXPECT_FALSE(Sound::Open(folder.Write("cut.wav", whole.substr(0, 30))));  // no samples
}

TEST(Sound, VolumeIsKeptWithinZeroToHundred) {
  Ref<Sound> sound = testing::NewTestSound("s");
  EXPECT_EQ(sound->Volume(), 100);
  for (auto [set, kept] : {std::pair{35, 35}, {0, 0}, {-5, 0}, {150, 100}}) {
    sound->SetVolume(set);
    EXPECT_EQ(sound->Volume(), kept) << set;
  }
}

TEST(Sound, PlayingWithoutAnAudioDeviceReturnsAndCanRepeat) {
  // The test machines have no audio device: the player must neither block nor fail there.
  testing::TempFolder folder;
  Ref<Sound> sound = Sound::Open(folder.Write("s.wav", testing::WavBytes(16)));
  ASSERT_TRUE(sound);
  sound->SetVolume(40);
  sound->Play();
  sound->Play();
  SUCCEED();
}

TEST(Sound, TheRecorderNotesNameAndVolumeInOrder) {
  testing::StartRecordingSounds();
  Ref<Sound> a = testing::NewTestSound("a");
  Ref<Sound> b = testing::NewTestSound("b");
  a->SetVolume(70);
  a->Play();
  b->Play();
  a->SetVolume(6);
  a->Play();
  EXPECT_EQ(testing::RecordedSounds(), (std::vector<testing::PlayedSound>{{"a", 70}, {"b", 100}, {"a", 6}}));
  testing::StopRecordingSounds();
  a->Play();
  EXPECT_TRUE(testing::RecordedSounds().empty());
}

}  // namespace
}  // namespace mawarin
