#pragma once

// Inside the platform only: the key presses that the test seams deliver.

#include <QKeyEvent>
#include <QString>
#include <string>

namespace mawarin {

// A key with its text (a key without text when empty), or, when command_letter is 'A'..'Z',
// that letter with the Command key (Ctrl here).
inline QKeyEvent KeyPress(const std::string& text, char command_letter) {
  const bool command = command_letter != 0;
  int key = Qt::Key_F1;  // a key without text
  if (command) {
    key = Qt::Key_A + (command_letter - 'A');
  } else if (!text.empty()) {
    key = QChar(text[0]).toUpper().unicode();
  }
  return QKeyEvent(QEvent::KeyPress, key, command ? Qt::ControlModifier : Qt::NoModifier,
                   command ? QString() : QString::fromStdString(text));
}

}  // namespace mawarin
