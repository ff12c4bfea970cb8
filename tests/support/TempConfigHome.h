#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace mawarin::test {

// For the length of a test: a fresh folder as HOME and another inside it as XDG_CONFIG_HOME
// (not made yet), with the former values put back afterwards.
class TempConfigHome {
 public:
  TempConfigHome() : saved_home_(Get("HOME")), saved_config_(Get("XDG_CONFIG_HOME")) {
    std::string pattern = (std::filesystem::temp_directory_path() / "mawarin-home-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "cannot make a temporary HOME";
    home_ = pattern;
    config_ = home_ / "config";
    ::setenv("HOME", home_.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
  }
  ~TempConfigHome() {
    Put("HOME", saved_home_);
    Put("XDG_CONFIG_HOME", saved_config_);
    std::error_code ignored;
    std::filesystem::remove_all(home_, ignored);
  }
  TempConfigHome(const TempConfigHome&) = delete;
  TempConfigHome& operator=(const TempConfigHome&) = delete;

  const std::filesystem::path& Home() const { return home_; }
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
  std::filesystem::path home_;
  std::filesystem::path config_;
};

}  // namespace mawarin::test
