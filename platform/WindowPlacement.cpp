/*
 * Picks where a window of the given size goes beside an anchor rectangle inside a screen area. The
 * four whole sides of the anchor come first, then the two edges of the area clear of the watched
 * rectangle. Failing both, the window goes beside the watched rectangle on its roomier side.
 */
#include "platform/WindowPlacement.h"

#include <algorithm>

namespace mawarin {

namespace {

// The position along one axis that puts [position, position + size) inside [low, high), as near
// to `wanted` as it can; `low` when it does not fit at all.
std::int32_t Within(std::int32_t wanted, std::int32_t size, std::int32_t low, std::int32_t high) {
  // For wanted 90, size 20 in [0, 100): min(90, 80) is 80 and max(0, 80) is 80. With size 120 the
  // min gives -20 and the max gives low, 0.
  return std::max(low, std::min(wanted, high - size));
}

bool Inside(const ScreenRect& r, const ScreenRect& area) {
  return r.left >= area.left && r.top >= area.top && r.Right() <= area.Right() && r.Bottom() <= area.Bottom();
}

}  // namespace

ScreenRect PlaceBeside(const ScreenRect& area, const ScreenRect& anchor, const ScreenRect& kept, std::int32_t width,
                       std::int32_t height) {
  // The rectangle the edge pass must not cover and the last resort sits beside: the kept one when
  // given, else the anchor.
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

  // Equal room on both sides counts as the right being roomier.
  const bool right_roomier = area.Right() - anchor.Right() >= anchor.left - area.left;
  const ScreenRect at_right_edge{area.Right() - width, beside_top, width, height};
  const ScreenRect at_left_edge{area.left, beside_top, width, height};
  const ScreenRect at_edges[] = {right_roomier ? at_right_edge : at_left_edge,
                                 right_roomier ? at_left_edge : at_right_edge};
  for (const ScreenRect& r : at_edges) {
    if (Inside(r, area) && !r.Intersects(watched)) return r;
  }

  const bool right_of_kept = area.Right() - watched.Right() >= watched.left - area.left;
  // This result is not tested against the area and may reach outside it.
  return {right_of_kept ? watched.Right() : watched.left - width, beside_top, width, height};
}

}  // namespace mawarin
