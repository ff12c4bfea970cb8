/*
 * Tests SoundPlayer, which holds up to 16 sounds ordered by priority, plays them on each PlayQueue
 * call, maps a volume step of 0 to 8 to a percentage and a one-letter save code, and plays a set
 * sacrifice sound after enough silence. ProbePlayer opens the protected queue and volume state to
 * the tests. A manual clock starting at kStart drives every time check. A seam records the name
 * and volume of each played sound; SetUp starts it and TearDown stops it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/SoundPlayer.h"
#include "platform/base/Exceptions.h"
#include "platform/sound/SoundSeams.h"
#include "tests/support/ManualTime.h"

namespace mawarin {
namespace {

using seams::PlayedSound;

// Lifts the protected members into public view through using-declarations, so the tests can read
// queue slots and timing without changing SoundPlayer.
class ProbePlayer : public SoundPlayer {
 public:
  using SoundPlayer::LastPlayTime;
  using SoundPlayer::PriorityQueue;
  using SoundPlayer::SoundQueue;
  using SoundPlayer::SoundQueueBound;
  using SoundPlayer::SoundVolume;

  // The queue as "name/priority" entries up to the bound.
  std::vector<std::string> Queue() const {
    std::vector<std::string> entries;
    // The loop runs to SoundQueueBound inclusive, so an empty queue (bound -1) gives an empty
    // vector and a queue of one gives one entry.
    for (std::int32_t i = 0; i <= SoundQueueBound; ++i) {
      // An empty slot prints as "-", so a hole inside the bound would show up in the compared
      // vector.
      entries.push_back((SoundQueue[i] ? SoundQueue[i]->Name() : "-") + "/" + std::to_string(PriorityQueue[i]));
    }
    return entries;
  }
  bool EveryEntryEmpty() const {
    // Scans all kQueueSize slots rather than stopping at the bound, so stale sounds or priorities
    // left behind after the bound shrinks also fail the check.
    for (std::int32_t i = 0; i < kQueueSize; ++i) {
      if (SoundQueue[i] || PriorityQueue[i] != 0) return false;
    }
    return true;
  }
};

// A large start time, so that gaps measured from a LastPlayTime of 0 are far longer than any
// sacrifice interval.
constexpr double kStart = 10'000'000.0;

class SoundPlayerTest : public testing::Test {
 protected:
  void SetUp() override { seams::StartRecordingSounds(); }
  void TearDown() override { seams::StopRecordingSounds(); }

  static Ref<Sound> S(const std::string& name) { return seams::NewTestSound(name); }
  static std::vector<std::string> PlayedNames() {
    std::vector<std::string> names;
    for (const PlayedSound& p : seams::RecordedSounds()) names.push_back(p.name);
    return names;
  }
  void PlayQueueAndExpect(const std::vector<std::string>& played) {
    // Restarting the recorder empties it, so only the sounds of this one PlayQueue call are
    // compared.
    seams::StartRecordingSounds();
    player_->PlayQueue();
    EXPECT_EQ(PlayedNames(), played);
  }

  test::ManualTime time_{kStart};
  Ref<ProbePlayer> player_ = New<ProbePlayer>();
};

// A fresh player is on at step 0 (volume 100), with bound -1, every slot empty, no sacrifice
// interval and no last play time.
TEST_F(SoundPlayerTest, StartsEnabledAtFullVolumeWithAnEmptyQueue) {
  EXPECT_TRUE(player_->RefEnable());
  EXPECT_EQ(player_->RefVolume(), 0);
  EXPECT_EQ(player_->SoundVolume, 100);
  EXPECT_EQ(player_->SoundQueueBound, -1);
  EXPECT_TRUE(player_->EveryEntryEmpty());
  EXPECT_EQ(player_->SacrificeInterval, 0);
  EXPECT_EQ(player_->LastPlayTime, 0.0);
}

// Pushing inserts behind all entries of equal or higher priority: second/8 goes in front of
// first/5, third/5 lands after first, and fourth/8 lands after second but before both 5s.
TEST_F(SoundPlayerTest, EqualPrioritiesKeepTheirOrderBehindHigherOnes) {
  player_->PushQueue(S("first"), 5);
  player_->PushQueue(S("second"), 8);
  player_->PushQueue(S("third"), 5);
  player_->PushQueue(S("fourth"), 8);
  EXPECT_EQ(player_->Queue(), (std::vector<std::string>{"second/8", "fourth/8", "first/5", "third/5"}));
  PlayQueueAndExpect({"second", "fourth", "first", "third"});
}

// Priorities 1 to 3 fill all 16 slots. The 17th push is dropped even at priority 100: nothing is
// evicted and the queue stays unchanged.
TEST_F(SoundPlayerTest, AFullQueueIgnoresTheSeventeenthSoundWhateverItsPriority) {
  for (int i = 0; i < 16; ++i) player_->PushQueue(S("s" + std::to_string(i)), 1 + i % 3);
  ASSERT_EQ(player_->SoundQueueBound, 15);
  const std::vector<std::string> full = player_->Queue();
  player_->PushQueue(S("late"), 100);
  EXPECT_EQ(player_->SoundQueueBound, 15);
  EXPECT_EQ(player_->Queue(), full);
}

// A priority of 0 or less, or an empty reference, is ignored without taking a slot.
TEST_F(SoundPlayerTest, IgnoresAnEmptySoundAndPrioritiesBelowOne) {
  player_->PushQueue(S("kept"), 3);
  player_->PushQueue(S("zero"), 0);
  player_->PushQueue(S("negative"), -1);
  player_->PushQueue(Ref<Sound>(), 9);
  EXPECT_EQ(player_->Queue(), std::vector<std::string>{"kept/3"});
}

TEST_F(SoundPlayerTest, NormalModePlaysEverythingAtTheVolumeOfThePlayAndEmptiesTheQueue) {
  player_->PushQueue(S("a"), 2);
  player_->PushQueue(S("b"), 9);
  player_->PushQueue(S("c"), 4);
  player_->SetVolume(2);  // after queueing: the volume at play time counts
  player_->PlayQueue();
  // Step 2 maps to volume 50, and each sound is recorded at that volume in priority order.
  EXPECT_EQ(seams::RecordedSounds(), (std::vector<PlayedSound>{{"b", 50}, {"c", 50}, {"a", 50}}));
  EXPECT_EQ(player_->SoundQueueBound, -1);
  EXPECT_TRUE(player_->EveryEntryEmpty());
}

// Pushed highest first, so p8 is the head. The head plays, p7 counts as high and plays too, p5 and
// p4 are kept for the next call, and p2 is dropped. Each later call plays the new head and keeps
// the middle one behind it.
TEST_F(SoundPlayerTest, PriorityModePlaysTheHeadAndHighOnesDefersMiddleOnesAndDropsLowOnes) {
  player_->SetPriorityMode(true);
  for (std::int32_t priority : {8, 7, 5, 4, 2}) player_->PushQueue(S("p" + std::to_string(priority)), priority);

  PlayQueueAndExpect({"p8", "p7"});
  EXPECT_EQ(player_->Queue(), (std::vector<std::string>{"p5/5", "p4/4"}));
  PlayQueueAndExpect({"p5"});
  EXPECT_EQ(player_->Queue(), std::vector<std::string>{"p4/4"});
  PlayQueueAndExpect({"p4"});
  EXPECT_EQ(player_->SoundQueueBound, -1);
  EXPECT_TRUE(player_->EveryEntryEmpty());
}

// A low sound still plays when it is at the head, but a low sound behind it is dropped rather than
// kept.
TEST_F(SoundPlayerTest, PriorityModePlaysALowHeadAndDropsWhatIsLowBehindIt) {
  player_->SetPriorityMode(true);
  player_->PushQueue(S("p2"), 2);
  player_->PushQueue(S("p1"), 1);
  PlayQueueAndExpect({"p2"});
  EXPECT_EQ(player_->SoundQueueBound, -1);
  EXPECT_TRUE(player_->EveryEntryEmpty());
}

// With interval 5, the silence must exceed 500,000 clock units. A gap of exactly 500,000 plays
// nothing, and 500,001 plays the sacrifice sound.
TEST_F(SoundPlayerTest, TheSacrificeSoundPlaysOnlyAfterMoreThanItsIntervalOfSilence) {
  player_->SetSacrifice(S("silence"), 5);
  player_->Play(S("hit"));  // last play at kStart
  seams::StartRecordingSounds();

  // Together with the later checks, this shows the interval counts in tenths of a second: 5 ×
  // 100,000 = 500,000.
  time_.Set(kStart + 500'000.0);  // exactly half a second
  player_->PlayQueue();
  EXPECT_TRUE(PlayedNames().empty());

  time_.Set(kStart + 500'001.0);
  player_->PlayQueue();
  EXPECT_EQ(PlayedNames(), std::vector<std::string>{"silence"});

  time_.Set(kStart + 900'000.0);  // the sacrifice counts as a played sound
  player_->PlayQueue();
  // Playing the sacrifice sound moved LastPlayTime to kStart + 500,001, so at kStart + 900,000
  // only 399,999 have passed and nothing plays.
  EXPECT_EQ(PlayedNames(), std::vector<std::string>{"silence"});
}

// Five seconds of silence would qualify, but a queued sound plays instead and the sacrifice sound
// is skipped.
TEST_F(SoundPlayerTest, TheSacrificeSoundIsNotConsideredWhenTheQueueHeldSomething) {
  player_->SetSacrifice(S("silence"), 5);
  time_.Set(kStart + 5'000'000.0);
  player_->PushQueue(S("stop"), 8);
  PlayQueueAndExpect({"stop"});
}

TEST_F(SoundPlayerTest, TheSacrificeSoundPlaysAtTheFirstEmptyTickAfterStart) {
  player_->PlayQueue();  // no sacrifice sound set: nothing
  EXPECT_TRUE(PlayedNames().empty());
  player_->SetSacrifice(S("silence"), 5);
  // LastPlayTime is still 0, so the gap to kStart exceeds any interval, and the sacrifice sound
  // plays on the first empty call.
  PlayQueueAndExpect({"silence"});
  EXPECT_EQ(player_->LastPlayTime, kStart);
}

TEST_F(SoundPlayerTest, VolumeStepsGiveTheirVolumesAndCodes) {
  struct Case {
    std::int32_t step;
    std::int32_t volume;
    const char* code;
  };
  const Case cases[] = {{0, 100, "A"}, {1, 70, "B"}, {2, 50, "C"}, {3, 35, "D"}, {4, 25, "E"},
                        {5, 17, "F"},  {6, 12, "G"}, {7, 8, "H"},  {8, 6, "I"}};
  for (const Case& c : cases) {
    player_->SetVolume(c.step);
    EXPECT_TRUE(player_->RefEnable()) << c.step;
    EXPECT_EQ(player_->RefVolume(), c.step);
    EXPECT_EQ(player_->SoundVolume, c.volume) << c.step;
    EXPECT_EQ(player_->SaveData(), c.code) << c.step;
  }
}

TEST_F(SoundPlayerTest, AStepOutsideZeroToEightTurnsSoundOff) {
  for (std::int32_t step : {9, -1, 10}) {
    // Switching on at step 3 first shows that each out-of-range step turns sound off from an on
    // state.
    player_->SetVolume(3);
    player_->SetVolume(step);
    EXPECT_FALSE(player_->RefEnable()) << step;
    // Off by an out-of-range step reads back as step 9 and saves as "0". Played sounds are not
    // recorded.
    EXPECT_EQ(player_->RefVolume(), 9) << step;
    EXPECT_EQ(player_->SaveData(), "0") << step;
    player_->Play(S("unheard"));
    EXPECT_TRUE(seams::RecordedSounds().empty()) << step;
  }
}

TEST_F(SoundPlayerTest, SetEnableSwitchesBetweenOffAndFullVolume) {
  player_->SetVolume(4);
  player_->SetEnable(false);
  EXPECT_FALSE(player_->RefEnable());
  // Switching off through SetEnable reads back as step 99 with volume 0. Switching on again
  // returns to step 0, not to the earlier step 4.
  EXPECT_EQ(player_->RefVolume(), 99);
  EXPECT_EQ(player_->SaveData(), "0");
  EXPECT_EQ(player_->SoundVolume, 0);

  player_->SetEnable(true);
  EXPECT_TRUE(player_->RefEnable());
  EXPECT_EQ(player_->RefVolume(), 0);
  EXPECT_EQ(player_->SoundVolume, 100);
}

TEST_F(SoundPlayerTest, RestoreDataReadsTheCodesAndTakesAnythingElseAsFullVolume) {
  struct Case {
    const char* code;
    std::int32_t step;
    bool enabled;
  };
  const Case cases[] = {{"A", 0, true},  {"C", 2, true},   {"I", 8, true}, {"0", 9, false},
                        {"1", 0, true},  {"", 0, true},    {"AB", 0, true}, {"J", 0, true},
                        {"c", 0, true}};
  for (const Case& c : cases) {
    // Starting each case from step 5 makes a fallback to step 0 visible as a change.
    player_->SetVolume(5);
    player_->RestoreData(c.code);
    EXPECT_EQ(player_->RefVolume(), c.step) << '"' << c.code << '"';
    EXPECT_EQ(player_->RefEnable(), c.enabled) << '"' << c.code << '"';
  }
  player_->RestoreData("C");
  EXPECT_EQ(player_->SoundVolume, 50);
}

TEST_F(SoundPlayerTest, SaveDataGivesBackEveryRestoredCode) {
  for (const char* code : {"A", "B", "C", "D", "E", "F", "G", "H", "I", "0"}) {
    player_->RestoreData(code);
    EXPECT_EQ(player_->SaveData(), code);
  }
}

// The second sound is heard at kStart. While off, neither a real nor an empty sound plays, and
// LastPlayTime keeps the time of the last heard sound.
TEST_F(SoundPlayerTest, PlayWhileOffDoesNothingAndKeepsTheTimeOfTheLastSound) {
  player_->Play(S("heard"));
  time_.Advance(1'000'000.0);
  player_->SetVolume(9);
  player_->Play(S("unheard"));
  player_->Play(Ref<Sound>());
  EXPECT_EQ(PlayedNames(), std::vector<std::string>{"heard"});
  EXPECT_EQ(player_->LastPlayTime, kStart);
}

TEST_F(SoundPlayerTest, PlayingAnEmptySoundWhileOnIsACallThroughAnEmptyReference) {
  // While on, Play goes through the empty reference and raises NilObjectException instead of
  // skipping it.
  EXPECT_THROW(player_->Play(Ref<Sound>()), NilObjectException);
}

TEST_F(SoundPlayerTest, BeepSoundsOnlyWhileSoundIsOn) {
  // Beep is recorded under seams::kBeepName. The beep made after SetEnable(false) is not recorded.
  player_->Beep();
  player_->SetEnable(false);
  player_->Beep();
  EXPECT_EQ(PlayedNames(), std::vector<std::string>{seams::kBeepName});
}

}  // namespace
}  // namespace mawarin
