/*
 * Tests the right panel's game sequencer: the warm-up before it is ready, where its counters sit,
 * the timetable of a whole ten-stop game, the random mark delay, the scoring of a stop and the
 * keeping of the record. The fixture's Tick advances the panel and the wheel field together. Each
 * event the panel raises lands in raised_ with its tick, and TickOf finds the first tick of a name
 * from a given tick on. Several tests set ItsGamePhase and ItsSubPhase directly to jump into a
 * phase: 3 draws the mark delay, 4 with sub-phase 1 waits for a stop, and 6 ends a game.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "game/GamePanelR.h"
#include "tests/support/GameViews.h"

namespace mawarin {
namespace {

using Pushed = test::RecordingSoundPlayer::Pushed;

class GamePanelRTest : public test::GameViewsTest {
 protected:
  // TicksUntil gives -1 when the panel is not ready within 200 ticks, and that fails the test.
  void WaitUntilReady() { ASSERT_NE(TicksUntil([this] { return panel_r_->IsGameReady(); }, 200), -1); }

  // Puts the sequencer at the start of its game-end phase with that score on the counter.
  void EndAGameWith(std::int32_t score) {
    panel_r_->ItsScoreCounter->SetValue(score, false);
    panel_r_->ItsGamePhase = 6;
    panel_r_->ItsSubPhase = 0;
    // One tick runs the end phase, which weighs the score against the record.
    Tick();
  }

  // Returns only the names raised during this Terminate call, by reading raised_ from its size
  // before the call.
  std::vector<std::string> Terminated() {
    const std::size_t before = raised_.size();
    panel_r_->Terminate();
    std::vector<std::string> names;
    for (std::size_t i = before; i < raised_.size(); ++i) names.push_back(raised_[i].name);
    return names;
  }
};

TEST_F(GamePanelRTest, WarmsUpForEightTicksShowsItsCountersInTheNinthAndIsReadyInTheTenth) {
  for (std::int32_t tick = 1; tick <= 8; ++tick) {
    panel_r_->GameStart();  // refused during the warm-up
    Tick();
    // For eight ticks nothing is drawn: no score, and the picture is plain panel colour.
    EXPECT_EQ(panel_r_->Score().text, "") << tick;
    EXPECT_TRUE(test::FilledWith(panel_r_->OffscreenPicture, 0, 0, 80, 152, test::kPanelRColour)) << tick;
  }
  Tick();
  EXPECT_EQ(panel_r_->Score().text, "0");
  EXPECT_EQ(panel_r_->Record().text, "0");
  // The ninth tick draws the counters, but the panel becomes ready only on the tenth, when Ready
  // is raised at tick 10.
  EXPECT_FALSE(panel_r_->IsGameReady());
  EXPECT_TRUE(raised_.empty());
  Tick();
  EXPECT_TRUE(panel_r_->IsGameReady());
  EXPECT_EQ(raised_, (std::vector<test::Raised>{{10, "Ready"}}));
}

TEST_F(GamePanelRTest, CountersAreCentredOnTheMiddleLineOverThePatch) {
  panel_r_->SetRecord(100);
  Ticks(9);
  const test::Figure record = panel_r_->Record();
  EXPECT_EQ(record.text, "100");
  // A three-digit record spans 42 pixels centred on x 40, so each digit is 14 wide, and the
  // one-digit score starts at 40-7.
  EXPECT_EQ(record.left, 40 - 21);
  EXPECT_EQ(record.right, 40 + 21);
  const test::Figure score = panel_r_->Score();
  EXPECT_EQ(score.left, 40 - 7);
  // The patch colour shows at (16,16), and the plain panel colour at (14,40) beside it.
  EXPECT_EQ(test::PixelOf(panel_r_->OffscreenPicture, 16, 16), test::kPanelRPatchColour);
  EXPECT_EQ(test::PixelOf(panel_r_->OffscreenPicture, 14, 40), test::kPanelRColour);
}

// A whole game, stopped by key presses at chosen steps after each mark, checked against the
// sequencer's timetable, its score, its record, its repaints and the history it leads to.
TEST_F(GamePanelRTest, AWholeGameKeepsTheTimetableAddsThePointsAndKeepsABeatenRecord) {
  struct Stop {
    std::int32_t step;  // the step after the mark that the disc stops on
    std::int32_t turns;
    std::int32_t error;
    std::int32_t points;
  };
  // Step 15 stops on the mark with no error; 16 and 14 miss it by one. Points follow 10 less twice
  // the turns and thrice the error, floored at 0. They add up to 60, which beats the stored record
  // of 57.
  const std::array<Stop, 10> stops = {{{15, 0, 0, 10},
                                       {16, 0, 1, 7},
                                       {14, 0, 1, 7},
                                       {47, 1, 0, 8},
                                       {13, 0, 2, 4},
                                       {15, 0, 0, 10},
                                       {20, 0, 5, 0},
                                       {31, 1, 16, 0},
                                       {15, 0, 0, 10},
                                       {17, 0, 2, 4}}};
  panel_r_->SetRecord(57);
  WaitUntilReady();
  std::set<std::int32_t> repainted;
  // Records every tick that repaints, allows at most one repaint a tick, and requires a refresh
  // for each paint.
  auto tick_watching_paints = [&] {
    const std::int32_t before = panel_r_->paints;
    Tick();
    if (panel_r_->paints != before) repainted.insert(tick_);
    EXPECT_LE(panel_r_->paints - before, 1);
    EXPECT_EQ(panel_r_->refreshes, panel_r_->paints);
  };

  panel_r_->GameStart();
  panel_r_->GameStart();  // the first took the ready state away
  // t0 is the tick on which the game begins.
  const std::int32_t t0 = tick_ + 1;
  tick_watching_paints();
  EXPECT_EQ(raised_.back(), (test::Raised{t0, "Busy"}));
  EXPECT_FALSE(panel_r_->IsGameReady());

  std::vector<std::int32_t> starts;
  std::vector<std::int32_t> sets;
  std::vector<std::int32_t> stopped;
  std::int32_t expected_score = 0;
  for (const Stop& s : stops) {
    // Each search for the next mark starts after the previous stop, so an earlier WheelSet is not
    // found again.
    const std::int32_t from = stopped.empty() ? t0 : stopped.back() + 1;
    while (TickOf("WheelSet", from) < 0) {
      tick_watching_paints();
      ASSERT_LT(tick_, from + 300) << "no mark";
    }
    sets.push_back(tick_);
    starts.push_back(TickOf("WheelStart", from));
    // The mark is set ItsTargetIndex+1 ticks after its WheelStart.
    EXPECT_EQ(sets.back() - starts.back(), panel_r_->ItsTargetIndex + 1);
    // The mark's tick counts as step 1, so for step 15 the click comes 14 ticks after it. The
    // three ticks after the click let the stop be reported and scored.
    for (std::int32_t i = 1; i < s.step; ++i) tick_watching_paints();
    field_->MouseClick();
    for (std::int32_t i = 0; i < 3; ++i) tick_watching_paints();
    stopped.push_back(tick_);
    EXPECT_EQ(raised_.back(), (test::Raised{tick_, "WheelStopped " + std::to_string(s.turns) + " " +
                                                           std::to_string(s.error)}));
    expected_score += s.points;
    EXPECT_EQ(panel_r_->Score().text, std::to_string(expected_score));
    // Stop n is shown on the left panel's line n.
    const test::ProbePanelL::Line line = panel_l_->ReadLine(static_cast<std::int32_t>(stopped.size()));
    EXPECT_EQ(line.turns.text, std::to_string(s.turns));
    EXPECT_EQ(line.error.text, std::to_string(s.error));
    EXPECT_EQ(line.points.text, std::to_string(s.points));
  }
  while (TickOf("Ready", stopped.back()) < 0 && tick_ < stopped.back() + 100) tick_watching_paints();

  // The timetable: GameStarted comes 2 ticks after t0 and the first WheelStart 34 after it. Each
  // later start comes 32 ticks after the previous stop, and each WheelStarted 16 ticks after its
  // start.
  EXPECT_EQ(TickOf("GameStarted", t0), t0 + 2);
  EXPECT_EQ(starts.front(), t0 + 34);
  for (std::size_t i = 1; i < starts.size(); ++i) EXPECT_EQ(starts[i], stopped[i - 1] + 32) << "stop " << i + 1;
  for (std::size_t i = 0; i < starts.size(); ++i) EXPECT_EQ(TickOf("WheelStarted", starts[i]), starts[i] + 16);
  // The game ends 32 ticks after the tenth stop: the wheel is reset there, and Ready follows 33
  // ticks later.
  const std::int32_t end = stopped.back() + 32;
  EXPECT_EQ(TickOf("WheelReset", t0), end);
  EXPECT_EQ(TickOf("Ready", t0), end + 33);
  EXPECT_TRUE(panel_r_->IsGameReady());
  // There is no eleventh start.
  EXPECT_EQ(TickOf("WheelStart", starts.back() + 1), -1);
  std::vector<Pushed> end_sounds;
  for (const Pushed& p : player_->pushed) {
    if (p.name == "EndSnd.wav") end_sounds.push_back(p);
  }
  // The end sound is pushed once, on the end tick, with 5 as its third value.
  EXPECT_EQ(end_sounds, (std::vector<Pushed>{{end, "EndSnd.wav", 5}}));
  std::int32_t locked_at = -1;
  for (const Pushed& p : player_->pushed) {
    if (p.name == "LockSnd.wav") locked_at = p.tick;
  }
  // The lock sound comes after the end and no later than the Ready tick.
  EXPECT_GT(locked_at, end);
  EXPECT_LE(locked_at, end + 33);
  EXPECT_TRUE(field_->IsWheelReady());
  EXPECT_EQ(field_->ItsWheelPosition, 0);

  EXPECT_EQ(expected_score, 60);
  EXPECT_EQ(panel_r_->GetRecord(), 60);
  EXPECT_EQ(panel_r_->Record().text, "60");
  // Repaints happen only at GameStarted, at each stop and at the end.
  std::set<std::int32_t> expected_repaints(stopped.begin(), stopped.end());
  expected_repaints.insert({t0 + 2, end});
  EXPECT_EQ(repainted, expected_repaints);

  // The next game: the old score stays on show until it is cleared.
  panel_r_->GameStart();
  // Two ticks after the next start the old score of 60 is still shown; the third tick clears it.
  Ticks(2);
  EXPECT_EQ(panel_r_->Score().text, "60");
  Tick();
  EXPECT_EQ(panel_r_->Score().text, "0");
  // The record was beaten in that game, so Terminate reports the new one.
  EXPECT_EQ(Terminated(), std::vector<std::string>{"RecordChanged 60"});
}

TEST_F(GamePanelRTest, TheMarkDelayIsUniformOverNinetySixToOneHundredFiftyNine) {
  Ticks(10);
  // 6400 draws over the 64 values 96 to 159, so about 100 are expected for each value.
  constexpr std::int32_t kDraws = 6400;
  std::array<std::int32_t, 64> counts{};
  for (std::int32_t i = 0; i < kDraws; ++i) {
    // Putting the phase back to 3, sub-phase 0, before each step makes every GameStep draw a fresh
    // delay.
    panel_r_->ItsGamePhase = 3;
    panel_r_->ItsSubPhase = 0;
    panel_r_->GameStep();
    const std::int32_t d = panel_r_->ItsTargetIndex;
    ASSERT_GE(d, 96);
    ASSERT_LE(d, 159);
    ++counts[static_cast<std::size_t>(d - 96)];
  }
  double chi_square = 0;
  const double expected = kDraws / 64.0;
  for (std::int32_t c : counts) {
    EXPECT_GT(c, 0);
    // Pearson's sum of squared deviations over expected counts.
    chi_square += (c - expected) * (c - expected) / expected;
  }
  // 63 degrees of freedom: a uniform draw stays far below this bound.
  EXPECT_LT(chi_square, 120.0);
}

TEST_F(GamePanelRTest, APauseOfThirtyOneTicksFollowsEachStopAndTheNextMarkComesDPlusOneAfterItsStart) {
  WaitUntilReady();
  panel_r_->GameStart();
  ASSERT_NE(TicksUntil([this] { return TickOf("WheelSet") >= 0; }, 300), -1);
  const std::int32_t start = TickOf("WheelStart");
  // The mark comes D+1 ticks after WheelStart, where D is ItsTargetIndex.
  EXPECT_EQ(tick_ - start, panel_r_->ItsTargetIndex + 1);
  field_->MouseClick();
  ASSERT_NE(TicksUntil([this] { return TickOf("WheelStopped") >= 0; }, 5), -1);
  const std::int32_t stop = tick_;
  EXPECT_EQ(panel_r_->ItsTurnCount, 1);
  // Thirty ticks after the stop the count is still 1; the 31st tick raises it to 2, and the next
  // WheelStart follows one tick later, at stop+32.
  Ticks(30);
  EXPECT_EQ(panel_r_->ItsTurnCount, 1);
  Tick();
  EXPECT_EQ(tick_ - stop, 31);
  EXPECT_EQ(panel_r_->ItsTurnCount, 2);
  EXPECT_EQ(TickOf("WheelStart", stop), -1);
  Tick();
  EXPECT_EQ(TickOf("WheelStart", stop), stop + 32);
}

TEST_F(GamePanelRTest, AStopScoresTenLessTwicePerTurnAndThriceTheErrorNeverBelowZeroNorAboveAHundred) {
  Ticks(10);
  struct Case {
    std::int32_t score_before;
    std::int32_t turns;
    std::int32_t error;
    std::int32_t score_after;
  };
  // The score after a stop is the earlier score plus the stop's points, held within 0 to 100:
  // {20,2,0} adds 10-4=6 to make 26, and {95,0,0} is capped at 100. The extremes check that the
  // largest inputs add nothing, while the smallest push the score to the cap.
  constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kLeast = std::numeric_limits<std::int32_t>::min();
  for (const Case c : {Case{0, 0, 0, 10}, {0, 1, 2, 2}, {0, 5, 0, 0}, {0, 0, 4, 0}, {0, 3, 1, 1}, {20, 2, 0, 26},
                       {20, 0, 3, 21}, {50, 99, 16, 50}, {95, 0, 0, 100}, {100, 0, 1, 100}, {40, kMost, kMost, 40},
                       {40, kLeast, kLeast, 100}}) {
    SCOPED_TRACE(std::to_string(c.turns) + " turns, error " + std::to_string(c.error));
    panel_r_->ItsScoreCounter->SetValue(c.score_before, false);
    // In the wait for a stop, a stop moves the phase to 5, keeps sub-phase 1 and sets
    // ItsCounterUpdated.
    panel_r_->ItsGamePhase = 4;
    panel_r_->ItsSubPhase = 1;
    panel_r_->ItsCounterUpdated = false;
    panel_r_->WheelStopped(c.turns, c.error);
    EXPECT_EQ(panel_r_->ItsScoreCounter->GetValue(), c.score_after);
    EXPECT_EQ(panel_r_->ItsGamePhase, 5);
    EXPECT_EQ(panel_r_->ItsSubPhase, 1);
    EXPECT_TRUE(panel_r_->ItsCounterUpdated);
  }
}

TEST_F(GamePanelRTest, AStopReportedOutsideTheWaitForItIsIgnoredEntirely) {
  Ticks(10);
  // In every other phase a stop leaves the score, the phase and the flag untouched.
  for (const std::int32_t phase : {1, 2, 3, 5, 6}) {
    panel_r_->ItsScoreCounter->SetValue(30, false);
    panel_r_->ItsGamePhase = phase;
    panel_r_->ItsSubPhase = 1;
    panel_r_->ItsCounterUpdated = false;
    panel_r_->WheelStopped(0, 0);
    EXPECT_EQ(panel_r_->ItsScoreCounter->GetValue(), 30) << phase;
    EXPECT_EQ(panel_r_->ItsGamePhase, phase);
    EXPECT_FALSE(panel_r_->ItsCounterUpdated) << phase;
  }
}

TEST_F(GamePanelRTest, TheRecordChangesOnlyWhenAGameBeatsIt) {
  Ticks(10);
  struct Case {
    std::int32_t stored;
    std::int32_t score;
    std::int32_t record_after;
    bool beaten;
  };
  // The record changes only when it is strictly beaten. A stored 150 is held to 100, so a score of
  // 100 does not beat it, and a stored -3 is held to 0, so 5 beats it.
  for (const Case c : {Case{50, 60, 60, true}, {60, 60, 60, false}, {70, 60, 70, false}, {150, 100, 100, false},
                       {0, 0, 0, false}, {-3, 5, 5, true}, {99, 100, 100, true}}) {
    SCOPED_TRACE("record " + std::to_string(c.stored) + ", game " + std::to_string(c.score));
    panel_r_->SetRecord(c.stored);
    // A tick after SetRecord uses up its repaint, so only the end phase's repaint is counted
    // below.
    Tick();
    const std::int32_t paints = panel_r_->paints;
    EndAGameWith(c.score);
    EXPECT_EQ(panel_r_->GetRecord(), c.record_after);
    EXPECT_EQ(panel_r_->Record().text, std::to_string(c.record_after));
    // The end phase repaints only when the record is beaten.
    EXPECT_EQ(panel_r_->paints - paints, c.beaten ? 1 : 0);
    EXPECT_EQ(Terminated(), c.beaten ? std::vector<std::string>{"RecordChanged " + std::to_string(c.record_after)}
                                     : std::vector<std::string>{});
  }
}

TEST_F(GamePanelRTest, TerminateReportsTheLastBeatenRecordEachTimeUntilARecordIsSetAgain) {
  Ticks(10);
  panel_r_->SetRecord(10);
  // A record that has just been set is never reported.
  EXPECT_TRUE(Terminated().empty());
  EndAGameWith(20);
  EndAGameWith(15);
  EndAGameWith(30);
  // 20 beats 10 and 30 beats 20, while 15 beats neither; the last beaten record is reported, and
  // again on a second call, since Terminate does not clear it.
  EXPECT_EQ(Terminated(), std::vector<std::string>{"RecordChanged 30"});
  EXPECT_EQ(Terminated(), std::vector<std::string>{"RecordChanged 30"});
  // SetRecord drops the pending report, and 35 then falls short of 40.
  panel_r_->SetRecord(40);
  EXPECT_TRUE(Terminated().empty());
  EndAGameWith(35);
  EXPECT_TRUE(Terminated().empty());
}

TEST_F(GamePanelRTest, SetRecordShowsTheRecordClampedAtTheNextTick) {
  Ticks(10);
  struct Case {
    std::int32_t given;
    std::int32_t shown;
  };
  // SetRecord holds the record within 0 to 100 at once in GetRecord; the counter shows it one tick
  // later, with one repaint.
  for (const Case c : {Case{7, 7}, {100, 100}, {101, 100}, {999, 100}, {-1, 0}, {0, 0}}) {
    const std::int32_t paints = panel_r_->paints;
    panel_r_->SetRecord(c.given);
    EXPECT_EQ(panel_r_->GetRecord(), c.shown);
    Tick();
    EXPECT_EQ(panel_r_->paints - paints, 1);
    EXPECT_EQ(panel_r_->Record().text, std::to_string(c.shown)) << c.given;
  }
}

TEST_F(GamePanelRTest, WithoutItsPictureThePanelNeverBecomesReadyAndReportsNoRecord) {
  Ref<Window> window = New<Window>(80, 152, "bare");
  // A probe with no picture; every ChangeStatus or RecordChanged it raises is counted.
  Ref<test::ProbePanelR> bare = New<test::ProbePanelR>();
  bare->SetBounds(0, 0, 80, 152);
  std::int32_t raised = 0;
  bare->ChangeStatus.Bind([&](GamePanelR&) { ++raised; });
  bare->RecordChanged.Bind([&](GamePanelR&, std::int32_t) { ++raised; });
  window->AddControl(bare, "bare");
  window->Show();
  bare->SetRecord(50);
  // Forty steps and starts go well past the ten-tick warm-up, and still nothing happens.
  for (std::int32_t i = 0; i < 40; ++i) {
    bare->GameStep();
    bare->GameStart();
  }
  bare->WheelStopped(0, 0);
  bare->Terminate();
  EXPECT_FALSE(bare->IsGameReady());
  // Even SetRecord(50) leaves the record at 0.
  EXPECT_EQ(bare->GetRecord(), 0);
  EXPECT_EQ(raised, 0);
  window->Close();
}

}  // namespace
}  // namespace mawarin
