#pragma once

#include <string>

#include "game/Appl.h"
#include "game/Menu.h"
#include "game/Resources.h"
#include "game/Startup.h"
#include "platform/files/FilesSeams.h"
#include "platform/sound/SoundSeams.h"
#include "platform/windows/Window.h"
#include "tests/support/LoadedResources.h"
#include "tests/support/TempConfigHome.h"

namespace mawarin::test {

// For the length of a test: the game's application object registered with its menu bar and its
// About, Help and volume commands by the start-up's own steps, over a fresh settings folder and
// the given resources folder; and a plain document window standing in for the game window, in
// front, whose opening opens the application.
class ApplSession {
 public:
  explicit ApplSession(const std::string& resources_folder) {
    ForgetLoadedResources();
    seams::SetResourcesFolder(resources_folder);
    NewAppInstance();
    ApplicationAddMenuHandlers();
    app_ = mawarin::App();
    game_ = New<Window>(120, 80, "game");
    game_->Show();
  }
  ~ApplSession() {
    while (const Ref<Window> front = WindowAt(0)) front->Close();
    seams::StopRecordingSounds();
    RegisterApplication(Ref<Application>());
    app_.Clear();
    implicit::ReleaseMenu();
    ForgetLoadedResources();
    seams::UseRealResourcesFolder();
  }
  ApplSession(const ApplSession&) = delete;
  ApplSession& operator=(const ApplSession&) = delete;

  Appl& App() const { return *app_; }
  const Ref<Window>& Game() const { return game_; }
  const TempConfigHome& Home() const { return home_; }

  // The item of the application's menu bar, as the user finds it.
  static Ref<MenuItem> Item(const std::string& name, std::int32_t index = MenuItem::kNoIndex) {
    return implicit::Menu()->FindItem(name, index);
  }

 private:
  TempConfigHome home_;
  Ref<Appl> app_;
  Ref<Window> game_;
};

}  // namespace mawarin::test
