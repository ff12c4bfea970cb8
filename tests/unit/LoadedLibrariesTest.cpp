#include "platform/windows/internal/LoadedLibraries.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

namespace mawarin {
namespace {

// Guards the runtime's end against unloading a GL driver with Qt's teardown: a library loaded
// before, that keeps a block in its globals, stays loaded when its opener closes it, and the
// block stays reachable for the leak check at exit (which would fail this test's process).
TEST(KeepLoadedLibrariesToTheEnd, ALibraryClosedAfterwardsStaysLoaded) {
  void* library = dlopen(MAWARIN_KEEPS_A_BLOCK, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  KeepLoadedLibrariesToTheEnd();
  ASSERT_EQ(dlclose(library), 0);
  void* still_loaded = dlopen(MAWARIN_KEEPS_A_BLOCK, RTLD_NOW | RTLD_NOLOAD);
  EXPECT_NE(still_loaded, nullptr) << "the library was unloaded";
  if (still_loaded != nullptr) dlclose(still_loaded);
}

}  // namespace
}  // namespace mawarin
