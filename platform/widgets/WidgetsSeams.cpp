/*
 * These test helpers drive a TabPanel and a TextArea through the same Qt events a user would
 * cause. They reach the inner Qt widget with findChild.
 */
#include "platform/widgets/WidgetsSeams.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTabBar>

#include "platform/widgets/TabPanel.h"
#include "platform/widgets/TextArea.h"
#include "platform/windows/internal/ControlWidget.h"
#include "platform/windows/internal/KeyPress.h"

namespace mawarin::seams {

void ClickTab(TabPanel& panel, std::int32_t page) {
  QTabBar& bar = *panel.Widget()->findChild<QTabBar*>();
  // The click lands on the centre of the tab's rectangle; page 2 is Qt index 1.
  const QPointF at = bar.tabRect(page - 1).center();
  const QPointF global = bar.mapToGlobal(at);
  // A press followed by a release with no button held makes one full click for the tab bar.
  QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&bar, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&bar, &release);
}

void SendKeyToTextArea(TextArea& area, const std::string& text, char command_letter) {
  QPlainTextEdit& target = *area.Widget()->findChild<QPlainTextEdit*>();
  // The focus is set first so that the key arrives as it would while the user types in the text. A
  // key with the Command key is then ignored by the text and goes on to its window.
  target.setFocus();
  QKeyEvent event = KeyPress(text, command_letter);
  QCoreApplication::sendEvent(&target, &event);
}

}  // namespace mawarin::seams
