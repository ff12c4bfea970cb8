#pragma once

#include <cstdint>

#include "platform/windows/Application.h"
#include "platform/windows/MenuItem.h"

namespace mawarin {

class ApplPreferences;
class SoundPlayer;

// The game's application object: it owns the preferences store and the sound-effect player for
// the whole run, sets them up when it opens (before the main window) and saves the preferences
// when it closes. It also answers the About, Help and volume commands from whichever window is
// in front.
class Appl : public Application {
 public:
  Ref<ApplPreferences> ItsPrefs;
  Ref<SoundPlayer> ItsSoundPlayer;

  void Constructor() {}

  // Menu commands (registered by the start-up).
  bool AppleAbout_Action();
  bool HelpApp_Action();
  bool GameMenuSoundVol_Action(std::int32_t index);

 protected:
  void Event_Close() override;
  void Event_Open() override;
  void Event_EnableMenuItems() override;
  void Event_SessionSave() override;

 private:
  // False when the preferences file could not be read, or there is no folder for it: the run
  // then goes on with the defaults and leaves the file as it is.
  bool prefs_usable_ = true;
};

// The registered application object as an Appl; empty when there is none or it is another kind.
Ref<Appl> App();

// The menu items of the application's menu bar that the commands reach; empty when missing.
Ref<MenuItem> GameMenuSoundVol(std::int32_t index);
Ref<MenuItem> FileClose();

}  // namespace mawarin
