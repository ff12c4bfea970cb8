// The application's menu commands: About, Help and the sound volume, with the enabling of the
// volume items. They answer whichever window is in front.

#include "game/AboutWindow.h"
#include "game/Appl.h"
#include "game/GameSettings.h"
#include "game/HelpWindow.h"
#include "game/Resources.h"
#include "kit/ApplPreferences.h"
#include "kit/SoundPlayer.h"
#include "platform/clock/Thread.h"

namespace mawarin {

namespace {
constexpr std::int32_t kVolumeItems = 10;
}

Ref<MenuItem> GameMenuSoundVol(std::int32_t index) {
  const Ref<MenuBar> bar = App()->MenuBar();
  return bar ? bar->FindItem("GameMenuSoundVol", index) : Ref<MenuItem>();
}

Ref<MenuItem> FileClose() {
  const Ref<MenuBar> bar = App()->MenuBar();
  return bar ? bar->FindItem("FileClose") : Ref<MenuItem>();
}

void Appl::Event_EnableMenuItems() {
  const std::int32_t current = ItsSoundPlayer->RefVolume();
  for (std::int32_t index = 0; index < kVolumeItems; ++index) {
    const Ref<MenuItem> item = GameMenuSoundVol(index);
    if (index == current) {
      item->SetChecked(true);  // stays disabled: the current setting cannot be chosen again
    } else {
      item->SetChecked(false);
      item->SetEnabled(true);
    }
    YieldToNextThread();
  }
}

bool Appl::GameMenuSoundVol_Action(std::int32_t index) {
  ItsSoundPlayer->SetVolume(index);
  // The sample is played only when it loaded; the choice is stored either way.
  if (const Ref<Sound> sample = SoundVolSnd()) ItsSoundPlayer->Play(sample);
  ItsPrefs->SetPartData(ItsSoundPlayer->SaveData(), game_settings::kSoundPosition);
  return true;
}

bool Appl::AppleAbout_Action() {
  implicit::AboutWindow()->ShowModal();
  return true;
}

bool Appl::HelpApp_Action() {
  implicit::HelpWindow()->Show();
  return true;
}

}  // namespace mawarin
