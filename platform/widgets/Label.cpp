/*
 * Label keeps its text, font, size and colour in its own fields, and its widget reads them back
 * from the owner each time it paints. So a change of text or colour needs only a repaint. A change
 * of font or size goes through Restyle, which sets the Qt font and then asks for a repaint.
 */
#include "platform/widgets/Label.h"

#include <QPainter>
#include <QString>

#include "platform/windows/internal/ControlWidget.h"
#include "platform/windows/internal/TextFont.h"

namespace mawarin {

class LabelWidget : public ControlWidget {
 public:
  // The auto-filled background is the palette's window colour, drawn before paintEvent, so the
  // text sits on the window's background.
  explicit LabelWidget(const Label& owner) : owner_(owner) { setAutoFillBackground(true); }

  void Restyle() {
    setFont(TextFont(owner_.TextFont(), owner_.TextSize()));
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const Color c = owner_.TextColor();
    painter.setPen(QColor(c.Red(), c.Green(), c.Blue()));
    // Drawn as plain text: no markup, no mnemonics, one line.
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     QString::fromStdString(owner_.Text()));
  }

 private:
  const Label& owner_;
};

// The font is set from the defaults ("System", size 0) before the widget is handed over, so the
// first paint already uses it.
Label::Label() {
  auto widget = std::make_unique<LabelWidget>(*this);
  widget->Restyle();
  SetWidget(std::move(widget));
}

Label::~Label() = default;

LabelWidget& Label::View() const { return static_cast<LabelWidget&>(*Widget()); }

void Label::SetText(const std::string& text) {
  text_ = text;
  View().update();
}

void Label::SetTextFont(const std::string& name) {
  text_font_ = name;
  View().Restyle();
}

void Label::SetTextSize(std::int32_t size) {
  text_size_ = size;
  View().Restyle();
}

void Label::SetTextColor(Color color) {
  text_color_ = color;
  View().update();
}

}  // namespace mawarin
