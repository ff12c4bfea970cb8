#include "game/Resources.h"

#include <string>

#include "platform/ResourcesFolder.h"

namespace mawarin {

namespace {

// The cache of one picture accessor.
struct PictureCache {
  Ref<Picture> pic;
};

PictureCache g_target_system_pict;

Ref<Picture> LoadPicture(PictureCache& cache, const char* file_name) {
  if (!cache.pic) {
    const std::string folder = ResourcesFolder();
    if (!folder.empty()) cache.pic = Picture::Open(folder + "/" + file_name);
  }
  return cache.pic;
}

}  // namespace

Ref<Picture> TargetSystemPict() { return LoadPicture(g_target_system_pict, "TargetSystemPict.png"); }

namespace testing {
void ForgetLoadedResources() { g_target_system_pict.pic.Clear(); }
}  // namespace testing

}  // namespace mawarin
