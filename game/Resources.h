#pragma once

#include <vector>

#include "platform/pictures/MouseCursor.h"
#include "platform/pictures/Picture.h"
#include "platform/sound/Sound.h"

namespace mawarin {

// The named pictures, sounds and cursors of the game. Each accessor loads its object on first
// use and keeps it. A sound is looked for once per run; a picture or a cursor that failed to
// load is looked for again at its next use.

Ref<Sound> SoundVolSnd();
Ref<Sound> SilenceSnd();
Ref<Sound> StopSnd();
Ref<Sound> HitSnd();
Ref<Sound> LockSnd();
Ref<Sound> EndSnd();

Ref<Picture> IconPict();
Ref<Picture> KestraworkPict();
Ref<Picture> TargetSystemPict();
Ref<Picture> BackPict();
Ref<Picture> FieldMarkPict();  // see-through white
Ref<Picture> WheelPict();      // see-through white
Ref<Picture> StartBtnPictN();
Ref<Picture> StartBtnPictR();
Ref<Picture> StartBtnPictD();
Ref<Picture> StartBtnPictM();
Ref<Picture> PanelRPict();
Ref<Picture> PanelLPict();
Ref<Picture> Digit1Pict();
Ref<Picture> Digit2Pict();
Ref<Picture> PanelRdPict();
Ref<Picture> PanelLdPict();
Ref<Picture> StartPict();

// The program's icon for its windows: the desktop icon at each size the build draws, smallest
// first; the sizes that failed to load are left out.
std::vector<Ref<Picture>> WindowIconPicts();

Ref<MouseCursor> ButtonCursor();
Ref<MouseCursor> Wheel1Cursor();
Ref<MouseCursor> Wheel2Cursor();

// At the end of the run: lets go of the sounds and the cursors, in a fixed order. The pictures
// stay until the process ends.
void ReleaseSoundsAndCursors();

}  // namespace mawarin
