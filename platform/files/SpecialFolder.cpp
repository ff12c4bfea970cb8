#include "platform/files/SpecialFolder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/files/internal/NameLookup.h"

namespace mawarin {

namespace {

std::filesystem::path HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return home;
  const passwd* entry = ::getpwuid(::geteuid());
  if (entry != nullptr && entry->pw_dir != nullptr && entry->pw_dir[0] == '/') return entry->pw_dir;
  return {};
}

std::filesystem::path ConfigFolder() {
  // A relative value is not meant to be used, and would depend on the working folder.
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config != nullptr && config[0] == '/') return config;
  const std::filesystem::path home = HomeFolder();
  if (home.empty()) return {};
  return home / ".config";
}

std::filesystem::path WithoutTrailingSeparator(std::filesystem::path path) {
  path = path.lexically_normal();
  if (!path.has_filename() && path.has_relative_path()) path = path.parent_path();
  return path;
}

// 0 for a folder, ENOENT for nothing there, else why the path is no folder (ENOTDIR for anything
// else at the name, the system's error when it cannot be looked at).
int FolderState(const std::filesystem::path& path) {
  const NameLookup lookup = NameLookup::Following(path.c_str());
  if (!lookup.Known()) return lookup.error;
  if (!lookup.found) return ENOENT;
  return S_ISDIR(lookup.mode) ? 0 : ENOTDIR;
}

// Makes each missing folder on the way, each private to the user; the system's error number
// when one cannot be made or looked at, else 0.
int MakeFolders(const std::filesystem::path& path) {
  if (const int state = FolderState(path); state != ENOENT) return state;
  if (path.has_relative_path()) {
    if (const int error = MakeFolders(path.parent_path()); error != 0) return error;
  }
  if (::mkdir(path.c_str(), 0700) == 0) return 0;
  if (errno == EEXIST) return FolderState(path);
  return errno;
}

// Why the last call of Preferences gave no folder: a second look might not fail the same way.
std::string& LastProblem() {
  static std::string problem;
  return problem;
}

}  // namespace

Ref<FolderItem> SpecialFolder::Preferences() {
  const std::filesystem::path folder = WithoutTrailingSeparator(ConfigFolder());
  LastProblem().clear();
  if (folder.empty()) {
    LastProblem() = "no home folder to keep settings in";
    return {};
  }
  if (const int error = MakeFolders(folder); error != 0) {
    LastProblem() = "cannot make or use the folder " + folder.string() + ": " + std::strerror(error);
    return {};
  }
  return New<FolderItem>(folder);
}

std::string SpecialFolder::PreferencesProblem() { return LastProblem(); }

}  // namespace mawarin
