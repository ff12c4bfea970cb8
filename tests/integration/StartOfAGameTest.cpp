#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/ViewGeometry.h"
#include "tests/support/GameProgram.h"
#include "tests/support/GameViews.h"

// The real program (its start-up, its main window and the window's own wiring and tick) over the
// coded pictures, so that one pixel of the screen tells which frame of the disc and of the mark
// is on show.
namespace mawarin {
namespace {

using test::GameProgram;

constexpr std::int32_t kPositions = view_geometry::disc::kPositions;
constexpr std::int32_t kFieldLeft = view_geometry::main_window::kFieldLeft;
constexpr std::int32_t kFieldCentre = view_geometry::disc::kFieldSize / 2;

// For the length of a test: today is the given day.
class Today {
 public:
  Today(std::int32_t month, std::int32_t day) { seams::SetFakeToday(month, day); }
  ~Today() { seams::UseRealToday(); }
  Today(const Today&) = delete;
  Today& operator=(const Today&) = delete;
};

struct FieldOnScreen {
  std::int32_t disc = -1;  // the position the disc is drawn at
  std::int32_t mark = -1;  // the position the mark is drawn at; -1: no mark
};

FieldOnScreen ReadField(GameProgram& program) {
  const Ref<Picture> shot = seams::GrabWindow(*program.Window());
  FieldOnScreen seen;
  const Color disc = test::PixelOf(shot, kFieldLeft + kFieldCentre, kFieldCentre);
  const Color mark = test::PixelOf(shot, kFieldLeft + 36, 36);
  for (std::int32_t k = 0; k < kPositions; ++k) {
    for (std::int32_t row = 0; row < 2; ++row) {
      if (disc == test::DiscFrameColour(row, k)) seen.disc = k;
    }
    if (mark == test::MarkFrameColour(k)) seen.mark = k;
  }
  return seen;
}

std::int32_t Ahead(std::int32_t from, std::int32_t to) { return ((to - from) % kPositions + kPositions) % kPositions; }

// A game started with the Start command, watched on the screen tick by tick until its first mark
// shows.
struct StartWatched {
  std::vector<std::int32_t> disc;  // the disc's position on screen after each tick
  FieldOnScreen first_mark;
  int ticks_to_turn = -1;  // ticks after the command until the disc is first drawn elsewhere
  int ticks_to_mark = -1;  // ticks after the command until the mark first shows

  // Steps between successive ticks that went one position back, and one forward.
  int Backward() const { return Count(kPositions - 1); }
  int Forward() const { return Count(1); }

 private:
  int Count(std::int32_t step) const {
    int n = 0;
    for (std::size_t i = 1; i < disc.size(); ++i) n += Ahead(disc[i - 1], disc[i]) == step ? 1 : 0;
    return n;
  }
};

// The Option key is held from the Start command until the mark shows, when `option` is set.
StartWatched StartAndWatch(GameProgram& program, bool option) {
  program.Start();
  program.Ticks(3 + 10);  // ready
  StartWatched watched;
  const std::int32_t at_rest = ReadField(program).disc;
  seams::SetAltKey(option);
  EXPECT_TRUE(program.Choose("GameMenuStart"));
  for (int tick = 1; tick <= 400; ++tick) {
    program.Tick();
    const FieldOnScreen seen = ReadField(program);
    watched.disc.push_back(seen.disc);
    if (watched.ticks_to_turn < 0 && seen.disc != at_rest) watched.ticks_to_turn = tick;
    if (seen.mark >= 0) {
      watched.first_mark = seen;
      watched.ticks_to_mark = tick;
      break;
    }
  }
  seams::SetAltKey(false);
  return watched;
}

// Guards that the Option key held when a game starts mirrors the disc and its mark on the
// screen, and that on 1 April, when the game starts mirrored, it turns the mirroring off.
TEST(StartOfAGame, TheOptionKeyHeldAtTheStartMirrorsTheDiscAndTheMarkAndOnTheFirstOfAprilUndoesIt) {
  struct Case {
    const char* what;
    std::int32_t month, day;
    bool option;
    bool mirrored;
  };
  const Case cases[] = {
      {"an ordinary day", 6, 15, false, false},
      {"an ordinary day, Option held", 6, 15, true, true},
      {"1 April", 4, 1, false, true},
      {"1 April, Option held", 4, 1, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Today today(c.month, c.day);
    GameProgram program(test::CodedResourcesFolder());
    const StartWatched watched = StartAndWatch(program, c.option);
    ASSERT_GE(watched.ticks_to_mark, 0) << "no mark showed";
    // The disc turns one way on the screen: clockwise (forward), or mirrored, anticlockwise.
    if (c.mirrored) {
      EXPECT_GT(watched.Backward(), 20);
      EXPECT_EQ(watched.Forward(), 0);
    } else {
      EXPECT_GT(watched.Forward(), 20);
      EXPECT_EQ(watched.Backward(), 0);
    }
    // The mark first shows fourteen positions ahead of the arrow in the disc's direction of turn.
    const FieldOnScreen& at = watched.first_mark;
    EXPECT_EQ(c.mirrored ? Ahead(at.mark, at.disc) : Ahead(at.disc, at.mark), 14)
        << "disc " << at.disc << ", mark " << at.mark;
  }
}

// Guards the order of the game tick (the disc's step, then the sequencer's, then one screen
// update): the sequencer's commands reach the disc at once and show after the disc's next step.
// With the random source seeded, the mark's delay is fixed, so the counts are exact.
TEST(StartOfAGame, TheDiscFirstTurnsAndTheMarkFirstShowsAFixedNumberOfTicksAfterTheStartCommand) {
  Today today(6, 15);
  seams::SeedRnd(20260611);
  GameProgram program(test::CodedResourcesFolder());
  const StartWatched watched = StartAndWatch(program, false);
  EXPECT_EQ(watched.ticks_to_turn, 37);
  EXPECT_EQ(watched.ticks_to_mark, 134);
}

}  // namespace
}  // namespace mawarin
