#include "game/Appl.h"

#include "game/GamePanelR.h"
#include "game/GameSettings.h"
#include "game/MainWindow.h"
#include "game/Resources.h"
#include "kit/ApplPreferences.h"
#include "kit/SoundPlayer.h"
#include "platform/base/Exceptions.h"
#include "platform/base/HandlerBoundary.h"
#include "platform/windows/Window.h"

namespace mawarin {

namespace {
// Half a second of silence, in tenths, before the silent sound keeps the audio device awake.
constexpr std::int32_t kSacrificeInterval = 5;
}  // namespace

Ref<Appl> App() { return RefCast<Appl>(TheApplication()); }

void Appl::Event_Open() {
  DisableAutoWaitCursor();
  struct BusyCursorBack {
    ~BusyCursorBack() { EnableAutoWaitCursor(); }
  } busy_cursor_back;

  ItsPrefs = New<ApplPreferences>(game_settings::kFileName, game_settings::kCreator);
  try {
    ItsPrefs->Restore();
  } catch (const PlatformException& e) {
    // Settings that cannot be read, or no folder for them, must not stop the game: it plays on
    // the defaults and leaves the file alone at the end rather than replace it.
    ReportUnhandledException("Application.Open", e,
                             "the game plays on its default settings and will not save them");
    prefs_usable_ = false;
  }
  ItsSoundPlayer = New<SoundPlayer>();
  ItsPrefs->DefaultData(game_settings::kApplicationTemplate);
  ItsSoundPlayer->RestoreData(ItsPrefs->GetPartData(game_settings::kSoundPosition, 1));
  ItsSoundPlayer->SetSacrifice(SilenceSnd(), kSacrificeInterval);
  SetAutoQuit(true);
}

void Appl::Event_Close() {
  if (prefs_usable_) ItsPrefs->Save();
}

// What quitting now would save: the main window hands over a record beaten in this run first, as
// its close does.
void Appl::Event_SessionSave() {
  for (int i = 0; i < WindowCount(); ++i) {
    if (const Ref<MainWindow> main = RefCast<MainWindow>(WindowAt(i))) main->TheGamePanelR()->Terminate();
  }
  if (prefs_usable_) ItsPrefs->Save();
}

}  // namespace mawarin
