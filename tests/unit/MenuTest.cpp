/*
 * Checks the menu bar built by implicit::Menu: its four menus in order, and each item's name,
 * text, shortcut and auto-enable flag. It also covers the ten volume items under one name, the
 * help menu's on-screen title, and that the accessor keeps one bar until ReleaseMenu.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Menu.h"
#include "platform/windows/WindowsSeams.h"
#include "platform/windows/Window.h"

namespace mawarin {
namespace {

// One item's four compared properties, with the name, text and shortcut held as C strings.
struct ItemRow {
  const char* name;
  const char* text;
  const char* shortcut;
  bool auto_enable;
};

// Reads only the menu's direct children, from index 0 to Count() minus one.
std::vector<ItemRow> ItemsOf(const Ref<MenuItem>& menu) {
  std::vector<ItemRow> rows;
  for (int i = 0; i < menu->Count(); ++i) {
    const Ref<MenuItem> item = menu->Item(i);
    rows.push_back({item->Name().c_str(), item->Text().c_str(), item->KeyboardShortcut().c_str(), item->AutoEnable()});
  }
  return rows;
}

void ExpectItems(const Ref<MenuItem>& menu, const std::vector<ItemRow>& want) {
  const std::vector<ItemRow> got = ItemsOf(menu);
  // ASSERT returns from the helper on a count mismatch, so the loop below never indexes past
  // either list.
  ASSERT_EQ(got.size(), want.size()) << menu->Name();
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(std::string(got[i].name), want[i].name);
    EXPECT_EQ(std::string(got[i].text), want[i].text) << want[i].name;
    EXPECT_EQ(std::string(got[i].shortcut), want[i].shortcut) << want[i].name;
    EXPECT_EQ(got[i].auto_enable, want[i].auto_enable) << want[i].name;
  }
}

TEST(Menu, BarHoldsFourMenusInOrder) {
  Ref<Menu> bar = implicit::Menu();
  ExpectItems(bar, {{"UntitledMenu5", "ファイル", "", true},
                    {"UntitledMenu3", "編集", "", true},
                    {"UntitledMenu1", "ゲーム", "", true},
                    {"UntitledMenu0", "help", "", true}});
}

// The bar builds a menu titled "help"; on the screen it is the desktop's Help menu.
TEST(Menu, TheHelpMenuShowsAsTheDesktopsHelpMenu) {
  const Ref<Window> window = New<Window>(100, 60, "test");
  window->SetMenuBar(implicit::Menu());
  window->Construct();
  // The screen shows ヘルプ, while the item's own text, checked next, stays help.
  EXPECT_EQ(seams::MenuTitlesShown(*window), (std::vector<std::string>{"ファイル", "編集", "ゲーム", "ヘルプ"}));
  EXPECT_EQ(implicit::Menu()->Child("UntitledMenu0")->Text(), "help");
  window->Close();
}

TEST(Menu, EachMenuHoldsItsItemsWithTheirShortcutsAndEnabling) {
  Ref<Menu> bar = implicit::Menu();
  ExpectItems(bar->Child("UntitledMenu5"), {{"FileClose", "閉じる", "Cmd+W", false},
                                            {"UntitledMenu6", "-", "", true},
                                            {"FileQuit", "終了", "Cmd+Q", true}});
  ExpectItems(bar->Child("UntitledMenu3"), {{"EditUndo", "取り消し", "Cmd+Z", false},
                                            {"UntitledMenu4", "-", "", true},
                                            {"EditCut", "カット", "Cmd+X", false},
                                            {"EditCopy", "コピー", "Cmd+C", false},
                                            {"EditPaste", "ペースト", "Cmd+V", false},
                                            {"EditClear", "消去", "", false}});
  ExpectItems(bar->Child("UntitledMenu1"), {{"GameMenuStart", "開始", "Cmd+T", false},
                                            {"UntitledMenu2", "-", "", true},
                                            {"GameMenuThread", "高速処理", "", false},
                                            {"GameMenuSound", "効果音", "", true}});
  ExpectItems(bar->Child("UntitledMenu0"), {{"AppleAbout", "まわりんについて...", "", true},
                                            {"HelpApp", "まわりんの説明...", "", true}});
  EXPECT_TRUE(bar->FindItem("FileQuit")->QuitsApplication());
  EXPECT_TRUE(bar->FindItem("AppleAbout")->BelongsInApplicationMenu());
}

// Every volume item has the name GameMenuSoundVol and is told apart by its index 0 to 9. FindItem
// takes that index as a second argument and must return the same object.
TEST(Menu, VolumeItemsShareOneNameAndCarryTheirIndex) {
  Ref<MenuItem> sound = implicit::Menu()->Child("UntitledMenu1")->Child("GameMenuSound");
  ASSERT_EQ(sound->Count(), 10);
  // Nine squares down to one, then the mute entry at index 9.
  const char* texts[] = {"■■■■■■■■■", "■■■■■■■■", "■■■■■■■", "■■■■■■", "■■■■■", "■■■■", "■■■", "■■", "■", "消音"};
  for (int i = 0; i < 10; ++i) {
    const Ref<MenuItem> item = sound->Item(i);
    EXPECT_EQ(item->Name(), "GameMenuSoundVol");
    EXPECT_EQ(item->Index(), i);
    EXPECT_EQ(item->Text(), texts[i]);
    EXPECT_FALSE(item->AutoEnable());
    EXPECT_EQ(implicit::Menu()->FindItem("GameMenuSoundVol", i), item);
  }
}

TEST(Menu, OnlySevenItemsCarryAShortcut) {
  int with_shortcut = 0;
  // Descendants reaches every level, so the volume items count too. The seven are FileClose,
  // FileQuit, EditUndo, EditCut, EditCopy, EditPaste and GameMenuStart.
  for (const auto& item : implicit::Menu()->Descendants()) with_shortcut += item->KeyboardShortcut().empty() ? 0 : 1;
  EXPECT_EQ(with_shortcut, 7);
}

TEST(Menu, AccessorMakesTheBarOnce) {
  Ref<Menu> first = implicit::Menu();
  EXPECT_EQ(implicit::Menu(), first);
  // ReleaseMenu drops the kept bar, so the next call builds a new one.
  implicit::ReleaseMenu();
  EXPECT_NE(implicit::Menu(), first);
}

}  // namespace
}  // namespace mawarin
