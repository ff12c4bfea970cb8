/*
 * Exercises the volume menu commands against a live application session whose preferences and
 * sound player are reached through the fixture's session_. The menu has ten items: index 0 is the
 * loudest step and index 9 turns sound off. Checked and Enabled read the items only after an
 * enabling pass, so they show the state the player currently holds. Choosing an item sets the
 * player's volume, plays a sample at that step's level, and stores a one-letter code in the
 * preferences. That code reaches the settings file when the application quits.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/GameSettings.h"
#include "harness/TempFolder.h"
#include "kit/ApplPreferences.h"
#include "kit/SoundPlayer.h"
#include "platform/base/BaseSeams.h"
#include "platform/sound/SoundSeams.h"
#include "platform/windows/MenuCommands.h"
#include "tests/support/ApplSession.h"

namespace mawarin {
namespace {

using test::ApplSession;
using seams::PlayedSound;

// Index of the last volume item, the one that silences sound; the rows built below have kSoundOff
// + 1 = 10 entries.
constexpr std::int32_t kSoundOff = 9;

class VolumeCommandTest : public testing::Test {
 protected:
  static Ref<MenuItem> VolumeItem(std::int32_t index) { return ApplSession::Item("GameMenuSoundVol", index); }

  // Reads the single character at the sound position of the preferences data, which is where the
  // chosen step's code is kept.
  std::string StoredCode() const { return session_.App().ItsPrefs->GetPartData(game_settings::kSoundPosition, 1); }

  // Which volume items the menu shows checked and which enabled, after an enabling pass.
  static std::vector<bool> Checked() {
    // The enabling pass must run first, or the check marks would not yet reflect a volume set
    // straight on the player.
    RunMenuEnablingPass();
    std::vector<bool> checked;
    for (std::int32_t i = 0; i <= kSoundOff; ++i) checked.push_back(VolumeItem(i)->Checked());
    return checked;
  }
  static std::vector<bool> Enabled() {
    RunMenuEnablingPass();
    std::vector<bool> enabled;
    for (std::int32_t i = 0; i <= kSoundOff; ++i) enabled.push_back(VolumeItem(i)->Enabled());
    return enabled;
  }

  ApplSession session_{MAWARIN_RESOURCES_DIR};
};

// Expected row with value at index and its opposite everywhere else; OnlyAt(0, false) gives false
// at 0 and true at 1 to 9.
std::vector<bool> OnlyAt(std::int32_t index, bool value) {
  std::vector<bool> row(kSoundOff + 1, !value);
  row[static_cast<std::size_t>(index)] = value;
  return row;
}

TEST_F(VolumeCommandTest, FirstRunShowsTheLoudestStepCheckedAndTheOtherNineChoosable) {
  EXPECT_EQ(StoredCode(), game_settings::kApplicationTemplate);
  EXPECT_EQ(Checked(), OnlyAt(0, true));
  EXPECT_EQ(Enabled(), OnlyAt(0, false));
}

TEST_F(VolumeCommandTest, TheCurrentStepIsCheckedAndDisabledAndEveryOtherEnabled) {
  for (std::int32_t current = 0; current <= kSoundOff; ++current) {
    // Sets the volume on the player directly, not through the menu, so only the enabling pass can
    // carry it into the items.
    session_.App().ItsSoundPlayer->SetVolume(current);
    EXPECT_EQ(Checked(), OnlyAt(current, true)) << "current step " << current;
    EXPECT_EQ(Enabled(), OnlyAt(current, false)) << "current step " << current;
  }
}

TEST_F(VolumeCommandTest, TheCurrentItemCannotBeChosenAgain) {
  seams::StartRecordingSounds();
  // Step 0 is current on first run, so its item is disabled: selecting it reports false and plays
  // no sample.
  EXPECT_FALSE(SelectMenuItem(VolumeItem(0)));
  EXPECT_TRUE(seams::RecordedSounds().empty());
}

struct VolumeChoice {
  std::int32_t index;
  const char* code;
  std::int32_t sample_volume;  // 0: no sample is heard
};

TEST_F(VolumeCommandTest, EachChoiceSetsTheStepPlaysTheSampleAtItAndStoresItsCode) {
  // Step 0 comes last because it is current at the start and only becomes choosable after another
  // step has been chosen.
  const VolumeChoice choices[] = {{1, "B", 70}, {2, "C", 50}, {3, "D", 35}, {4, "E", 25}, {5, "F", 17},
                                  {6, "G", 12}, {7, "H", 8},  {8, "I", 6},  {9, "0", 0},  {0, "A", 100}};
  for (const VolumeChoice& choice : choices) {
    // Recording restarts for each choice so the check sees only the sample played by this one.
    seams::StartRecordingSounds();
    EXPECT_TRUE(SelectMenuItem(VolumeItem(choice.index))) << choice.index;
    EXPECT_EQ(session_.App().ItsSoundPlayer->RefVolume(), choice.index);
    EXPECT_EQ(StoredCode(), choice.code) << choice.index;
    const std::vector<PlayedSound> want =
        choice.sample_volume == 0 ? std::vector<PlayedSound>{}
                                  : std::vector<PlayedSound>{{"SoundVolSnd.wav", choice.sample_volume}};
    EXPECT_EQ(seams::RecordedSounds(), want) << choice.index;
  }
}

TEST_F(VolumeCommandTest, SoundOffSilencesTheGameSoundsUntilAStepIsChosenAgain) {
  const Ref<Sound> game_sound = seams::NewTestSound("game");
  seams::StartRecordingSounds();
  // After sound off, a queued game sound must reach the output at no level at all.
  SelectMenuItem(VolumeItem(kSoundOff));
  session_.App().ItsSoundPlayer->PushQueue(game_sound, 5);
  session_.App().ItsSoundPlayer->PlayQueue();
  EXPECT_TRUE(seams::RecordedSounds().empty());

  SelectMenuItem(VolumeItem(4));
  session_.App().ItsSoundPlayer->PushQueue(game_sound, 5);
  session_.App().ItsSoundPlayer->PlayQueue();
  // Step 4 plays the sample at 25, and the game sound queued with 5 is also heard at 25, the
  // step's level.
  EXPECT_EQ(seams::RecordedSounds(), (std::vector<PlayedSound>{{"SoundVolSnd.wav", 25}, {"game", 25}}));
}

// Guards the choice against a sample that did not load: the volume must still change and be
// stored, and nothing may fail on the way.
TEST(VolumeCommandWithoutSample, StillSetsAndStoresTheChoice) {
  // An empty folder serves as the resource folder, so the volume sample cannot be loaded.
  harness::TempFolder empty_resources;
  ApplSession session(empty_resources.Path().string());
  // The count is taken first so that only exceptions reported during the choice are compared.
  const int reported = seams::ReportedExceptionCount();

  EXPECT_TRUE(SelectMenuItem(ApplSession::Item("GameMenuSoundVol", 3)));
  EXPECT_EQ(session.App().ItsSoundPlayer->RefVolume(), 3);
  EXPECT_EQ(session.App().ItsPrefs->GetPartData(game_settings::kSoundPosition, 1), "D");
  EXPECT_EQ(seams::ReportedExceptionCount(), reported);
}

TEST_F(VolumeCommandTest, TheChoiceReachesTheSettingsFileWhenTheProgramEnds) {
  SelectMenuItem(VolumeItem(6));
  session_.Game()->Close();  // the last window: the application quits and saves
  std::ifstream file(session_.Home().Config() / game_settings::kFileName, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // The file holds the "00" format mark followed by the data, here just the code "G" for step 6.
  EXPECT_EQ(bytes, "00G");
}

}  // namespace
}  // namespace mawarin
