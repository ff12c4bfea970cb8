#include "platform/widgets/TextArea.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QString>
#include <QVBoxLayout>

#include "platform/windows/internal/ControlWidget.h"
#include "platform/windows/internal/TextFont.h"

namespace mawarin {

namespace {

// Read-only text that leaves every Command key to the menus, through its window.
class ReadOnlyText : public QPlainTextEdit {
 public:
  ReadOnlyText() {
    setReadOnly(true);
    setTabChangesFocus(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setContextMenuPolicy(Qt::NoContextMenu);
    setUndoRedoEnabled(false);
    QPalette colors = palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
      colors.setColor(group, QPalette::Base, Qt::white);
      colors.setColor(group, QPalette::Text, Qt::black);
    }
    // The selection shows only while the text is active.
    colors.setColor(QPalette::Inactive, QPalette::Highlight, Qt::white);
    colors.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::black);
    setPalette(colors);
  }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->modifiers().testFlag(Qt::ControlModifier)) {
      event->ignore();
      return;
    }
    QPlainTextEdit::keyPressEvent(event);
  }
};

QString PlainLines(const std::string& text) {
  QString lines = QString::fromStdString(text);
  lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return lines;
}

}  // namespace

class TextAreaWidget : public ControlWidget {
 public:
  TextAreaWidget() : text_(new ReadOnlyText) {
    // The text takes its own clicks, drags and wheel turns.
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(text_);
    setFocusProxy(text_);
  }

  QPlainTextEdit& Text() { return *text_; }

 private:
  QPlainTextEdit* text_;
};

TextArea::TextArea() {
  SetWidget(std::make_unique<TextAreaWidget>());
  Restyle();
}

TextArea::~TextArea() = default;

TextAreaWidget& TextArea::View() const { return static_cast<TextAreaWidget&>(*Widget()); }

std::string TextArea::Text() const {
  return View().Text().toPlainText().replace(QLatin1Char('\n'), QLatin1Char('\r')).toStdString();
}

void TextArea::SetText(const std::string& text) { View().Text().setPlainText(PlainLines(text)); }

void TextArea::SetTextFont(const std::string& name) {
  text_font_ = name;
  Restyle();
}

void TextArea::SetTextSize(std::int32_t size) {
  text_size_ = size;
  Restyle();
}

void TextArea::Restyle() { View().Text().setFont(TextFont(text_font_, text_size_)); }

}  // namespace mawarin
