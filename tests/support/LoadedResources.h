#pragma once

#include "game/ResourceCaches.h"
#include "game/Resources.h"

namespace mawarin::test {

// Forgets every loaded resource and every failed sound look-up, so that the next use loads again:
// a test that changes the resources folder, or counts the loads, starts from nothing.
inline void ForgetLoadedResources() {
  ReleaseSoundsAndCursors();
  for (SoundCache* cache : SoundCaches()) cache->loaded = false;
  for (PictureCache* cache : PictureCaches()) cache->pic.Clear();
}

}  // namespace mawarin::test
