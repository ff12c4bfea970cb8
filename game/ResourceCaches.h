#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/pictures/MouseCursor.h"
#include "platform/pictures/Picture.h"
#include "platform/sound/Sound.h"

namespace mawarin {

// What the resource accessors (game/Resources.h) have loaded, one cache per named resource.

struct SoundCache {
  explicit SoundCache(std::string_view file) : file_name(file) {}
  std::string_view file_name;
  Ref<Sound> permaSound;
  bool loaded = false;  // set before the attempt: a sound is looked for once
};

struct PictureCache {
  PictureCache(std::string_view file, bool white_see_through) : file_name(file), see_through(white_see_through) {}
  std::string_view file_name;
  bool see_through;
  Ref<Picture> pic;
};

struct CursorCache {
  explicit CursorCache(std::int32_t resource_number) : number(resource_number) {}
  std::int32_t number;
  Ref<MouseCursor> _permacursor;
};

// Every cache of each kind; the sounds and the cursors in the order they are let go of.
std::array<SoundCache*, 6> SoundCaches();
std::array<PictureCache*, 17> PictureCaches();
std::array<CursorCache*, 3> CursorCaches();

}  // namespace mawarin
