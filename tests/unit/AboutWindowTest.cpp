#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "game/AboutWindow.h"
#include "game/Resources.h"
#include "platform/windows/MenuCommands.h"
#include "platform/clock/Timer.h"
#include "platform/windows/WindowsSeams.h"
#include "tests/support/ApplSession.h"
#include "tests/support/FakeInput.h"

namespace mawarin {
namespace {

using test::ApplSession;

// The About boxes open now.
int OpenBoxes() {
  int boxes = 0;
  for (int i = 0; i < WindowCount(); ++i) boxes += RefCast<AboutWindow>(WindowAt(i)) ? 1 : 0;
  return boxes;
}

Ref<AboutWindow> OpenBox() {
  for (int i = 0; i < WindowCount(); ++i) {
    if (Ref<AboutWindow> box = RefCast<AboutWindow>(WindowAt(i))) return box;
  }
  return {};
}

class AboutWindowTest : public testing::Test {
 protected:
  // Chooses the About item and, while the box is shown modally, takes the steps one per turn of
  // its event loop (so that what a step sets off has happened before the next); then closes the
  // box with a key, as the player does.
  void WhileTheBoxIsShown(const std::vector<std::function<void(AboutWindow&)>>& steps) {
    std::size_t next = 0;
    Ref<Timer> turn = New<Timer>();
    turn->SetPeriod(0);
    turn->Action.Bind([&](Timer& timer) {
      const Ref<AboutWindow> box = OpenBox();
      if (!box) return;
      if (next < steps.size()) {
        steps[next++](*box);
      } else {
        timer.SetMode(Timer::kModeOff);
        seams::SendKey(*box, " ");
      }
    });
    turn->SetMode(Timer::kModeMultiple);
    ASSERT_TRUE(SelectMenuItem(ApplSession::Item("AppleAbout")));
    EXPECT_EQ(next, steps.size());
    EXPECT_FALSE(OpenBox());
  }

  ApplSession session_{MAWARIN_RESOURCES_DIR};
  test::FakeInput input_;
};

TEST_F(AboutWindowTest, ShowsTheTitleWithAThreePartVersionAndACreditOnOneLine) {
  const Ref<AboutWindow> box = implicit::AboutWindow();
  EXPECT_TRUE(std::regex_match(box->AppName()->Text(), std::regex("まわりん [0-9]+\\.[0-9]+\\.[0-9]+")))
      << box->AppName()->Text();
  EXPECT_FALSE(box->AppCopy()->Text().empty());
  EXPECT_EQ(box->AppCopy()->Text().find_first_of("\r\n"), std::string::npos);
  EXPECT_EQ(box->AppIcon()->Backdrop(), IconPict());
  box->Close();
}

TEST_F(AboutWindowTest, AnyKeyClosesTheBox) {
  // Letters, digits, Return, Escape, and a key without text (a function key).
  for (const char* key : {"a", "7", "\r", "\x1b", ""}) {
    const Ref<AboutWindow> box = implicit::AboutWindow();
    seams::SendKey(*box, key);
    EXPECT_FALSE(box->IsOpen()) << "key " << static_cast<int>(key[0]);
    EXPECT_EQ(OpenBoxes(), 0);
  }
}

TEST_F(AboutWindowTest, AModifierKeyAloneLeavesTheBoxOpen) {
  const Ref<AboutWindow> box = implicit::AboutWindow();
  seams::SendModifierKey(*box);
  EXPECT_TRUE(box->IsOpen());
  box->Close();
}

// Guards that a close request of the window system (Alt+F4, say) cannot close the box, which has
// no close box: only a key or a mouse press does.
TEST_F(AboutWindowTest, TheWindowSystemsCloseRequestLeavesTheBoxOpen) {
  const Ref<AboutWindow> box = implicit::AboutWindow();
  seams::ClickCloseBox(*box);
  EXPECT_TRUE(box->IsOpen());
  box->Close();
}

TEST_F(AboutWindowTest, AMousePressAnywhereInTheBoxClosesIt) {
  struct Place {
    const char* what;
    std::int32_t x, y;
  };
  for (const Place& at : {Place{"free area", 150, 45}, Place{"title label", 70, 30}, Place{"credit label", 20, 60},
                          Place{"icon", 30, 30}, Place{"badge", 185, 5}}) {
    const Ref<AboutWindow> box = implicit::AboutWindow();
    seams::SendMouseDown(*box, at.x, at.y);
    seams::SendMouseUp(*box, at.x, at.y);
    EXPECT_FALSE(box->IsOpen()) << at.what;
  }
}

TEST_F(AboutWindowTest, TheIconShowsTheLogoOnlyWhileThePointerIsOverIt) {
  const Ref<AboutWindow> box = implicit::AboutWindow();
  const Ref<Canvas> icon = box->AppIcon();
  seams::SendMouseMove(*box, 100, 70);
  EXPECT_EQ(icon->Backdrop(), IconPict());
  seams::SendMouseMove(*box, 16, 16);  // the icon's corner
  EXPECT_EQ(icon->Backdrop(), KestraworkPict());
  seams::SendMouseMove(*box, 47, 47);
  EXPECT_EQ(icon->Backdrop(), KestraworkPict());
  seams::SendMouseMove(*box, 48, 30);  // just right of it
  EXPECT_EQ(icon->Backdrop(), IconPict());
  seams::SendMouseMove(*box, 30, 30);
  seams::SendMouseLeave(*box);
  EXPECT_EQ(icon->Backdrop(), IconPict());
  box->Close();
}

TEST_F(AboutWindowTest, TheIconOnScreenFollowsThePointer) {
  const Ref<AboutWindow> box = implicit::AboutWindow();
  const Color icon_pixel = IconPict()->Graphics()->Pixel(16, 16);
  const Color logo_pixel = KestraworkPict()->Graphics()->Pixel(16, 16);
  ASSERT_NE(icon_pixel, logo_pixel);
  EXPECT_EQ(seams::GrabWindow(*box)->Graphics()->Pixel(32, 32), icon_pixel);
  seams::SendMouseMove(*box, 30, 30);
  EXPECT_EQ(seams::GrabWindow(*box)->Graphics()->Pixel(32, 32), logo_pixel);
  box->Close();
}

TEST_F(AboutWindowTest, ABoxClosedWithThePointerOnTheIconIsFollowedByANewOneShowingTheIcon) {
  const Ref<AboutWindow> first = implicit::AboutWindow();
  seams::SendMouseMove(*first, 30, 30);
  ASSERT_EQ(first->AppIcon()->Backdrop(), KestraworkPict());
  seams::SendMouseDown(*first, 30, 30);
  ASSERT_FALSE(first->IsOpen());

  const Ref<AboutWindow> second = implicit::AboutWindow();
  EXPECT_NE(second, first);
  EXPECT_EQ(OpenBoxes(), 1);
  EXPECT_EQ(second->AppIcon()->Backdrop(), IconPict());
  EXPECT_EQ(second->AppName()->Text(), first->AppName()->Text());
  second->Close();
}

TEST_F(AboutWindowTest, TheAboutCommandShowsTheBoxModallyAndReturnsOnceItHasClosed) {
  session_.App().HelpApp_Action();  // another window in front: the command is still the application's
  bool seen_modal = false;
  Ref<Timer> press = New<Timer>();
  press->SetPeriod(0);
  press->Action.Bind([&](Timer&) {
    for (int i = 0; i < WindowCount(); ++i) {
      if (const Ref<AboutWindow> box = RefCast<AboutWindow>(WindowAt(i))) {
        seen_modal = box->IsModal();
        seams::SendKey(*box, " ");
      }
    }
  });
  press->SetMode(Timer::kModeSingle);

  EXPECT_TRUE(SelectMenuItem(ApplSession::Item("AppleAbout")));
  EXPECT_TRUE(seen_modal);
  EXPECT_EQ(OpenBoxes(), 0);
  EXPECT_EQ(WindowCount(), 2);  // the game and the help window stay
}

// Guards that a Command-key letter typed at the shown box is a key like any other, which closes
// it, and no shortcut of the menus of the windows it blocks (Ctrl+T would start a game there).
TEST_F(AboutWindowTest, ACommandLetterTypedAtTheShownBoxClosesItAndIsNoShortcut) {
  std::vector<char> letters_that_closed_it;
  for (const char letter : {'T', 'W', 'Q', 'A'}) {
    bool closed = false;
    Ref<Timer> press = New<Timer>();
    press->SetPeriod(0);
    press->Action.Bind([&](Timer&) {
      const Ref<AboutWindow> box = OpenBox();
      if (!box) return;
      seams::SendKey(*box, "", letter);
      closed = !box->IsOpen();
      if (!closed) box->Close();
    });
    press->SetMode(Timer::kModeSingle);
    ASSERT_TRUE(SelectMenuItem(ApplSession::Item("AppleAbout")));
    if (closed) letters_that_closed_it.push_back(letter);
    EXPECT_TRUE(session_.Game()->IsOpen());
  }
  EXPECT_EQ(letters_that_closed_it, (std::vector<char>{'T', 'W', 'Q', 'A'}));
}

TEST_F(AboutWindowTest, TheBoxStaysInFrontOfTheWindowItBlocksWhenTheWindowSystemActivatesThat) {
  bool box_in_front = false;
  WhileTheBoxIsShown({
      [&](AboutWindow&) { seams::ActivateByWindowSystem(*session_.Game()); },
      [&](AboutWindow& box) { box_in_front = WindowAt(0) == SelfRef(&box) && box.InSight(); },
  });
  EXPECT_TRUE(box_in_front);
}

// Guards that a window manager which minimises the box anyway (one that shows a minimise button
// on it) never leaves the player with a game window that ignores every click and nothing on the
// screen saying why.
TEST_F(AboutWindowTest, TheBoxComesBackWhenTheWindowSystemMinimisesItWhileTheGameIsInSight) {
  bool back = false;
  WhileTheBoxIsShown({
      [](AboutWindow& box) { seams::MinimiseByWindowSystem(box); },
      [&](AboutWindow& box) { back = box.InSight() && WindowAt(0) == SelfRef(&box); },
  });
  EXPECT_TRUE(back);
}

TEST_F(AboutWindowTest, ABoxMinimisedTogetherWithTheGameComesBackWithIt) {
  bool stayed_minimised = false;
  bool back = false;
  WhileTheBoxIsShown({
      [&](AboutWindow& box) {
        seams::MinimiseByWindowSystem(*session_.Game());
        seams::MinimiseByWindowSystem(box);
      },
      [&](AboutWindow& box) { stayed_minimised = !box.InSight(); },
      [&](AboutWindow&) { seams::RestoreByWindowSystem(*session_.Game()); },
      [&](AboutWindow& box) { back = box.InSight(); },
  });
  EXPECT_TRUE(stayed_minimised) << "nothing it blocks is in sight: the box may stay minimised";
  EXPECT_TRUE(back);
}

// The windows carry the desktop icon that the build draws at each size, not a scaled copy of
// one of them: a window manager asking for 64 pixels gets the 64-pixel drawing.
TEST_F(AboutWindowTest, TheBoxAndEveryWindowCarryTheProgramsIconAtEachSize) {
  const Ref<AboutWindow> box = implicit::AboutWindow();
  for (const std::int32_t size : {32, 64, 128, 256}) {
    const Ref<Picture> drawn =
        Picture::Open(std::string(MAWARIN_RESOURCES_DIR) + "/AppIcon" + std::to_string(size) + ".png");
    ASSERT_TRUE(drawn);
    for (Window* window : {static_cast<Window*>(box.Get()), session_.Game().Get()}) {
      const Ref<Picture> icon = seams::WindowIcon(*window, size);
      ASSERT_TRUE(icon) << window->Title();
      ASSERT_EQ(icon->Width(), size);
      for (std::int32_t y = 0; y < size; y += 3) {
        for (std::int32_t x = 0; x < size; x += 3) {
          ASSERT_EQ(icon->Graphics()->Pixel(x, y), drawn->Graphics()->Pixel(x, y))
              << window->Title() << " at " << size << ": " << x << "," << y;
        }
      }
    }
  }
  box->Close();
}

}  // namespace
}  // namespace mawarin
