#include <gtest/gtest.h>

#include <QHash>
#include <QImage>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/ViewGeometry.h"
#include "platform/pictures/internal/PictureBits.h"
#include "platform/windows/Runtime.h"
#include "platform/windows/WindowsSeams.h"
#include "tests/hidpi/ScreenRatio.h"
#include "tests/support/GameViews.h"

// What the screen shows after each tick of a whole game, with the generated pictures, on a screen
// of the ratio that this run got.
namespace mawarin {
namespace {

using test::OnScreen;

constexpr std::uint64_t kSeed = 20261225;
constexpr int kRestTicks = 120;
namespace view_disc = view_geometry::disc;
namespace view_window = view_geometry::main_window;

constexpr std::int32_t kFieldMiddleX = view_window::kFieldLeft + view_disc::kFieldSize / 2;
constexpr std::int32_t kFieldMiddleY = view_disc::kFieldSize / 2;

// A disc that counts the repaints it asks for.
class CountingField : public test::ProbeField {
 public:
  int repaints = 0;

 protected:
  void RefreshPicture(bool now) override {
    ++repaints;
    ProbeField::RefreshPicture(now);
  }
};

// The disc as it was drawn before it left an unchanged picture alone: composed anew and sent to
// the screen in every tick, after its step.
class EveryTickField : public CountingField {
 public:
  void GameStep() override {
    CountingField::GameStep();
    PaintOffscreen();
    RefreshPicture(false);
  }
};

struct Played {
  std::vector<std::size_t> frames;  // a digest of the window's screen after each tick
  int changes = 0;                  // ticks after which the screen differed from the one before
  int repaints_at_rest = -1;        // of the disc, while it waited for a game
  int repaints = 0;                 // of the disc, in the whole run
};

class FramesOnScreen : public test::GameViewsTest {
 protected:
  std::string ResourcesFolder() const override { return MAWARIN_RESOURCES_DIR; }

  // One run on the same random draws: the disc at rest, then a game started with Alt held (so
  // that it turns mirrored), whose ten stops come by key and by mouse, one of them exact, some
  // after whole turns; then the disc's way home and rest again.
  Played Play(const Ref<CountingField>& field) {
    CloseViews();
    seams::SeedRnd(kSeed);
    OpenViews(0, field);
    ProcessPendingEvents();
    played_ = {};
    Until([this] { return panel_r_->IsGameReady(); });
    const int before_rest = field->repaints;
    TicksSeen(kRestTicks);
    played_.repaints_at_rest = field->repaints - before_rest;

    seams::SetAltKey(true);
    panel_r_->GameStart();
    Until([this] { return TickOf("GameStarted") >= 0; });
    seams::SetAltKey(false);
    for (int turn = 0; turn < 10; ++turn) {
      Until([this] { return field_->IsWheelActive() && field_->ItsTargetPosition >= 0; });
      if (turn == 0) {
        // A key between two ticks stops the disc one step further on: on the mark.
        Until([this] { return (field_->ItsWheelPosition + 1) % view_disc::kPositions == field_->ItsTargetPosition; });
      } else {
        TicksSeen(turn * 11);
      }
      if (turn % 2 == 0) {
        field_->MouseClick();  // as the main window's key handler does
      } else {
        input_.PointerAt(kFieldMiddleX, kFieldMiddleY);
        input_.Button(true);
        TicksSeen(1);
        input_.Button(false);
      }
      const std::size_t stops = Stops();
      Until([&] { return Stops() > stops; });
    }
    Until([this] { return panel_r_->IsGameReady(); });
    TicksSeen(kRestTicks);
    played_.repaints = field->repaints;
    return played_;
  }

 private:
  // A tick, and the event loop's turn before the next one.
  void TickSeen() {
    Tick();
    ProcessPendingEvents();
    const Ref<Picture> shown = seams::ShownOnScreen(*window_);
    ASSERT_TRUE(shown);
    const QImage& image = shown->Bits().Image();
    ASSERT_EQ(image.size(), QSize(OnScreen(view_window::kWidth), OnScreen(view_window::kHeight)));
    const std::size_t digest = qHashBits(image.constBits(), static_cast<std::size_t>(image.sizeInBytes()));
    if (!played_.frames.empty() && played_.frames.back() != digest) ++played_.changes;
    played_.frames.push_back(digest);
  }
  void TicksSeen(int n) {
    for (int i = 0; i < n; ++i) TickSeen();
  }
  void Until(const std::function<bool()>& done) {
    for (int n = 0; n < 4000 && !done(); ++n) TickSeen();
    ASSERT_TRUE(done());
  }
  std::size_t Stops() const {
    std::size_t n = 0;
    for (const test::Raised& r : raised_) n += r.name.rfind("WheelStopped", 0) == 0 ? 1 : 0;
    return n;
  }

  Played played_;
};

// Guards that leaving the disc's picture alone when it would not change changes nothing on the
// screen: tick by tick, the same frames as when the disc was composed and sent in every tick.
TEST_F(FramesOnScreen, AWholeGameShowsTheSameFrameAfterEveryTickAsWhenTheDiscWasDrawnInEveryTick) {
  const Played every_tick = Play(New<EveryTickField>());
  const Played when_changed = Play(New<CountingField>());

  ASSERT_EQ(when_changed.frames.size(), every_tick.frames.size());
  for (std::size_t tick = 0; tick < every_tick.frames.size(); ++tick) {
    ASSERT_EQ(when_changed.frames[tick], every_tick.frames[tick]) << "the screen after tick " << tick + 1;
  }
  // The frames compared are a game's: the screen changed in most ticks of it.
  EXPECT_GT(every_tick.changes, 1000);

  EXPECT_EQ(when_changed.repaints_at_rest, 0) << "the disc at rest sends nothing to the screen";
  EXPECT_LT(when_changed.repaints, every_tick.repaints - 2 * kRestTicks);
}

}  // namespace
}  // namespace mawarin
