/*
 * Runs X command-line tools as child processes, with the display environment given at
 * construction. Xdotool, Screenshot and WindowTree each build a command line and go through Run,
 * which waits up to thirty seconds. Only WindowTree sends the tool's output to a file.
 */
#include "harness/XTools.h"

#include <sys/wait.h>

#include <utility>

#include "harness/ChildProcess.h"

namespace mawarin::harness {

bool XTools::Run(std::vector<std::string> arguments, const std::filesystem::path& output) {
  ChildProcess tool({.arguments = std::move(arguments), .environment = environment_, .output = output});
  if (tool.Pid() == 0) return false;
  const std::optional<int> status = tool.WaitForExit(std::chrono::seconds(30));
  // Success only for a normal exit with status 0; an empty status or an end by a signal gives
  // false.
  return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

bool XTools::Xdotool(const std::vector<std::string>& arguments) {
  std::vector<std::string> command = {"xdotool"};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return Run(std::move(command));
}

bool XTools::Screenshot(const std::filesystem::path& file) {
  // The parent folders are made first, so the tool has somewhere to write the file.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
  return Run({"import", "-window", "root", file.string()});
}

bool XTools::WindowTree(const std::filesystem::path& file) {
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
  return Run({"xwininfo", "-root", "-tree"}, file);
}

}  // namespace mawarin::harness
