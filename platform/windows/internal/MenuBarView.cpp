#include "platform/windows/internal/MenuBarView.h"

#include <QFocusEvent>
#include <QMenu>
#include <QString>

#include "platform/base/HandlerBoundary.h"
#include "platform/windows/MenuCommands.h"

namespace mawarin {

namespace {

// Menu texts are shown as they stand: an ampersand is not a mnemonic marker here.
QString MenuText(const MenuItem& item) {
  QString text = QString::fromStdString(item.Text()).replace(QLatin1Char('&'), QStringLiteral("&&"));
  const std::string& shortcut = item.KeyboardShortcut();
  if (shortcut.rfind("Cmd+", 0) == 0) text += QStringLiteral("\tCtrl+") + QString::fromStdString(shortcut.substr(4));
  return text;
}

// A menu titled "help" is the desktop's Help menu, under the title that desktop gives it.
QString MenuTitle(const MenuItem& title) {
  if (QString::fromStdString(title.Text()).compare(QStringLiteral("help"), Qt::CaseInsensitive) == 0) {
    return QString::fromUtf8("ヘルプ");
  }
  return MenuText(title);
}

}  // namespace

MenuBarView::MenuBarView(const Ref<MenuBar>& bar, QWidget* parent, QWidget* content, std::function<void()> to_front)
    : QMenuBar(parent), content_(content), to_front_(std::move(to_front)) {
  setNativeMenuBar(false);
  for (int i = 0; i < bar->Count(); ++i) {
    const Ref<MenuItem> title = bar->Item(i);
    QMenu* menu = addMenu(MenuTitle(*title));
    AddItems(*menu, title);
  }
}

void MenuBarView::AddItems(QMenu& menu, const Ref<MenuItem>& parent) {
  QObject::connect(&menu, &QMenu::aboutToShow, [this, &menu] {
    if (to_front_) to_front_();
    RunHandler("menu enabling", [] { RunMenuEnablingPass(); });
    Sync(menu);
  });
  for (int i = 0; i < parent->Count(); ++i) {
    const Ref<MenuItem> item = parent->Item(i);
    if (item->IsSeparator()) {
      menu.addSeparator();
    } else if (item->Count() > 0) {
      QMenu* submenu = menu.addMenu(MenuText(*item));
      actions_.emplace_back(submenu->menuAction(), item);
      AddItems(*submenu, item);
    } else {
      QAction* action = menu.addAction(MenuText(*item));
      actions_.emplace_back(action, item);
      QObject::connect(action, &QAction::triggered, [item] { SelectMenuItem(item); });
    }
  }
}

void MenuBarView::focusInEvent(QFocusEvent* event) {
  QMenuBar::focusInEvent(event);
  // Qt's bar takes the keyboard when a menu is closed with Escape, and then drops the keys it
  // has no use for: the stop key and the Command-key shortcuts would be lost until a click.
  if (event->reason() == Qt::MenuBarFocusReason && content_ != nullptr) content_->setFocus(Qt::OtherFocusReason);
}

void MenuBarView::Sync(QMenu& menu) {
  for (auto& [action, item] : actions_) {
    if (!menu.actions().contains(action)) continue;
    action->setEnabled(item->Enabled());
    // Only a checked item shows a check box; the others show none, not an empty one.
    action->setCheckable(item->Checked());
    action->setChecked(item->Checked());
  }
}

}  // namespace mawarin
