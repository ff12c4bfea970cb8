#include "game/Resources.h"

#include <string>

#include "platform/windows/Application.h"
#include "platform/files/ResourcesFolder.h"

namespace mawarin {

namespace {

struct SoundCache {
  explicit SoundCache(const char* file) : file_name(file) {}
  const char* file_name;
  Ref<Sound> permaSound;
  bool loaded = false;  // set before the attempt: a sound is looked for once
};

struct PictureCache {
  PictureCache(const char* file, bool white_see_through) : file_name(file), see_through(white_see_through) {}
  const char* file_name;
  bool see_through;
  Ref<Picture> pic;
};

struct CursorCache {
  explicit CursorCache(std::int32_t resource_number) : number(resource_number) {}
  std::int32_t number;
  Ref<MouseCursor> _permacursor;
};

SoundCache g_sound_vol{"SoundVolSnd.wav"};
SoundCache g_silence{"SilenceSnd.wav"};
SoundCache g_stop{"StopSnd.wav"};
SoundCache g_hit{"HitSnd.wav"};
SoundCache g_lock{"LockSnd.wav"};
SoundCache g_end{"EndSnd.wav"};

PictureCache g_icon{"IconPict.png", false};
PictureCache g_kestrawork{"KestraworkPict.png", false};
PictureCache g_target_system{"TargetSystemPict.png", false};
PictureCache g_back{"BackPict.png", false};
PictureCache g_field_mark{"FieldMarkPict.png", true};
PictureCache g_wheel{"WheelPict.png", true};
PictureCache g_start_btn_n{"StartBtnPictN.png", false};
PictureCache g_start_btn_r{"StartBtnPictR.png", false};
PictureCache g_start_btn_d{"StartBtnPictD.png", false};
PictureCache g_start_btn_m{"StartBtnPictM.png", false};
PictureCache g_panel_r{"PanelRPict.png", false};
PictureCache g_panel_l{"PanelLPict.png", false};
PictureCache g_digit1{"Digit1Pict.png", false};
PictureCache g_digit2{"Digit2Pict.png", false};
PictureCache g_panel_rd{"PanelRdPict.png", false};
PictureCache g_panel_ld{"PanelLdPict.png", false};
PictureCache g_start{"StartPict.png", false};

CursorCache g_button_cursor{168};
CursorCache g_wheel1_cursor{169};
CursorCache g_wheel2_cursor{170};

std::string ResourceFile(const char* file_name) {
  const std::string folder = ResourcesFolder();
  return folder.empty() ? std::string() : folder + "/" + file_name;
}

Ref<Sound> Load(SoundCache& cache) {
  if (!cache.loaded) {
    cache.loaded = true;
    const std::string file = ResourceFile(cache.file_name);
    if (!file.empty()) cache.permaSound = Sound::Open(file);
  }
  return cache.permaSound;
}

Ref<Picture> Load(PictureCache& cache) {
  if (!cache.pic) {
    const std::string file = ResourceFile(cache.file_name);
    if (!file.empty()) cache.pic = Picture::Open(file);
    if (cache.pic && cache.see_through) cache.pic->SetTransparent(1);
  }
  return cache.pic;
}

Ref<MouseCursor> Load(CursorCache& cache) {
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

std::vector<Ref<Picture>> WindowIconPicts() {
  std::vector<Ref<Picture>> sizes;
  for (const char* file : {"AppIcon32.png", "AppIcon64.png", "AppIcon128.png", "AppIcon256.png"}) {
    const std::string path = ResourceFile(file);
    if (Ref<Picture> picture = path.empty() ? Ref<Picture>() : Picture::Open(path)) sizes.push_back(picture);
  }
  return sizes;
}

Ref<MouseCursor> ButtonCursor() { return Load(g_button_cursor); }
Ref<MouseCursor> Wheel1Cursor() { return Load(g_wheel1_cursor); }
Ref<MouseCursor> Wheel2Cursor() { return Load(g_wheel2_cursor); }

void ReleaseSoundsAndCursors() {
  for (SoundCache* cache : {&g_sound_vol, &g_silence, &g_stop, &g_end, &g_hit, &g_lock}) cache->permaSound.Clear();
  for (CursorCache* cache : {&g_button_cursor, &g_wheel1_cursor, &g_wheel2_cursor}) cache->_permacursor.Clear();
}

namespace seams {
void ForgetLoadedResources() {
  ReleaseSoundsAndCursors();
  for (SoundCache* cache : {&g_sound_vol, &g_silence, &g_stop, &g_end, &g_hit, &g_lock}) cache->loaded = false;
  for (PictureCache* cache :
       {&g_icon, &g_kestrawork, &g_target_system, &g_back, &g_field_mark, &g_wheel, &g_start_btn_n, &g_start_btn_r,
        &g_start_btn_d, &g_start_btn_m, &g_panel_r, &g_panel_l, &g_digit1, &g_digit2, &g_panel_rd, &g_panel_ld,
        &g_start}) {
    cache->pic.Clear();
  }
}
}  // namespace seams

}  // namespace mawarin
