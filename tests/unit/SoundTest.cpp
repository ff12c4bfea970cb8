/*
 * Tests Sound: opening WAV files from a temporary folder, clamping the volume, playing on machines
 * without an audio device, and the seam that records played sounds. Test sounds come from
 * seams::NewTestSound and need no file.
 */
#include <gtest/gtest.h>

#include "harness/TempFolder.h"
#include "harness/WavBytes.h"
#include "platform/sound/Sound.h"
#include "platform/sound/SoundSeams.h"

namespace mawarin {
namespace {

TEST(Sound, OpensPlainPcmWavFilesOnly) {
  harness::TempFolder folder;
  // The sound's name is the bare file name, not the full path.
  Ref<Sound> sound = Sound::Open(folder.Write("Hit.wav", harness::wav::ShortMono(16)));
  ASSERT_TRUE(sound);
  EXPECT_EQ(sound->Name(), "Hit.wav");
  EXPECT_TRUE(Sound::Open(folder.Write("eight.wav", harness::wav::ShortMono(8))));

  EXPECT_FALSE(Sound::Open(folder.File("missing.wav")));
  // A path to a folder, not to a file, is refused as well.
  EXPECT_FALSE(Sound::Open(folder.Path().string()));
  EXPECT_FALSE(Sound::Open(folder.Write("wide.wav", harness::wav::ShortMono(32))));
  EXPECT_FALSE(Sound::Open(folder.Write("float.wav", harness::wav::ShortMono(16, 3))));
  EXPECT_FALSE(Sound::Open(folder.Write("text.wav", "RIFF but not a wave at all")));
  const std::string whole = harness::wav::ShortMono(16);
  EXPECT_FALSE(Sound::Open(folder.Write("cut.wav", whole.substr(0, 30))));  // no samples
}

TEST(Sound, VolumeIsKeptWithinZeroToHundred) {
  Ref<Sound> sound = seams::NewTestSound("s");
  EXPECT_EQ(sound->Volume(), 100);
  // Values inside 0 to 100 are kept, and values outside are clamped to the nearest end: -5 becomes
  // 0, 150 becomes 100.
  for (auto [set, kept] : {std::pair{35, 35}, {0, 0}, {-5, 0}, {150, 100}}) {
    sound->SetVolume(set);
    EXPECT_EQ(sound->Volume(), kept) << set;
  }
}

TEST(Sound, PlayingWithoutAnAudioDeviceReturnsAndCanRepeat) {
  // The test machines have no audio device: the player must neither block nor fail there.
  harness::TempFolder folder;
  Ref<Sound> sound = Sound::Open(folder.Write("s.wav", harness::wav::ShortMono(16)));
  ASSERT_TRUE(sound);
  sound->SetVolume(40);
  sound->Play();
  sound->Play();
  // Reaching this line is the test: both Play calls returned.
  SUCCEED();
}

TEST(Sound, TheRecorderNotesNameAndVolumeInOrder) {
  seams::StartRecordingSounds();
  Ref<Sound> a = seams::NewTestSound("a");
  Ref<Sound> b = seams::NewTestSound("b");
  a->SetVolume(70);
  a->Play();
  b->Play();
  a->SetVolume(6);
  a->Play();
  // Each entry takes the volume current at Play time, so the two plays of a give 70 and then 6.
  EXPECT_EQ(seams::RecordedSounds(), (std::vector<seams::PlayedSound>{{"a", 70}, {"b", 100}, {"a", 6}}));
  seams::StopRecordingSounds();
  a->Play();
  // Stopping the recorder empties it and stops later plays from being recorded.
  EXPECT_TRUE(seams::RecordedSounds().empty());
}

}  // namespace
}  // namespace mawarin
