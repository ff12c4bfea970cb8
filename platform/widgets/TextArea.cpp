#include "platform/widgets/TextArea.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QString>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QVBoxLayout>

#include "platform/windows/internal/ControlWidget.h"
#include "platform/windows/internal/DevicePixels.h"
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
    // The border is drawn around the text by the control, on whole device pixels.
    setFrameShape(QFrame::NoFrame);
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

// The line that the style draws around a text area at ratio 1, in its colour.
QColor StyleFrameColour(const QPlainTextEdit& text) {
  constexpr int kSide = 4;
  const QImage probe = PaintedAtRatioOne(kSide, text.palette().base().color(), [&text](QPainter& painter) {
    QStyleOptionFrame option;
    option.initFrom(&text);
    option.rect = QRect(0, 0, kSide, kSide);
    option.frameShape = QFrame::StyledPanel;
    option.lineWidth = 1;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    text.style()->drawPrimitive(QStyle::PE_Frame, &option, &painter, &text);
  });
  return probe.pixelColor(0, kSide / 2);
}

// The border around the text and its scroll bar, one logical pixel thick on whole device pixels
// at any screen ratio: drawn over them, after them, so that nothing painted beside it can cut it.
class TextBorder : public QWidget {
 public:
  TextBorder(QWidget* parent, const QPlainTextEdit& text) : QWidget(parent), text_(text) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const QColor colour = StyleFrameColour(text_);
    QPainter painter(this);
    DevicePixels device(painter);
    const QRect outer = device.Of(rect());
    const int line = device.LineWidth();
    device.Fill(QRect(outer.left(), outer.top(), outer.width(), line), colour);
    device.Fill(QRect(outer.left(), outer.bottom() + 1 - line, outer.width(), line), colour);
    device.Fill(QRect(outer.left(), outer.top(), line, outer.height()), colour);
    device.Fill(QRect(outer.right() + 1 - line, outer.top(), line, outer.height()), colour);
  }

 private:
  const QPlainTextEdit& text_;
};

QString PlainLines(const std::string& text) {
  QString lines = QString::fromStdString(text);
  lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return lines;
}

}  // namespace

// The text inside a border of one logical pixel. Where the ratio leaves a device pixel between
// the border and the text, it shows the text's background.
class TextAreaWidget : public ControlWidget {
 public:
  TextAreaWidget() : text_(new ReadOnlyText) {
    // The text takes its own clicks, drags and wheel turns.
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(text_);
    border_ = new TextBorder(this, *text_);
    setFocusProxy(text_);
  }

  QPlainTextEdit& Text() { return *text_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    DevicePixels device(painter);
    device.Fill(device.Of(rect()), text_->palette().base().color());
  }
  void resizeEvent(QResizeEvent* event) override {
    ControlWidget::resizeEvent(event);
    border_->setGeometry(rect());
    border_->raise();
  }

 private:
  QPlainTextEdit* text_;
  TextBorder* border_;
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
