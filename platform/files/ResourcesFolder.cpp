/*
 * Returns the resources folder from a replaceable source. The default resolves /proc/self/exe and
 * goes two folders up, so /opt/app/bin/tool gives /opt/app/Resources; it gives an empty string
 * when resolving or the folder check fails.
 */
#include "platform/files/ResourcesFolder.h"

#include <filesystem>
#include <system_error>

#include "platform/files/internal/ResourcesFolderSource.h"

namespace mawarin {

namespace {

std::string BesideTheExecutable() {
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::canonical("/proc/self/exe", error);
  if (error) return {};
  const std::filesystem::path folder = executable.parent_path().parent_path() / "Resources";
  if (!std::filesystem::is_directory(folder, error)) return {};
  return folder.string();
}

ResourcesFolderSource g_source = BesideTheExecutable;

}  // namespace

std::string ResourcesFolder() { return g_source(); }

void UseResourcesFolderSource(ResourcesFolderSource source) {
  // A null source puts the default lookup back.
  g_source = source != nullptr ? source : BesideTheExecutable;
}

}  // namespace mawarin
