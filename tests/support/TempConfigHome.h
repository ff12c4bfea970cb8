#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "harness/TempFolder.h"

namespace mawarin::test {

// For the length of a test: a fresh folder as HOME and another inside it as XDG_CONFIG_HOME
// (not made yet), with the former values put back afterwards.
class TempConfigHome {
 public:
  TempConfigHome()
      : saved_home_(Get("HOME")), saved_config_(Get("XDG_CONFIG_HOME")), home_("mawarin-home"),
        config_(home_.Path() / "config") {
    ::setenv("HOME", home_.Path().c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
  }
  ~TempConfigHome() {
    Put("HOME", saved_home_);
    Put("XDG_CONFIG_HOME", saved_config_);
  }
  TempConfigHome(const TempConfigHome&) = delete;
  TempConfigHome& operator=(const TempConfigHome&) = delete;

  const std::filesystem::path& Home() const { return home_.Path(); }
  // $XDG_CONFIG_HOME, the Preferences folder.
  const std::filesystem::path& Config() const { return config_; }

 private:
  static std::optional<std::string> Get(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
  }
  static void Put(const char* name, const std::optional<std::string>& value) {
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }

  std::optional<std::string> saved_home_;
  std::optional<std::string> saved_config_;
  harness::TempFolder home_;
  std::filesystem::path config_;
};

}  // namespace mawarin::test
