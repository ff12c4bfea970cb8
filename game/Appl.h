#pragma once

#include <cstdint>

#include "platform/Application.h"

namespace mawarin {

class ApplPreferences;
class SoundPlayer;

// The game's application object: it owns the preferences store and the sound-effect player for
// the whole run.
class Appl : public Application {
 public:
  Ref<ApplPreferences> ItsPrefs;
  Ref<SoundPlayer> ItsSoundPlayer;
};

// The registered application object as an Appl; empty when there is none or it is another kind.
Ref<Appl> App();

}  // namespace mawarin
