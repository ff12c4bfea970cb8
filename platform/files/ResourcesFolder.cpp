#include "platform/files/ResourcesFolder.h"

#include <filesystem>
#include <system_error>

#include "platform/files/FilesSeams.h"

namespace mawarin {

namespace {
bool g_fake_active = false;
std::string g_fake_folder;
}  // namespace

std::string ResourcesFolder() {
  if (g_fake_active) return g_fake_folder;
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::canonical("/proc/self/exe", error);
  if (error) return {};
  const std::filesystem::path folder = executable.parent_path().parent_path() / "Resources";
  if (!std::filesystem::is_directory(folder, error)) return {};
  return folder.string();
}

namespace seams {
void SetResourcesFolder(const std::string& path) {
  g_fake_active = true;
  g_fake_folder = path;
}
void UseRealResourcesFolder() { g_fake_active = false; }
}  // namespace seams

}  // namespace mawarin
