/*
 * Drives the help window inside a whole application session. Choosing the help item opens one
 * HelpWindow with six tabbed pages, each holding its own page of text, or brings an open one
 * forward as it was left. Only a close makes the next command build a new window on the first
 * page. The File Close item and Cmd+W close help only while it is in front, and typing cannot
 * change its texts. Seams send tab clicks, close-box clicks and keys as the user would.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/HelpTexts.h"
#include "game/HelpWindow.h"
#include "platform/widgets/WidgetsSeams.h"
#include "platform/windows/MenuCommands.h"
#include "platform/windows/WindowsSeams.h"
#include "tests/support/ApplSession.h"

namespace mawarin {
namespace {

using test::ApplSession;

// The help windows open now.
int OpenHelpWindows() {
  int count = 0;
  // Counts the open windows that cast to HelpWindow.
  for (int i = 0; i < WindowCount(); ++i) count += RefCast<HelpWindow>(WindowAt(i)) ? 1 : 0;
  return count;
}

class HelpWindowTest : public testing::Test {
 protected:
  // The help command as the user chooses it from the menu.
  static Ref<HelpWindow> ChooseHelp() {
    EXPECT_TRUE(SelectMenuItem(ApplSession::Item("HelpApp")));
    // The chosen command leaves help in front, at window index 0.
    return RefCast<HelpWindow>(WindowAt(0));
  }

  static bool CloseItemEnabled() {
    // Runs the menu-enabling pass first, so that Enabled reflects the window now in front.
    RunMenuEnablingPass();
    return ApplSession::Item("FileClose")->Enabled();
  }

  // Each test opens a session on the built resources, with the game window open.
  ApplSession session_{MAWARIN_RESOURCES_DIR};
};

TEST_F(HelpWindowTest, OpensInFrontOnTheFirstPageWithTheSixCaptionsInOrder) {
  const Ref<HelpWindow> help = ChooseHelp();
  ASSERT_TRUE(help);
  const Ref<TabPanel> tabs = help->TabPanel1();
  std::vector<std::string> captions;
  for (std::int32_t page = 1; page <= tabs->PageCount(); ++page) captions.push_back(tabs->Caption(page));
  EXPECT_EQ(captions, (std::vector<std::string>{"目的", "操作", "解説", "履歴", "使用条件", "感謝"}));
  EXPECT_EQ(tabs->SelectedPage(), 1);
}

TEST_F(HelpWindowTest, EachPageHoldsItsOwnTextAreaWithItsText) {
  const Ref<HelpWindow> help = ChooseHelp();
  const Ref<TextArea> areas[] = {help->EditField1(), help->EditField2(), help->EditField3(),
                                 help->EditField4(), help->EditField5(), help->EditField6()};
  for (std::int32_t page = 1; page <= kHelpPageCount; ++page) {
    const Ref<TextArea>& area = areas[page - 1];
    ASSERT_TRUE(area) << page;
    // Each text area lies on its own page, in page order.
    EXPECT_EQ(help->TabPanel1()->PageOf(*area), page);
    EXPECT_EQ(area->Text(), HelpText(page)) << page;
  }
}

TEST_F(HelpWindowTest, ASecondCommandShowsTheSameWindowOnThePageTheUserChose) {
  const Ref<HelpWindow> help = ChooseHelp();
  seams::ClickTab(*help->TabPanel1(), 4);
  session_.Game()->Show();  // the game in front again

  // The same window comes back, still only one, and still on page 4.
  EXPECT_EQ(ChooseHelp(), help);
  EXPECT_EQ(OpenHelpWindows(), 1);
  EXPECT_EQ(help->TabPanel1()->SelectedPage(), 4);
}

TEST_F(HelpWindowTest, ACommandAfterACloseOpensANewWindowOnTheFirstPage) {
  const Ref<HelpWindow> first = ChooseHelp();
  seams::ClickTab(*first->TabPanel1(), 6);
  // Closing the window is forgotten with it; the next command makes a new window, and it opens on
  // page 1.
  seams::ClickCloseBox(*first);
  EXPECT_FALSE(first->IsOpen());
  EXPECT_EQ(OpenHelpWindows(), 0);

  const Ref<HelpWindow> second = ChooseHelp();
  EXPECT_NE(second, first);
  EXPECT_EQ(OpenHelpWindows(), 1);
  EXPECT_EQ(second->TabPanel1()->SelectedPage(), 1);
}

TEST_F(HelpWindowTest, TheCloseItemIsEnabledOnlyWhileHelpIsInFront) {
  EXPECT_FALSE(CloseItemEnabled());  // the game alone
  const Ref<HelpWindow> help = ChooseHelp();
  EXPECT_TRUE(CloseItemEnabled());
  session_.Game()->Show();
  EXPECT_FALSE(CloseItemEnabled());
  help->Show();
  EXPECT_TRUE(CloseItemEnabled());
}

TEST_F(HelpWindowTest, TheCloseItemAndItsShortcutCloseHelpOnlyWhileItIsInFront) {
  struct Way {
    const char* what;
    void (*close)(Window& front);
  };
  // Two ways to close, each given the window that is in front.
  const Way ways[] = {
      {"menu item", [](Window&) { SelectMenuItem(ApplSession::Item("FileClose")); }},
      {"Cmd+W", [](Window& front) { seams::SendKey(front, "", 'W'); }},
  };
  for (const Way& way : ways) {
    const Ref<HelpWindow> help = ChooseHelp();
    session_.Game()->Show();
    // With the game in front, neither way closes help.
    way.close(*session_.Game());
    EXPECT_TRUE(help->IsOpen()) << way.what << " with the game in front";

    help->Show();
    way.close(*help);
    EXPECT_FALSE(help->IsOpen()) << way.what << " with help in front";
    // Closing help leaves the game open.
    EXPECT_TRUE(session_.Game()->IsOpen());
  }
}

TEST_F(HelpWindowTest, CmdWClosesHelpWhileItsTextHasTheFocus) {
  const Ref<HelpWindow> help = ChooseHelp();
  // Cmd+W closes help even when its text area has the keyboard focus.
  seams::SendKeyToTextArea(*help->EditField1(), "", 'W');
  EXPECT_FALSE(help->IsOpen());
}

TEST_F(HelpWindowTest, TypingIntoATextChangesNothing) {
  const Ref<HelpWindow> help = ChooseHelp();
  const Ref<TextArea> text = help->EditField2();
  // Plain keys, return, backspace, space, a kana, paste and cut must all leave page 2's text as it
  // was.
  for (const char* key : {"x", "\r", "\b", " ", "あ"}) seams::SendKeyToTextArea(*text, key);
  seams::SendKeyToTextArea(*text, "", 'V');  // paste
  seams::SendKeyToTextArea(*text, "", 'X');  // cut
  EXPECT_EQ(text->Text(), HelpText(2));
  EXPECT_TRUE(help->IsOpen());
}

}  // namespace
}  // namespace mawarin
