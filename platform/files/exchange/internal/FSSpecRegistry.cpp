#include "platform/files/exchange/internal/FSSpecRegistry.h"

#include <map>
#include <utility>

namespace mawarin {

namespace {

// Negative like the volume numbers that the records' readers expect; 0 means "none".
constexpr std::int16_t kFirstVolume = -1;
// 1 and 2 are the parent of a root and a root on the systems these records come from.
constexpr std::int32_t kFirstDirectory = 3;

struct Registry {
  std::map<dev_t, std::int16_t> volumes;
  std::map<std::pair<dev_t, ino_t>, std::int32_t> ids;
  std::map<std::int32_t, RegisteredFolder> folders;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

std::int16_t VolumeRefNumOf(dev_t device) {
  Registry& r = TheRegistry();
  auto it = r.volumes.find(device);
  if (it != r.volumes.end()) return it->second;
  const auto count = static_cast<std::int16_t>(r.volumes.size());
  if (count >= 32767) return 0;
  const auto number = static_cast<std::int16_t>(kFirstVolume - count);
  r.volumes.emplace(device, number);
  return number;
}

std::int32_t DirectoryIdOf(const std::filesystem::path& folder, dev_t device, ino_t inode) {
  Registry& r = TheRegistry();
  const auto key = std::make_pair(device, inode);
  auto it = r.ids.find(key);
  if (it != r.ids.end()) {
    // The folder may have been reached by another path since; keep the latest.
    r.folders[it->second].path = folder;
    return it->second;
  }
  const auto id = static_cast<std::int32_t>(kFirstDirectory + r.ids.size());
  r.ids.emplace(key, id);
  r.folders.emplace(id, RegisteredFolder{folder, device, inode});
  return id;
}

std::optional<RegisteredFolder> FindRegisteredFolder(std::int16_t volume, std::int32_t directory) {
  Registry& r = TheRegistry();
  auto it = r.folders.find(directory);
  if (it == r.folders.end()) return std::nullopt;
  auto vol = r.volumes.find(it->second.device);
  if (vol == r.volumes.end() || vol->second != volume) return std::nullopt;
  return it->second;
}

}  // namespace mawarin
