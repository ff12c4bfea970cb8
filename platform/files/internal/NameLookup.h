#pragma once

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

namespace mawarin {

// Whether anything has a name, as the system tells it without following a link at the name.
// Only ENOENT means that nothing is there. Any other failure (an I/O error, a stale handle of a
// network folder, no memory, no permission to look) leaves the answer unknown, and is never
// taken for "nothing there": a file that is there but could not be seen would be replaced or
// passed over. Used inside the platform only.
struct NameLookup {
  bool found = false;
  int error = 0;     // the system's error number while the answer is unknown, else 0
  mode_t mode = 0;   // the kind and permission bits of what was found

  bool Known() const { return error == 0; }

  // The name in the folder open as dir_fd (AT_FDCWD for a path). A failure is tried again before
  // it counts: on network and FUSE home folders one look may fail where the next one succeeds.
  static NameLookup At(int dir_fd, const char* name, int flags = AT_SYMLINK_NOFOLLOW) {
    constexpr int kAttempts = 3;
    NameLookup lookup;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
      struct stat st {};
      if (::fstatat(dir_fd, name, &st, flags) == 0) return {true, 0, st.st_mode};
      if (errno == ENOENT) return {false, 0, 0};
      lookup.error = errno;
    }
    return lookup;
  }

  static NameLookup Of(const char* path) { return At(AT_FDCWD, path); }
  // What a link at the path leads to; a link that leads nowhere is nothing.
  static NameLookup Following(const char* path) { return At(AT_FDCWD, path, 0); }
};

}  // namespace mawarin
