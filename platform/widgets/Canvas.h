#pragma once

#include <cstdint>

#include "platform/windows/Control.h"
#include "platform/base/Event.h"
#include "platform/pictures/Graphics.h"
#include "platform/pictures/Picture.h"

namespace mawarin {

class CanvasWidget;

// A control that the program draws itself, in its Paint event, and that takes the mouse.
// Each event reaches the control through its Event_ handler, whose default raises the event to
// the holder; a subclass overrides the handler to keep the event for itself.
//
// A MouseDown answered true makes that press's MouseDrag and MouseUp come to the control even
// when the pointer has left it. Positions are in the control's own coordinates.
class Canvas : public Control {
 public:
  Canvas();
  ~Canvas() override;

  // Shown behind what Paint draws, at the control's top-left corner; empty shows nothing.
  const Ref<Picture>& Backdrop() const { return backdrop_; }
  void SetBackdrop(const Ref<Picture>& backdrop);

  // Asks for a repaint, from the event loop or the window's UpdateNow; with erase false the
  // control's background is not cleared before Paint runs.
  void Refresh(bool erase = true);

  Event<Canvas> Open;
  Event<Canvas, Graphics&> Paint;
  AnsweringEvent<bool, Canvas, std::int32_t, std::int32_t> MouseDown;
  Event<Canvas, std::int32_t, std::int32_t> MouseDrag;
  Event<Canvas, std::int32_t, std::int32_t> MouseUp;
  Event<Canvas, std::int32_t, std::int32_t> MouseMove;
  Event<Canvas> MouseEnter;
  Event<Canvas> MouseExit;

  // Platform use only.
  void DeliverPaint(Graphics& g) { Event_Paint(g); }
  bool DeliverMouseDown(std::int32_t x, std::int32_t y) override { return Event_MouseDown(x, y); }
  void DeliverMouseDrag(std::int32_t x, std::int32_t y) override { Event_MouseDrag(x, y); }
  void DeliverMouseUp(std::int32_t x, std::int32_t y) override { Event_MouseUp(x, y); }
  void DeliverMouseMove(std::int32_t x, std::int32_t y) override { Event_MouseMove(x, y); }
  void DeliverMouseEnter() override { Event_MouseEnter(); }
  void DeliverMouseExit() override { Event_MouseExit(); }

 protected:
  void Event_Open() override { Open.Raise(*this); }
  virtual void Event_Paint(Graphics& g) { Paint.Raise(*this, g); }
  virtual bool Event_MouseDown(std::int32_t x, std::int32_t y) { return MouseDown.Raise(*this, x, y); }
  virtual void Event_MouseDrag(std::int32_t x, std::int32_t y) { MouseDrag.Raise(*this, x, y); }
  virtual void Event_MouseUp(std::int32_t x, std::int32_t y) { MouseUp.Raise(*this, x, y); }
  virtual void Event_MouseMove(std::int32_t x, std::int32_t y) { MouseMove.Raise(*this, x, y); }
  virtual void Event_MouseEnter() { MouseEnter.Raise(*this); }
  virtual void Event_MouseExit() { MouseExit.Raise(*this); }

 private:
  CanvasWidget& CanvasView() const;

  Ref<Picture> backdrop_;
};

}  // namespace mawarin
