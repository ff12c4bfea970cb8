#pragma once

// Inside the platform only: a window's menu bar, shown from the menu tree.

#include <QMenuBar>
#include <functional>
#include <utility>
#include <vector>

#include "platform/windows/MenuItem.h"

namespace mawarin {

// Shows the tree's menus. Before a menu opens the enabling pass runs and the menu's items take
// the state it left; a chosen item is selected as the user chose it. Shortcuts are shown beside
// the items but taken by the window, after the enabling pass (TakeMenuShortcut), never by Qt.
// A menu that opens brings its window to the front first (`to_front`). The keyboard stays with
// the window's content: a menu closed with Escape does not leave the bar holding the keys. The
// line along its bottom lies on whole device pixels at any screen ratio.
class MenuBarView : public QMenuBar {
 public:
  MenuBarView(const Ref<MenuBar>& bar, QWidget* parent, QWidget* content, std::function<void()> to_front);

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void AddItems(QMenu& menu, const Ref<MenuItem>& parent);
  void Sync(QMenu& menu);

  QWidget* content_;
  std::function<void()> to_front_;
  std::vector<std::pair<QAction*, Ref<MenuItem>>> actions_;
};

}  // namespace mawarin
