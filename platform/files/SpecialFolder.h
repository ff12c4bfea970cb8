#pragma once

#include <string>

#include "platform/files/FolderItem.h"
#include "platform/base/Object.h"

namespace mawarin {

// The user's standard folders.
class SpecialFolder {
 public:
  // $XDG_CONFIG_HOME when it is an absolute path, else ~/.config; made (private to the user)
  // when missing. An empty reference when there is no such folder and none can be made.
  static Ref<FolderItem> Preferences();
  // Why the last call of Preferences gave an empty reference, in a few words that name the
  // folder; empty when it gave a folder.
  static std::string PreferencesProblem();
};

}  // namespace mawarin
