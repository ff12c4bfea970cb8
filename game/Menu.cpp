/*
 * Builds the menu bar in its constructor, in the order File, Edit, Game and help. Build fills in
 * each item, and AppendToMenu finds a top-level menu by its name and adds the item under it. The
 * Game menu's sound submenu holds ten volume items that share one name and differ by index.
 * implicit::Menu makes the single bar on first use, and ReleaseMenu lets go of it.
 */
#include "game/Menu.h"

namespace mawarin {

namespace {
// Holds the one bar until ReleaseMenu clears it; a later call to implicit::Menu then builds a new
// one.
Ref<Menu> g_menu;
// These top-level names are the keys AppendToMenu looks up, so each must match the name the menu
// was appended under.
constexpr const char* kFile = "UntitledMenu5";
constexpr const char* kEdit = "UntitledMenu3";
constexpr const char* kGame = "UntitledMenu1";
constexpr const char* kHelp = "UntitledMenu0";
constexpr const char* kSound = "GameMenuSound";

// The volume items show 9 − index black squares (U+25A0), then sound off.
std::string VolumeText(std::int32_t index) {
  // Index 9 gives the sound-off text; otherwise the count is 9 − index, so index 0 shows nine
  // squares and index 8 shows one.
  if (index == 9) return "消音";
  std::string squares;
  for (int i = 0; i < 9 - index; ++i) squares += "■";
  return squares;
}
}  // namespace

// The call order fixes the order of the menus on the bar.
Menu::Menu() {
  Untitled1();
  Untitled2();
  Untitled3();
  Untitled4();
}

Ref<MenuItem> Menu::Build(Ref<MenuItem> item, const std::string& name, bool auto_enable, const std::string& text,
                          const std::string& shortcut, std::int32_t index) {
  item->SetName(name);
  item->SetAutoEnable(auto_enable);
  // Only the volume items pass an index; every other item keeps the default.
  if (index != MenuItem::kNoIndex) item->SetIndex(index);
  item->SetText(text);
  item->SetKeyboardShortcut(shortcut);
  return item;
}

// The named menu must already be appended, which the Append at the top of each building method
// ensures.
void Menu::AppendToMenu(const std::string& menu_name, Ref<MenuItem> item) { Child(menu_name)->Append(std::move(item)); }

void Menu::Untitled1() {
  Append(Build(New<MenuItem>(), kFile, true, "ファイル", ""));
  AppendToMenu(kFile, Build(New<MenuItem>(), "FileClose", false, "閉じる", "Cmd+W"));
  AppendToMenu(kFile, Build(New<MenuItem>(), "UntitledMenu6", true, "-", ""));
  AppendToMenu(kFile, Build(New<QuitMenuItem>(), "FileQuit", true, "終了", "Cmd+Q"));
}

void Menu::Untitled2() {
  Append(Build(New<MenuItem>(), kEdit, true, "編集", ""));
  AppendToMenu(kEdit, Build(New<MenuItem>(), "EditUndo", false, "取り消し", "Cmd+Z"));
  AppendToMenu(kEdit, Build(New<MenuItem>(), "UntitledMenu4", true, "-", ""));
  AppendToMenu(kEdit, Build(New<MenuItem>(), "EditCut", false, "カット", "Cmd+X"));
  AppendToMenu(kEdit, Build(New<MenuItem>(), "EditCopy", false, "コピー", "Cmd+C"));
  AppendToMenu(kEdit, Build(New<MenuItem>(), "EditPaste", false, "ペースト", "Cmd+V"));
  AppendToMenu(kEdit, Build(New<MenuItem>(), "EditClear", false, "消去", ""));
}

void Menu::Untitled3() {
  Append(Build(New<MenuItem>(), kGame, true, "ゲーム", ""));
  // Built with auto-enable off; MainWindow's Event_EnableMenuItems sets this item and
  // GameMenuThread, as HelpWindow does for FileClose.
  AppendToMenu(kGame, Build(New<MenuItem>(), "GameMenuStart", false, "開始", "Cmd+T"));
  AppendToMenu(kGame, Build(New<MenuItem>(), "UntitledMenu2", true, "-", ""));
  AppendToMenu(kGame, Build(New<MenuItem>(), "GameMenuThread", false, "高速処理", ""));
  AppendToMenu(kGame, Build(New<MenuItem>(), kSound, true, "効果音", ""));
  for (std::int32_t index = 0; index <= 9; ++index) {
    // All ten items share the name GameMenuSoundVol; the handler registered for that name receives
    // the item's index.
    Ref<MenuItem> item = Build(New<MenuItem>(), "GameMenuSoundVol", false, VolumeText(index), "", index);
    Child(kGame)->Child(kSound)->Append(item);
  }
}

void Menu::Untitled4() {
  Append(Build(New<MenuItem>(), kHelp, true, "help", ""));
  AppendToMenu(kHelp, Build(New<AppleMenuItem>(), "AppleAbout", true, "まわりんについて...", ""));
  AppendToMenu(kHelp, Build(New<MenuItem>(), "HelpApp", true, "まわりんの説明...", ""));
}

namespace implicit {
Ref<mawarin::Menu> Menu() {
  if (!g_menu) g_menu = New<mawarin::Menu>();
  return g_menu;
}
void ReleaseMenu() { g_menu.Clear(); }
}  // namespace implicit

}  // namespace mawarin
