#include "platform/windows/internal/WindowPlacement.h"

#include <algorithm>
#include <utility>

namespace mawarin {

namespace {

// The position along one axis that puts [position, position + size) inside [low, high), as near
// to `wanted` as it can; `low` when it does not fit at all.
std::int32_t Within(std::int32_t wanted, std::int32_t size, std::int32_t low, std::int32_t high) {
  return std::max(low, std::min(wanted, high - size));
}

// The area two rectangles share, in pixels.
std::int64_t Overlap(const ScreenRect& a, const ScreenRect& b) {
  const std::int64_t width = std::min(a.Right(), b.Right()) - std::max(a.left, b.left);
  const std::int64_t height = std::min(a.Bottom(), b.Bottom()) - std::max(a.top, b.top);
  return width > 0 && height > 0 ? width * height : 0;
}

bool Inside(const ScreenRect& r, const ScreenRect& area) {
  return r.left >= area.left && r.top >= area.top && r.Right() <= area.Right() && r.Bottom() <= area.Bottom();
}

}  // namespace

ScreenRect PlaceBeside(const ScreenRect& area, const ScreenRect& anchor, const ScreenRect& kept, std::int32_t width,
                       std::int32_t height) {
  const ScreenRect watched = kept.Empty() ? anchor : kept;
  const std::int32_t beside_top = Within(anchor.top, height, area.top, area.Bottom());
  const std::int32_t under_left = Within(anchor.left, width, area.left, area.Right());

  const ScreenRect whole_sides[] = {
      {anchor.Right(), beside_top, width, height},     // right
      {anchor.left - width, beside_top, width, height},  // left
      {under_left, anchor.Bottom(), width, height},    // below
      {under_left, anchor.top - height, width, height},  // above
  };
  for (const ScreenRect& r : whole_sides) {
    if (Inside(r, area)) return r;
  }

  // Against a side it lies as low as the screen lets it: it covers no more of the window in front
  // than level with it, and leaves its title and menu bars in sight where it can.
  const std::int32_t lowest_top = Within(area.Bottom() - height, height, area.top, area.Bottom());
  const bool right_roomier = area.Right() - anchor.Right() >= anchor.left - area.left;
  const ScreenRect at_right_edge{Within(area.Right() - width, width, area.left, area.Right()), lowest_top, width,
                                 height};
  const ScreenRect at_left_edge{area.left, lowest_top, width, height};
  const ScreenRect at_edges[] = {
      right_roomier ? at_right_edge : at_left_edge,
      right_roomier ? at_left_edge : at_right_edge,
      {under_left, lowest_top, width, height},
      {under_left, area.top, width, height},
  };
  const ScreenRect* best = &at_edges[0];
  for (const ScreenRect& r : at_edges) {
    const auto covered = std::pair{Overlap(r, watched), Overlap(r, anchor)};
    if (covered < std::pair{Overlap(*best, watched), Overlap(*best, anchor)}) best = &r;
  }
  return *best;
}

}  // namespace mawarin
