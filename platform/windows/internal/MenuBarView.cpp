#include "platform/windows/internal/MenuBarView.h"

#include <QFocusEvent>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QString>
#include <QStyle>
#include <QStyleOptionMenuItem>
#include <vector>

#include "platform/base/HandlerBoundary.h"
#include "platform/windows/MenuCommands.h"
#include "platform/windows/internal/DevicePixels.h"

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

// What the style paints along the bottom of an empty bar at ratio 1: the bar's colour above its
// bottom row, and the line in that row.
struct BottomColours {
  QColor bar;
  QColor line;
};

BottomColours StyleBottom(const QMenuBar& bar) {
  constexpr int kSide = 4;
  const QImage probe = PaintedAtRatioOne(kSide, bar.palette().window().color(), [&bar](QPainter& painter) {
    QStyleOptionMenuItem option;
    option.palette = bar.palette();
    option.state = QStyle::State_None;
    option.menuItemType = QStyleOptionMenuItem::EmptyArea;
    option.checkType = QStyleOptionMenuItem::NotCheckable;
    option.rect = QRect(0, 0, kSide, kSide);
    option.menuRect = option.rect;
    bar.style()->drawControl(QStyle::CE_MenuBarEmptyArea, &option, &painter, &bar);
  });
  return {probe.pixelColor(1, 0), probe.pixelColor(1, kSide - 1)};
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

void MenuBarView::paintEvent(QPaintEvent* event) {
  QMenuBar::paintEvent(event);
  // The style draws its bottom line one logical pixel high at the bar's last logical row: on a
  // screen of a fractional ratio it falls between device rows, each title's piece a pixel short
  // and a light row left between it and the window's content. It is drawn again here on whole
  // device rows, the bar's last ones, except under the title of an open menu, which the style
  // draws highlighted to its bottom.
  const BottomColours colours = StyleBottom(*this);
  QPainter painter(this);
  DevicePixels device(painter);
  const QRect bar = device.Of(rect());
  const int line_top = bar.bottom() + 1 - device.LineWidth();
  const int style_line_top = device.Of(QRectF(0.0, height() - 1.5, width(), 1.5)).top();
  std::vector<QRect> spans{bar};
  const QAction* open = activeAction();
  if (open != nullptr && open->menu() != nullptr && open->menu()->isVisible()) {
    const QRect title = device.Of(actionGeometry(const_cast<QAction*>(open)));
    spans = {QRect(QPoint(bar.left(), 0), QPoint(title.left() - 1, 0)),
             QRect(QPoint(title.right() + 1, 0), QPoint(bar.right(), 0))};
  }
  for (const QRect& span : spans) {
    if (span.width() <= 0) continue;
    device.Fill(QRect(span.left(), style_line_top, span.width(), line_top - style_line_top), colours.bar);
    device.Fill(QRect(span.left(), line_top, span.width(), device.LineWidth()), colours.line);
  }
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
