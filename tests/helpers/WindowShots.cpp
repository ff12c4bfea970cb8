// Opens the About box and the help window as the game's menu commands do, for looking at them.
//
//   mawarin_window_shots <folder>     writes the windows' contents as PNG files into the folder:
//                                     about.png, about-logo.png (pointer on the icon), help-1.png
//                                     to help-6.png (one per page)
//   mawarin_window_shots --show <page>
//                                     shows the help window on that page with the About box in
//                                     front, until the process is ended (for a screen capture)
//
// Runs on the settings in $XDG_CONFIG_HOME; point it at a scratch folder.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/AboutWindow.h"
#include "game/Appl.h"
#include "game/HelpTexts.h"
#include "game/HelpWindow.h"
#include "game/Startup.h"
#include "platform/Runtime.h"
#include "platform/TestSeams.h"

namespace mawarin {
namespace {

bool Save(Window& window, const std::string& path) {
  if (testing::SavePicture(*testing::GrabWindow(window), path)) return true;
  std::fprintf(stderr, "cannot write %s\n", path.c_str());
  return false;
}

int WriteShots(const std::string& folder) {
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  Ref<HelpWindow> help = implicit::HelpWindow();
  help->Show();
  bool ok = true;
  for (std::int32_t page = 1; page <= kHelpPageCount; ++page) {
    testing::ClickTab(*help->TabPanel1(), page);
    ok = Save(*help, folder + "/help-" + std::to_string(page) + ".png") && ok;
  }
  Ref<AboutWindow> about = implicit::AboutWindow();
  about->Show();
  ok = Save(*about, folder + "/about.png") && ok;
  testing::SendMouseMove(*about, 30, 30);
  ok = Save(*about, folder + "/about-logo.png") && ok;
  return ok ? 0 : 1;
}

int ShowUntilEnded(std::int32_t page) {
  implicit::HelpWindow()->Show();
  implicit::HelpWindow()->TabPanel1()->SelectPage(page);
  App()->AppleAbout_Action();
  return RunEventLoop();
}

}  // namespace
}  // namespace mawarin

int main(int argc, char** argv) {
  using namespace mawarin;
  const bool show = argc == 3 && std::string(argv[1]) == "--show";
  if (argc != 2 && !show) {
    std::fprintf(stderr, "usage: %s <folder> | --show <page>\n", argv[0]);
    return 64;
  }
  StartRuntime(argc, argv);
  testing::SetResourcesFolder(MAWARIN_RESOURCES_DIR);
  NewAppInstance();
  ApplicationAddMenuHandlers();
  const int result = show ? ShowUntilEnded(std::atoi(argv[2])) : WriteShots(argv[1]);
  Finalize();
  StopRuntime();
  return result;
}
