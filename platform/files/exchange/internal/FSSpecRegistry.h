#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>

namespace mawarin {

// What stands in for volume reference numbers and directory ids here: small numbers handed out
// per device and per folder for the life of the process, so that a record made of them can be
// resolved back to the folder. Used inside the platform only.
struct RegisteredFolder {
  std::filesystem::path path;
  dev_t device = 0;
  ino_t inode = 0;
};

std::int16_t VolumeRefNumOf(dev_t device);
std::int32_t DirectoryIdOf(const std::filesystem::path& folder, dev_t device, ino_t inode);

// The folder that was given this volume and directory id, or nothing for numbers never given.
std::optional<RegisteredFolder> FindRegisteredFolder(std::int16_t volume, std::int32_t directory);

}  // namespace mawarin
