/*
 * Drives GameField tick by tick through the GameViewsTest fixture and checks its phases, the disc
 * and mark it shows, the sounds it pushes and the events it raises. The field opens in phase 0 and
 * becomes ready after its first tick. WheelStart moves it to phase 3, and the spin-up then runs
 * through phases 4 and 5 to phase 6, where the disc is active and SetTarget can place a mark. A
 * key press or a new press on the field moves it to phase 7, and the disc stops in the next tick.
 * If nobody stops it, the field stops itself in phase 8. Each case that needs fresh state reopens
 * the views with CloseViews and OpenViews.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/GameField.h"
#include "game/ResourceNames.h"
#include "harness/TempFolder.h"
#include "platform/files/FilesSeams.h"
#include "platform/clock/ClockSeams.h"
#include "platform/windows/WindowsSeams.h"
#include "tests/support/GameViews.h"

namespace mawarin {
namespace {

using test::Raised;
using Pushed = test::RecordingSoundPlayer::Pushed;

// The tests below accept presses for x from 80 to 271 and y from 0 to 191, so (80 + 271) / 2
// rounds to 176 and (0 + 191) / 2 rounds to 96.
constexpr std::int32_t kInsideX = 176;  // the field's middle, in the window's coordinates
constexpr std::int32_t kInsideY = 96;

// Circular distance between two of the 32 positions.
std::int32_t Apart(std::int32_t a, std::int32_t b) {
  // Takes the shorter way round a ring of 32. For example, a = 30 and b = 2 give d = 28, which is
  // more than 16, so the result is 4. A value of d = 16 stays 16, the largest distance possible.
  const std::int32_t d = std::abs(a - b);
  return d <= 16 ? d : 32 - d;
}

// Adds helpers for the common setups. The fixture itself supplies Tick, Ticks, SpinUp, TickOf,
// RaisedIn, the fake input, the recording player and the list of played sounds.
class GameFieldTest : public test::GameViewsTest {
 protected:
  // A running disc with a mark just placed, as the sequencer places it between two ticks.
  // Returns the arrow's position when the mark was placed.
  std::int32_t RunWithMark() {
    // The first tick leaves phase 0. Before it, the field refuses WheelStart.
    Tick();
    SpinUp();
    // The mark lands 15 positions ahead of this value, so callers compute it as (w0 + 15) % 32.
    const std::int32_t w0 = field_->ItsWheelPosition;
    field_->SetTarget();
    return w0;
  }

  void PressInside() {
    input_.PointerAt(kInsideX, kInsideY);
    input_.Button(true);
  }

  // Keeps only the sounds pushed in the given tick, so a test can tell apart what the stop tick
  // and the report tick each queued.
  std::vector<Pushed> PushedIn(std::int32_t tick) const {
    std::vector<Pushed> in;
    for (const Pushed& p : player_->pushed) {
      if (p.tick == tick) in.push_back(p);
    }
    return in;
  }
};

TEST_F(GameFieldTest, OpensInPhaseZeroAndTheFirstTickMakesItReadyWithTheIdleCursor) {
  EXPECT_EQ(field_->ItsGamePhase, 0);
  EXPECT_FALSE(field_->IsWheelReady());
  EXPECT_EQ(field_->DiscShown(), 0);
  EXPECT_EQ(field_->MarkShown(), -1);

  // Because this call is refused, the position is still 0 after the later ticks.
  field_->WheelStart();  // too early: refused
  Tick();
  EXPECT_TRUE(field_->IsWheelReady());
  EXPECT_TRUE(field_->MouseCursor());
  EXPECT_EQ(field_->MouseCursor(), Wheel1Cursor());
  Ticks(5);
  EXPECT_TRUE(field_->IsWheelReady());
  EXPECT_EQ(field_->ItsWheelPosition, 0);
}

TEST_F(GameFieldTest, SpinsUpInFifteenTicksAndFiveStepsAndReportsFullSpeedInTheSixteenth) {
  struct Row {
    std::int32_t position;
    std::int32_t wait;
    std::int32_t speed;
    std::int32_t phase;
    std::int32_t disc_row;
  };
  // Tick T, the first after WheelStart, is the first row.
  const Row rows[] = {
      {0, 0, 5, 4, 0}, {1, 4, 5, 4, 0}, {1, 3, 5, 4, 0}, {1, 2, 5, 4, 0}, {1, 1, 4, 4, 0}, {1, 0, 4, 4, 0},
      {2, 3, 4, 4, 0}, {2, 2, 4, 4, 0}, {2, 1, 3, 4, 0}, {2, 0, 3, 4, 0}, {3, 2, 3, 4, 0}, {3, 1, 2, 4, 1},
      {3, 0, 2, 4, 1}, {4, 1, 1, 4, 1}, {4, 0, 1, 5, 1}, {5, 0, 1, 6, 1}, {6, 0, 1, 6, 1}, {7, 0, 1, 6, 1},
  };
  // Only a ready field accepts WheelStart, so one tick must come first.
  Tick();
  field_->WheelStart();
  const std::int32_t called_after = tick_;
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    Tick();
    const Row& r = rows[i];
    SCOPED_TRACE("T+" + std::to_string(i));
    EXPECT_EQ(field_->ItsWheelPosition, r.position);
    EXPECT_EQ(field_->ItsWheelWait, r.wait);
    EXPECT_EQ(field_->ItsWheelSpeed, r.speed);
    EXPECT_EQ(field_->ItsGamePhase, r.phase);
    // Each row of the picture holds 32 disc frames. The second row is shown from the tick in which
    // the speed first drops to 2.
    EXPECT_EQ(field_->DiscShown(), 32 * r.disc_row + r.position);
    EXPECT_EQ(field_->MouseCursor(), r.phase == 6 ? Wheel2Cursor() : Wheel1Cursor());
  }
  // Row 15 is the tick called_after + 16. It is the first tick in phase 6, and the event comes
  // there exactly once.
  EXPECT_EQ(TickOf("WheelStarted"), called_after + 16);
  EXPECT_EQ(TickOf("WheelStarted", called_after + 17), -1);
  EXPECT_NE(Wheel1Cursor(), Wheel2Cursor());
}

TEST_F(GameFieldTest, WheelStartedIsHandledInPhaseSixWithoutAMarkSoAKeyPressThenIsRefused) {
  Tick();
  std::int32_t phase_seen = -1;
  field_->WheelStarted.Bind([&](GameField& sender) {
    phase_seen = field_->ItsGamePhase;
    EXPECT_TRUE(sender.IsWheelActive());
    // A key press with no mark placed yet must leave the disc running, which the check after three
    // ticks confirms.
    sender.MouseClick();
  });
  SpinUp();
  EXPECT_EQ(phase_seen, 6);
  Ticks(3);
  EXPECT_TRUE(field_->IsWheelActive());
}

// A stop from the player's input to WheelStopped: the tick K after a key press, or after the
// tick whose poll saw a new press on the field, takes one more step and stops there.
TEST_F(GameFieldTest, StopsOneStepLaterQueuesItsSoundsAndReportsTwoTicksAfterTheStop) {
  struct Case {
    bool by_mouse;
    std::int32_t last_step;  // counted from the placing of the mark
    std::int32_t turns;
    std::int32_t error;
  };
  for (const Case c : {Case{false, 15, 0, 0}, {true, 15, 0, 0}, {false, 20, 0, 5}, {true, 2, 0, 13},
                       {false, 31, 1, 16}, {true, 47, 1, 0}, {false, 1, 0, 14}}) {
    SCOPED_TRACE(std::string(c.by_mouse ? "mouse" : "key") + " at step " + std::to_string(c.last_step));
    // Every case needs a new field and a released button, so that no press is left over from the
    // previous case.
    CloseViews();
    OpenViews();
    input_.Button(false);
    const std::int32_t w0 = RunWithMark();
    const std::int32_t mark = (w0 + 15) % 32;
    if (c.by_mouse) {
      // This puts the field one tick before K - 1, so the press is seen by the poll one step
      // before last_step.
      Ticks(c.last_step - 2);
      PressInside();
      Tick();  // K - 1: its poll sees the press
      EXPECT_EQ(field_->ItsGamePhase, 7);
      EXPECT_EQ(field_->ItsWheelPosition, (w0 + c.last_step - 1) % 32);
    } else {
      Ticks(c.last_step - 1);
      // A key press changes the phase at once, with no poll in between, so K is simply the next
      // tick.
      field_->MouseClick();
      EXPECT_EQ(field_->ItsGamePhase, 7);
    }
    const std::int32_t k = tick_ + 1;
    Tick();
    const std::int32_t stopped_at = (w0 + c.last_step) % 32;
    EXPECT_EQ(field_->ItsWheelPosition, stopped_at);
    EXPECT_EQ(field_->ItsWheelSpeed, 0);
    EXPECT_EQ(field_->RefTargetError(), c.error);
    EXPECT_EQ(field_->RefTargetCount(), c.turns);
    // The stop sound is queued in the stop tick itself. The report follows two ticks later.
    EXPECT_EQ(PushedIn(k), (std::vector<Pushed>{{k, "StopSnd.wav", 8}}));
    EXPECT_EQ(played_.back(), (Raised{k, "StopSnd.wav"}));
    EXPECT_EQ(field_->MouseCursor(), Wheel1Cursor());
    EXPECT_EQ(field_->DiscShown(), stopped_at);  // at rest: top row
    EXPECT_EQ(field_->MarkShown(), mark);
    EXPECT_FALSE(field_->IsWheelReady());

    Tick();
    EXPECT_EQ(field_->ItsWheelPosition, stopped_at);
    EXPECT_TRUE(PushedIn(k + 1).empty());
    EXPECT_EQ(TickOf("WheelStopped"), -1);

    Tick();
    EXPECT_EQ(RaisedIn(k + 2), std::vector<std::string>{"WheelStopped " + std::to_string(c.turns) + " " +
                                                         std::to_string(c.error)});
    // The hit sound comes with the report only for an exact stop. Cases with an error of 5, 13, 14
    // or 16 push nothing in that tick.
    if (c.error == 0) {
      EXPECT_EQ(PushedIn(k + 2), (std::vector<Pushed>{{k + 2, "HitSnd.wav", 5}}));
      EXPECT_EQ(played_.back(), (Raised{k + 2, "HitSnd.wav"}));
    } else {
      EXPECT_TRUE(PushedIn(k + 2).empty());
    }
    EXPECT_TRUE(field_->IsWheelReady());

    Ticks(3);  // the arrow and the mark stay where they were
    EXPECT_EQ(field_->DiscShown(), stopped_at);
    EXPECT_EQ(field_->MarkShown(), mark);
  }
}

TEST_F(GameFieldTest, TurnsAndErrorOfAStopAtEveryStepFromOneToSixtyFour) {
  std::vector<std::string> reports;
  field_->WheelStopped.Bind([&](GameField& sender) {
    reports.push_back(std::to_string(sender.RefTargetCount()) + " " + std::to_string(sender.RefTargetError()));
  });
  Tick();
  for (std::int32_t step = 1; step <= 64; ++step) {
    // Each round starts from the ready state left by the previous report. Reports accumulate, one
    // per round.
    SpinUp();
    field_->SetTarget();
    Ticks(step - 1);
    field_->MouseClick();
    // One tick for the stop step and two more until WheelStopped is raised.
    Ticks(3);
    ASSERT_TRUE(field_->IsWheelReady()) << step;
    // Steps 32k - 1 to 32k + 30 have k turns; the arrow is on the mark after step 15 + 32k.
    const std::int32_t turns = (step + 1) / 32;
    // For example, step 31 gives 32 / 32 = 1 turn and Apart(31, 15) = 16, while step 47 gives 1
    // turn and Apart(15, 15) = 0.
    const std::int32_t error = Apart(step % 32, 15);
    ASSERT_EQ(reports.size(), static_cast<std::size_t>(step));
    EXPECT_EQ(reports.back(), std::to_string(turns) + " " + std::to_string(error)) << "stop at step " << step;
  }
}

TEST_F(GameFieldTest, ErrorIsTheCircularDistanceForEveryPairOfMarkAndArrow) {
  Tick();
  std::vector<std::string> wrong;
  for (std::int32_t mark = 0; mark < 32; ++mark) {
    for (std::int32_t arrow = 0; arrow < 32; ++arrow) {
      // Writing the fields directly puts the field into a stop at rest. The next tick then only
      // has to compute the error from the mark and the arrow.
      field_->ItsTargetPosition = mark;
      field_->ItsWheelPosition = arrow;
      field_->ItsWheelSpeed = 0;
      field_->ItsWheelWait = 0;
      field_->ItsGamePhase = 7;
      Tick();
      if (field_->RefTargetError() != Apart(mark, arrow)) {
        wrong.push_back(std::to_string(mark) + "/" + std::to_string(arrow) + ": " +
                        std::to_string(field_->RefTargetError()));
      }
    }
  }
  EXPECT_TRUE(wrong.empty()) << testing::PrintToString(wrong);

  struct Case {
    std::int32_t mark;
    std::int32_t arrow;
    std::int32_t error;
  };
  // These are the edge cases: wrapping past 0, and the two halves of a distance of exactly 16, in
  // both orders.
  for (const Case c : {Case{0, 31, 1}, {30, 2, 4}, {5, 21, 16}, {21, 5, 16}, {7, 7, 0}}) {
    field_->ItsTargetPosition = c.mark;
    field_->ItsWheelPosition = c.arrow;
    field_->ItsGamePhase = 7;
    Tick();
    EXPECT_EQ(field_->RefTargetError(), c.error) << c.mark << "/" << c.arrow;
  }
}

TEST_F(GameFieldTest, WithoutAStopTheHundredthPassStopsTheDiscWithNinetyNineTurnsAndErrorSixteen) {
  RunWithMark();
  // With the speed at 1, each tick is one step. After step 3198 the disc is still running and
  // nothing has been pushed.
  Ticks(3198);
  EXPECT_TRUE(field_->IsWheelActive());
  EXPECT_EQ(field_->RefTargetCount(), 99);
  EXPECT_TRUE(player_->pushed.empty());

  // 3199 = 32 × 99 + 31, and step 31 is 16 positions past the mark at step 15.
  Tick();  // step 3199 reaches the point opposite the mark for the 100th time
  const std::int32_t k = tick_;
  EXPECT_EQ(field_->ItsGamePhase, 8);
  EXPECT_EQ(field_->RefTargetCount(), 99);
  EXPECT_EQ(field_->RefTargetError(), 16);
  EXPECT_EQ(player_->pushed, (std::vector<Pushed>{{k, "StopSnd.wav", 8}}));
  Ticks(2);
  EXPECT_EQ(RaisedIn(k + 2), std::vector<std::string>{"WheelStopped 99 16"});
  // No hit sound follows, because the error is 16.
  EXPECT_EQ(player_->pushed.size(), 1u);
  EXPECT_TRUE(field_->IsWheelReady());
}

TEST_F(GameFieldTest, ResetTurnsBackToZeroTheShorterWayFromEveryPositionWithAndWithoutAMark) {
  Tick();
  for (const bool with_mark : {false, true}) {
    for (std::int32_t from = 0; from < 32; ++from) {
      SCOPED_TRACE("from " + std::to_string(from) + (with_mark ? " with a mark" : ""));
      ASSERT_TRUE(field_->IsWheelReady());
      field_->ItsWheelPosition = from;
      // The mark is put 9 ahead only so that there is one to remove. With a mark, one extra tick
      // is expected.
      field_->ItsTargetPosition = with_mark ? (from + 9) % 32 : -1;
      player_->pushed.clear();
      field_->WheelReset();

      // Positions 16 to 31 go forward through 31 to 0. Positions 1 to 15 go backward. Position 16
      // is a tie and goes forward.
      const std::int32_t forward = from > 15 ? 1 : -1;
      const std::int32_t steps = from == 0 ? 0 : (from > 15 ? 32 - from : from);
      // Each step takes two ticks. For example, from 20 with a mark: forward, 12 steps, 1 + 24 =
      // 25 ticks. From 0 it takes one tick.
      const std::int32_t expected_ticks = (with_mark ? 1 : 0) + (from == 0 ? 1 : 2 * steps);
      std::int32_t position = from;
      std::int32_t ticks = 0;
      // The cap of 40 ends the loop even if the field never gets ready. The longest expected run,
      // from 16 with a mark, is 33 ticks.
      while (!field_->IsWheelReady() && ticks < 40) {
        Tick();
        ++ticks;
        EXPECT_EQ(field_->MarkShown(), -1);
        const std::int32_t moved = (field_->ItsWheelPosition - position + 32) % 32;
        EXPECT_TRUE(moved == 0 || moved == (forward + 32) % 32) << "tick " << ticks;
        position = field_->ItsWheelPosition;
        if (!field_->IsWheelReady()) {
          // Only a forward move at speed 2 shows the second row of frames.
          const std::int32_t row = forward > 0 && field_->ItsWheelSpeed == 2 ? 1 : 0;
          EXPECT_EQ(field_->DiscShown(), 32 * row + position) << "tick " << ticks;
        }
      }
      EXPECT_EQ(ticks, expected_ticks);
      EXPECT_EQ(position, 0);
      EXPECT_EQ(field_->DiscShown(), 0);
      // Exactly one lock sound is pushed, in the tick where the field becomes ready again.
      EXPECT_EQ(player_->pushed, (std::vector<Pushed>{{tick_, "LockSnd.wav", 5}}));
    }
  }
}

TEST_F(GameFieldTest, OnlyANewPressInsideTheFieldOfTheFrontWindowAfterTheMarkStopsTheDisc) {
  using Step = std::function<void()>;
  const Step nothing = [] {};
  struct Case {
    const char* what;
    Step during_spin_up;
    Step before_mark;
    Step after_mark;
    bool stops;
  };
  // Holds the window that one case puts in front, so the loop can close it after that case.
  Ref<Window> other;
  const Case cases[] = {
      {"a press inside", nothing, nothing, [&] { PressInside(); }, true},
      {"a click between two polls", nothing, nothing,
       [&] {
         input_.PointerAt(kInsideX, kInsideY);
         // A press and release that both fall between two polls still count as a new press.
         seams::FakeClickBetweenPolls();
       },
       true},
      {"real press and release events between two polls", nothing, nothing,
       [&] {
         seams::SendMouseDown(*window_, kInsideX, kInsideY);
         seams::SendMouseUp(*window_, kInsideX, kInsideY);
       },
       true},
      {"a press held since the spin-up", [&] { PressInside(); }, nothing, nothing, false},
      {"a press held since the spin-up, released, pressed again", [&] { PressInside(); }, nothing,
       [&] {
         input_.Button(false);
         Tick();
         input_.Button(true);
       },
       true},
      {"a press held since the spin-up, released and pressed again between two polls", [&] { PressInside(); },
       nothing,
       [&] {
         input_.Button(false);
         // The release and the new press fall between the same two polls, and this still counts as
         // a new press.
         input_.Button(true);
       },
       true},
      {"a click during the spin-up",
       [&] {
         input_.PointerAt(kInsideX, kInsideY);
         seams::FakeClickBetweenPolls();
       },
       nothing, nothing, false},
      {"a press before the mark, held", nothing,
       [&] {
         PressInside();
         Tick();
       },
       nothing, false},
      {"a press before the mark, released after it, pressed again", nothing,
       [&] {
         PressInside();
         Tick();
       },
       [&] {
         input_.Button(false);
         Tick();
         input_.Button(true);
       },
       true},
      {"a press outside the field moved inside while held", nothing, nothing,
       [&] {
         // x = 40 is left of the field, so the press starts outside. Moving the pointer inside
         // while the button stays held does not make it a new press there.
         input_.PointerAt(40, kInsideY);
         input_.Button(true);
         Tick();
         input_.PointerAt(kInsideX, kInsideY);
       },
       false},
      {"a press inside while another window is in front", nothing, nothing,
       [&] {
         other = New<Window>(50, 50, "other");
         other->Show();
         PressInside();
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CloseViews();
    OpenViews();
    input_.Button(false);
    Tick();
    field_->WheelStart();
    // Six ticks lands inside the spin-up, before phase 6, so during_spin_up acts while the disc
    // cannot be stopped yet.
    Ticks(6);
    c.during_spin_up();
    ASSERT_GT(TicksUntil([this] { return field_->IsWheelActive(); }, 20), 0);
    c.before_mark();
    ASSERT_TRUE(field_->IsWheelActive());
    field_->SetTarget();
    c.after_mark();
    // Four ticks are enough for a stop step and the report two ticks later.
    Ticks(4);
    EXPECT_EQ(TickOf("WheelStopped") >= 0, c.stops);
    EXPECT_EQ(field_->IsWheelActive(), !c.stops);
    // Releases the button and closes the extra window, so that neither reaches the next case.
    input_.Button(false);
    if (other) other->Close();
    other.Clear();
  }
}

TEST_F(GameFieldTest, PressesCountOnlyWithinTheFieldsOwnRectangle) {
  struct Case {
    std::int32_t x;
    std::int32_t y;
    bool stops;
  };
  // The corners 80,0 and 271,191 lie inside the field. Each point outside lies one pixel past an
  // edge.
  for (const Case c : {Case{80, 0, true}, {271, 191, true}, {79, 96, false}, {272, 96, false}, {176, 192, false},
                       {176, -1, false}}) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    CloseViews();
    OpenViews();
    input_.Button(false);
    RunWithMark();
    input_.PointerAt(c.x, c.y);
    input_.Button(true);
    Ticks(4);
    EXPECT_EQ(TickOf("WheelStopped") >= 0, c.stops);
  }
}

TEST_F(GameFieldTest, DrawsDiscAndMarkMirroredOnTheFirstOfAprilOnly) {
  struct Case {
    std::int32_t month;
    std::int32_t day;
    bool mirrored;
  };
  for (const Case c : {Case{4, 1, true}, {3, 31, false}, {4, 2, false}, {5, 1, false}, {1, 4, false}}) {
    SCOPED_TRACE(std::to_string(c.month) + "/" + std::to_string(c.day));
    CloseViews();
    // The date is set before OpenViews because the field reads it only when it opens.
    seams::SetFakeToday(c.month, c.day);
    OpenViews();
    Tick();
    EXPECT_EQ(field_->ItsReverseMode, c.mirrored);
    for (std::int32_t p = 0; p < 32; ++p) {
      // Since 7 and 32 have no common factor, p from 0 to 31 gives every mark from 0 to 31 exactly
      // once.
      const std::int32_t mark = (7 * p + 3) % 32;
      field_->ItsWheelPosition = p;
      field_->ItsTargetPosition = mark;
      Tick();
      // Mirroring maps position p to (32 - p) % 32, so 0 stays 0 and 1 becomes 31.
      EXPECT_EQ(field_->DiscShown(), c.mirrored ? (32 - p) % 32 : p) << p;
      EXPECT_EQ(field_->MarkShown(), c.mirrored ? (32 - mark) % 32 : mark) << mark;
    }
    field_->ItsTargetPosition = -1;
    Tick();
    EXPECT_EQ(field_->MarkShown(), -1);
  }
}

TEST_F(GameFieldTest, TheDateIsReadOnlyWhenTheFieldOpens) {
  Tick();
  // The date changes after the field has opened, and ItsReverseMode stays false.
  seams::SetFakeToday(4, 1);
  field_->ItsWheelPosition = 1;
  Ticks(2);
  EXPECT_FALSE(field_->ItsReverseMode);
  EXPECT_EQ(field_->DiscShown(), 1);
}

TEST_F(GameFieldTest, ToggleReverseModeWorksOnlyWhileReady) {
  field_->ToggleReverseMode();  // phase 0: refused
  EXPECT_FALSE(field_->ItsReverseMode);
  Tick();
  field_->ItsWheelPosition = 1;
  field_->ToggleReverseMode();
  Tick();
  // Mirrored, position 1 is shown as 31.
  EXPECT_EQ(field_->DiscShown(), 31);
  field_->ToggleReverseMode();
  Tick();
  EXPECT_EQ(field_->DiscShown(), 1);

  field_->WheelStart();
  field_->ToggleReverseMode();  // the phase is 3 already
  EXPECT_FALSE(field_->ItsReverseMode);
  // After 20 ticks the disc is running, and it still refuses the toggle.
  Ticks(20);
  field_->ToggleReverseMode();
  EXPECT_FALSE(field_->ItsReverseMode);
}

TEST_F(GameFieldTest, CommandsOutsideTheirPhaseAreIgnoredAndTheFirstAcceptedOneWins) {
  Tick();
  field_->WheelStart();
  // The first accepted command wins. Once WheelStart has moved the field to phase 3, WheelReset is
  // ignored.
  field_->WheelReset();
  EXPECT_EQ(field_->ItsGamePhase, 3);

  field_->MouseClick();  // no mark, not running
  field_->SetTarget();   // not running yet
  EXPECT_EQ(field_->ItsTargetPosition, -1);
  // After 15 ticks the field is in the tick just before WheelStarted, the last tick in which it is
  // not active yet.
  Ticks(15);
  ASSERT_FALSE(field_->IsWheelActive());
  field_->SetTarget();  // still spinning up, in the tick before WheelStarted
  EXPECT_EQ(field_->ItsTargetPosition, -1);
  Tick();
  ASSERT_TRUE(field_->IsWheelActive());

  field_->MouseClick();  // running, but no mark yet
  Tick();
  EXPECT_TRUE(field_->IsWheelActive());
  // While the disc is running, neither WheelStart nor WheelReset is accepted.
  field_->WheelStart();
  field_->WheelReset();
  EXPECT_TRUE(field_->IsWheelActive());
}

TEST_F(GameFieldTest, SetTargetPlacesTheMarkFifteenAheadOnceAndRestartsTheTurnCount) {
  RunWithMark();
  // The click after these ticks stops at step 41, and (41 + 1) / 32 gives one turn.
  Ticks(40);  // one pass
  field_->MouseClick();
  Ticks(3);
  ASSERT_EQ(field_->RefTargetCount(), 1);

  SpinUp();
  EXPECT_EQ(field_->RefTargetCount(), 1);  // kept until the next mark
  ASSERT_NE(TicksUntil([this] { return field_->ItsWheelPosition == 20; }, 40), -1);
  field_->SetTarget();
  // (20 + 15) % 32 = 3.
  EXPECT_EQ(field_->ItsTargetPosition, 3);
  EXPECT_EQ(field_->RefTargetCount(), 0);
  Tick();
  // The mark appears in the picture only in the next tick.
  EXPECT_EQ(field_->MarkShown(), 3);
  field_->SetTarget();  // a mark is shown already
  EXPECT_EQ(field_->ItsTargetPosition, 3);
}

TEST_F(GameFieldTest, AStopKeepsItsFiguresAndItsPictureUntilTheNextStartRemovesTheMark) {
  const std::int32_t w0 = RunWithMark();
  Ticks(41);
  field_->MouseClick();
  Ticks(3);
  // The click stops at step 42, which is position 10 relative to the mark's step 15. That gives an
  // error of Apart(10, 15) = 5 and (42 + 1) / 32 = 1 turn.
  const std::int32_t stopped_at = (w0 + 42) % 32;
  ASSERT_EQ(field_->RefTargetError(), 5);
  ASSERT_EQ(field_->RefTargetCount(), 1);
  Ticks(30);
  EXPECT_EQ(field_->DiscShown(), stopped_at);
  EXPECT_EQ(field_->MarkShown(), (w0 + 15) % 32);

  // The new start clears the mark from the picture in the next tick, but it keeps the last error
  // and turn count.
  field_->WheelStart();
  Tick();
  EXPECT_EQ(field_->MarkShown(), -1);
  EXPECT_EQ(field_->RefTargetError(), 5);
  EXPECT_EQ(field_->RefTargetCount(), 1);
}

TEST_F(GameFieldTest, WhileWheelStoppedIsHandledTheFieldRefusesEveryCommand) {
  RunWithMark();
  bool was_ready = true;
  field_->WheelStopped.Bind([&](GameField& sender) {
    // While the handler runs, the field is not ready yet, so all three commands are refused.
    was_ready = sender.IsWheelReady();
    sender.WheelStart();
    sender.WheelReset();
    sender.ToggleReverseMode();
  });
  field_->MouseClick();
  Ticks(3);
  EXPECT_FALSE(was_ready);
  EXPECT_TRUE(field_->IsWheelReady());
  EXPECT_FALSE(field_->ItsReverseMode);
  Tick();
  EXPECT_TRUE(field_->IsWheelReady());
}

// Guards that a drawing cut short by a picture that cannot be had is made again in the next tick,
// also when the disc is back at the frames it showed before: the picture no longer shows them.
TEST_F(GameFieldTest, ADrawingCutShortByAMissingPictureIsMadeWholeInTheNextTick) {
  Tick();
  ASSERT_EQ(field_->DiscShown(), 0);
  // The folder gets only the background and the disc pictures, so loading the mark's picture
  // fails.
  harness::TempFolder without_marks;
  for (const std::string_view name : {ResourceNames::kBackPict, ResourceNames::kWheelPict}) {
    std::filesystem::copy_file(std::filesystem::path(test::CodedResourcesFolder()) / name,
                               without_marks.Path() / name);
  }
  seams::SetResourcesFolder(without_marks.Path().string());
  // Dropping what is already loaded makes the next drawing read from the new folder.
  test::ForgetLoadedResources();

  field_->ItsTargetPosition = 5;
  // With a mark set, drawing throws after only the background is drawn, which DiscShown reports as
  // -1.
  EXPECT_ANY_THROW(field_->GameStep());
  EXPECT_EQ(field_->DiscShown(), -1) << "the background alone";
  field_->ItsTargetPosition = -1;
  // The disc is at 0 again, the same frame as before the failure, and it must still be drawn.
  field_->GameStep();
  EXPECT_EQ(field_->DiscShown(), 0);
}

}  // namespace
}  // namespace mawarin
