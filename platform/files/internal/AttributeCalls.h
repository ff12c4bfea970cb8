#pragma once

#include <sys/types.h>

#include <cstddef>

namespace mawarin {

// The calls that read and write a file's extended attributes: the system's getxattr and
// setxattr, unless a test stands in a filesystem that keeps no user attributes (FilesSeams.h).
// Used inside the platform only.
struct AttributeCalls {
  ssize_t (*get)(const char* path, const char* name, void* value, std::size_t size);
  int (*set)(const char* path, const char* name, const void* value, std::size_t size, int flags);
};

// nullptr puts the system's calls back.
void UseAttributeCalls(const AttributeCalls* calls);

}  // namespace mawarin
