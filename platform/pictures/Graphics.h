#pragma once

#include <cstdint>
#include <memory>

#include "platform/base/Color.h"
#include "platform/base/Object.h"

namespace mawarin {

class GraphicsSurface;
class Picture;

// A drawing context: over a Picture (drawing changes its pixels) or over a control's screen
// during its Paint event (it stops working when the paint ends).
class Graphics : public Object {
 public:
  static Ref<Graphics> OfPicture(const Ref<Picture>& picture);

  // Platform use only: the surfaces are made inside the platform.
  explicit Graphics(std::unique_ptr<GraphicsSurface> surface);
  ~Graphics() override;

  // The whole picture at its own size with its top-left corner at (x, y).
  void DrawPicture(const Ref<Picture>& picture, std::int32_t x, std::int32_t y);
  // The source rectangle of the picture, stretched to the destination rectangle.
  void DrawPicture(const Ref<Picture>& picture, std::int32_t x, std::int32_t y, std::int32_t width,
                   std::int32_t height, std::int32_t source_x, std::int32_t source_y,
                   std::int32_t source_width, std::int32_t source_height);
  // Fills with ForeColor.
  void FillRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);

  Color ForeColor() const { return fore_color_; }
  void SetForeColor(Color color) { fore_color_ = color; }

  // The colour of one pixel of a picture; white outside it. A screen cannot be read.
  Color Pixel(std::int32_t x, std::int32_t y) const;

  // The old renderer draws without smoothing; the new one smooths stretched pictures and edges.
  bool UseOldRenderer() const { return use_old_renderer_; }
  void SetUseOldRenderer(bool old_renderer) { use_old_renderer_ = old_renderer; }

  // Platform use only.
  GraphicsSurface& Surface() const { return *surface_; }

 private:
  std::unique_ptr<GraphicsSurface> surface_;
  Color fore_color_;
  bool use_old_renderer_ = false;
};

}  // namespace mawarin
