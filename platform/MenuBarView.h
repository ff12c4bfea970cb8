#pragma once

// Inside the platform only: a window's menu bar, shown from the menu tree.

#include <QMenuBar>
#include <utility>
#include <vector>

#include "platform/MenuItem.h"

namespace mawarin {

// Shows the tree's menus. Before a menu opens the enabling pass runs and the menu's items take
// the state it left; a chosen item is selected as the user chose it. Shortcuts are shown beside
// the items but taken by the window, after the enabling pass (TakeMenuShortcut), never by Qt.
class MenuBarView : public QMenuBar {
 public:
  MenuBarView(const Ref<MenuBar>& bar, QWidget* parent);

 private:
  void AddItems(QMenu& menu, const Ref<MenuItem>& parent);
  void Sync(QMenu& menu);

  std::vector<std::pair<QAction*, Ref<MenuItem>>> actions_;
};

}  // namespace mawarin
