#pragma once

// The X command-line tools a test drives a display with, as a person at it would: xdotool for
// real pointer and key input, ImageMagick's import for a screenshot.

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace mawarin::harness {

class XTools {
 public:
  // `environment` names the display (DISPLAY), as VirtualDisplay::Environment gives it.
  explicit XTools(std::map<std::string, std::string> environment) : environment_(std::move(environment)) {}

  // Runs xdotool with the arguments and waits for it; whether it succeeded.
  bool Xdotool(const std::vector<std::string>& arguments);
  // Writes the whole screen as a PNG file; whether it succeeded.
  bool Screenshot(const std::filesystem::path& file);
  // Writes the display's window tree (xwininfo), with titles and places, into a file.
  bool WindowTree(const std::filesystem::path& file);

 private:
  bool Run(std::vector<std::string> arguments, const std::filesystem::path& output = {});

  std::map<std::string, std::string> environment_;
};

}  // namespace mawarin::harness
