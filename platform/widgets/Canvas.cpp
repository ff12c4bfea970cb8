#include "platform/widgets/Canvas.h"

#include <QPaintEvent>
#include <QPainter>

#include "platform/windows/internal/ControlWidget.h"
#include "platform/pictures/internal/GraphicsSurface.h"
#include "platform/base/HandlerBoundary.h"

namespace mawarin {

// Paints the canvas: the background when asked to erase, the backdrop, then the Paint event.
class CanvasWidget : public ControlWidget {
 public:
  explicit CanvasWidget(Canvas& owner) : owner_(owner) {
    // The canvas clears its own background when it must, so Qt paints nothing beneath it.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

  void RequestRepaint(bool erase) {
    repaint_requested_ = true;
    erase_requested_ = erase_requested_ || erase;
    update();
  }
  bool RepaintRequested() const override { return repaint_requested_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    // A paint the program did not ask for (the window shown or uncovered) starts from a clean
    // background too.
    const bool erase = erase_requested_ || !repaint_requested_;
    repaint_requested_ = false;
    erase_requested_ = false;

    std::shared_ptr<Object> keep = owner_.weak_from_this().lock();
    QPainter painter(this);
    if (erase) painter.fillRect(rect(), palette().window());
    Ref<Graphics> g = GraphicsOverPainter(painter);
    if (const Ref<Picture>& backdrop = owner_.Backdrop()) g->DrawPicture(backdrop, 0, 0);
    RunHandler("Canvas.Paint", [&] { owner_.DeliverPaint(*g); });
    EndPainting(*g);
  }

 private:
  Canvas& owner_;
  bool repaint_requested_ = false;
  bool erase_requested_ = false;
};

Canvas::Canvas() { SetWidget(std::make_unique<CanvasWidget>(*this)); }

Canvas::~Canvas() = default;

CanvasWidget& Canvas::CanvasView() const { return static_cast<CanvasWidget&>(*Widget()); }

void Canvas::SetBackdrop(const Ref<Picture>& backdrop) {
  backdrop_ = backdrop;
  Refresh(true);
}

void Canvas::Refresh(bool erase) {
  CanvasView().RequestRepaint(erase);
}

}  // namespace mawarin
