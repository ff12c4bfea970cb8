/*
 * Loads and keeps the game's sounds, pictures and cursors, with one cache object per resource at
 * namespace scope. Each accessor passes its cache to a Load overload. Sounds and pictures are
 * opened by file name from the resources folder, and cursors by number from the application's
 * resource fork. The cache lists give SoundCaches, PictureCaches and CursorCaches to other code,
 * and ReleaseSoundsAndCursors empties the sound and cursor caches.
 */
#include "game/Resources.h"

#include <string>
#include <string_view>

#include "game/ResourceCaches.h"
#include "game/ResourceNames.h"
#include "platform/files/ResourcesFolder.h"
#include "platform/windows/Application.h"

namespace mawarin {

namespace {

// Each cache keeps a string_view of a constexpr name in ResourceNames, so the text lives for the
// whole program.
SoundCache g_sound_vol{ResourceNames::kSoundVolSnd};
SoundCache g_silence{ResourceNames::kSilenceSnd};
SoundCache g_stop{ResourceNames::kStopSnd};
SoundCache g_hit{ResourceNames::kHitSnd};
SoundCache g_lock{ResourceNames::kLockSnd};
SoundCache g_end{ResourceNames::kEndSnd};

PictureCache g_icon{ResourceNames::kIconPict, false};
PictureCache g_kestrawork{ResourceNames::kKestraworkPict, false};
PictureCache g_target_system{ResourceNames::kTargetSystemPict, false};
PictureCache g_back{ResourceNames::kBackPict, false};
// Only the field mark and the wheel are opened with white made see-through.
PictureCache g_field_mark{ResourceNames::kFieldMarkPict, true};
PictureCache g_wheel{ResourceNames::kWheelPict, true};
PictureCache g_start_btn_n{ResourceNames::kStartBtnPictN, false};
PictureCache g_start_btn_r{ResourceNames::kStartBtnPictR, false};
PictureCache g_start_btn_d{ResourceNames::kStartBtnPictD, false};
PictureCache g_start_btn_m{ResourceNames::kStartBtnPictM, false};
PictureCache g_panel_r{ResourceNames::kPanelRPict, false};
PictureCache g_panel_l{ResourceNames::kPanelLPict, false};
PictureCache g_digit1{ResourceNames::kDigit1Pict, false};
PictureCache g_digit2{ResourceNames::kDigit2Pict, false};
PictureCache g_panel_rd{ResourceNames::kPanelRdPict, false};
PictureCache g_panel_ld{ResourceNames::kPanelLdPict, false};
PictureCache g_start{ResourceNames::kStartPict, false};

CursorCache g_button_cursor{ResourceNames::kButtonCursor};
CursorCache g_wheel1_cursor{ResourceNames::kWheel1Cursor};
CursorCache g_wheel2_cursor{ResourceNames::kWheel2Cursor};

std::string ResourceFile(std::string_view file_name) {
  const std::string folder = ResourcesFolder();
  // An empty folder gives an empty path, and the callers then skip opening; otherwise the result
  // is the folder, a slash and the file name.
  return folder.empty() ? std::string() : folder + "/" + std::string(file_name);
}

Ref<Sound> Load(SoundCache& cache) {
  if (!cache.loaded) {
    // The flag is set before the attempt, so a sound that fails to open stays empty and is never
    // tried again.
    cache.loaded = true;
    const std::string file = ResourceFile(cache.file_name);
    if (!file.empty()) cache.permaSound = Sound::Open(file);
  }
  return cache.permaSound;
}

Ref<Picture> Load(PictureCache& cache) {
  // An empty picture counts as not loaded, so a failed open is tried again on the next call.
  if (!cache.pic) {
    const std::string file = ResourceFile(cache.file_name);
    if (!file.empty()) cache.pic = Picture::Open(file);
    // Transparency is set only on a picture that opened and is marked see-through.
    if (cache.pic && cache.see_through) cache.pic->SetTransparent(1);
  }
  return cache.pic;
}

Ref<MouseCursor> Load(CursorCache& cache) {
  // Cursors are not file-based; each is fetched by its resource number.
  if (!cache._permacursor) {
    // No application, or one without resources, is a call through an empty reference.
    cache._permacursor = TheApplication()->ResourceFork()->getCursor(cache.number);
  }
  return cache._permacursor;
}

}  // namespace

Ref<Sound> SoundVolSnd() { return Load(g_sound_vol); }
Ref<Sound> SilenceSnd() { return Load(g_silence); }
Ref<Sound> StopSnd() { return Load(g_stop); }
Ref<Sound> HitSnd() { return Load(g_hit); }
Ref<Sound> LockSnd() { return Load(g_lock); }
Ref<Sound> EndSnd() { return Load(g_end); }

Ref<Picture> IconPict() { return Load(g_icon); }
Ref<Picture> KestraworkPict() { return Load(g_kestrawork); }
Ref<Picture> TargetSystemPict() { return Load(g_target_system); }
Ref<Picture> BackPict() { return Load(g_back); }
Ref<Picture> FieldMarkPict() { return Load(g_field_mark); }
Ref<Picture> WheelPict() { return Load(g_wheel); }
Ref<Picture> StartBtnPictN() { return Load(g_start_btn_n); }
Ref<Picture> StartBtnPictR() { return Load(g_start_btn_r); }
Ref<Picture> StartBtnPictD() { return Load(g_start_btn_d); }
Ref<Picture> StartBtnPictM() { return Load(g_start_btn_m); }
Ref<Picture> PanelRPict() { return Load(g_panel_r); }
Ref<Picture> PanelLPict() { return Load(g_panel_l); }
Ref<Picture> Digit1Pict() { return Load(g_digit1); }
Ref<Picture> Digit2Pict() { return Load(g_digit2); }
Ref<Picture> PanelRdPict() { return Load(g_panel_rd); }
Ref<Picture> PanelLdPict() { return Load(g_panel_ld); }
Ref<Picture> StartPict() { return Load(g_start); }

// Not cached: each call opens the files again, in the order of kDesktopIconSizes, and skips any
// size whose file did not open.
std::vector<Ref<Picture>> WindowIconPicts() {
  std::vector<Ref<Picture>> sizes;
  for (const std::int32_t size : ResourceNames::kDesktopIconSizes) {
    const std::string path = ResourceFile(ResourceNames::DesktopIconFile(size));
    if (Ref<Picture> picture = path.empty() ? Ref<Picture>() : Picture::Open(path)) sizes.push_back(picture);
  }
  return sizes;
}

Ref<MouseCursor> ButtonCursor() { return Load(g_button_cursor); }
Ref<MouseCursor> Wheel1Cursor() { return Load(g_wheel1_cursor); }
Ref<MouseCursor> Wheel2Cursor() { return Load(g_wheel2_cursor); }

// The end sound comes before hit and lock here, unlike the declaration order; this list sets the
// order in which ReleaseSoundsAndCursors lets go of them.
std::array<SoundCache*, 6> SoundCaches() { return {&g_sound_vol, &g_silence, &g_stop, &g_end, &g_hit, &g_lock}; }

std::array<PictureCache*, 17> PictureCaches() {
  return {&g_icon,        &g_kestrawork,  &g_target_system, &g_back,     &g_field_mark, &g_wheel,
          &g_start_btn_n, &g_start_btn_r, &g_start_btn_d,   &g_start_btn_m, &g_panel_r, &g_panel_l,
          &g_digit1,      &g_digit2,      &g_panel_rd,      &g_panel_ld, &g_start};
}

std::array<CursorCache*, 3> CursorCaches() { return {&g_button_cursor, &g_wheel1_cursor, &g_wheel2_cursor}; }

void ReleaseSoundsAndCursors() {
  // Sounds are let go of before cursors; the picture caches are left as they are.
  for (SoundCache* cache : SoundCaches()) cache->permaSound.Clear();
  for (CursorCache* cache : CursorCaches()) cache->_permacursor.Clear();
}

}  // namespace mawarin
