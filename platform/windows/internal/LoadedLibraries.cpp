#include "platform/windows/internal/LoadedLibraries.h"

#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>

namespace mawarin {

namespace {

int CollectName(dl_phdr_info* info, std::size_t, void* names) {
  // The program itself has an empty name; the kernel's vDSO is no file that dlopen could find.
  if (info->dlpi_name != nullptr && info->dlpi_name[0] == '/') {
    static_cast<std::vector<std::string>*>(names)->emplace_back(info->dlpi_name);
  }
  return 0;
}

}  // namespace

void KeepLoadedLibrariesToTheEnd() {
  // Listed first and marked after: dlopen inside dl_iterate_phdr's callback would wait on the
  // loader's lock that the walk holds.
  std::vector<std::string> names;
  dl_iterate_phdr(CollectName, &names);
  for (const std::string& name : names) {
    // NOLOAD finds the object already loaded and opens nothing new; NODELETE stays with it.
    if (void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE)) dlclose(handle);
  }
}

}  // namespace mawarin
