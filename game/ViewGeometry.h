#pragma once

#include <cstdint>

// Where the main window's views stand and where they draw their pictures, in logical pixels from
// the top left of the window or of each view. The views draw by these figures and the resource
// generator draws the pictures to fit them, so both take them from here.
namespace mawarin::view_geometry {

// The main window: the history panel on the left, the disc field in the middle, the score panel
// above the start button on the right.
namespace main_window {
inline constexpr std::int32_t kWidth = 352;
inline constexpr std::int32_t kHeight = 192;
inline constexpr std::int32_t kFieldLeft = 80;
inline constexpr std::int32_t kRightColumnLeft = 272;
inline constexpr std::int32_t kStartButtonTop = 152;
}  // namespace main_window

// The disc field: a square with the disc's axis at its centre. The mark ring and the disc are
// strips of square frames, one per position, drawn at these origins so that they share that
// centre.
namespace disc {
inline constexpr std::int32_t kPositions = 32;
inline constexpr std::int32_t kFieldSize = 192;
inline constexpr std::int32_t kMarkFrame = 128;
inline constexpr std::int32_t kMarkAt = 32;
inline constexpr std::int32_t kDiscFrame = 96;
inline constexpr std::int32_t kDiscAt = 48;
}  // namespace disc

// The score panel: the score and the record counters, centred on kCounterCentre with their tops
// at kScoreTop and kRecordTop, and the patch that clears them, drawn at (kPatchAt, kPatchAt).
namespace score_panel {
inline constexpr std::int32_t kWidth = 80;
inline constexpr std::int32_t kHeight = 152;
inline constexpr std::int32_t kCounterCentre = 40;
inline constexpr std::int32_t kScoreTop = 30;
inline constexpr std::int32_t kRecordTop = 70;
inline constexpr std::int32_t kPatchAt = 15;
}  // namespace score_panel

// The history panel: ten lines, each composed in a picture of its own and copied to
// (kLineLeft, LineTop(n)); a line's figures end at the three column rights; the marker of the
// line under way goes to (kMarkerLeft, LineTop(n)).
namespace history_panel {
inline constexpr std::int32_t kWidth = 80;
inline constexpr std::int32_t kHeight = 192;
inline constexpr std::int32_t kLines = 10;
inline constexpr std::int32_t kLineWidth = 52;
inline constexpr std::int32_t kLineHeight = 11;
inline constexpr std::int32_t kLineLeft = 12;
inline constexpr std::int32_t kMarkerLeft = 14;
inline constexpr std::int32_t kTurnsRight = 15;
inline constexpr std::int32_t kErrorRight = 32;
inline constexpr std::int32_t kPointsRight = 52;

// Top of line n, 1 to kLines.
constexpr std::int32_t LineTop(std::int32_t n) { return 3 + 12 * n; }
}  // namespace history_panel

namespace start_button {
inline constexpr std::int32_t kWidth = 80;
inline constexpr std::int32_t kHeight = 40;
}  // namespace start_button

}  // namespace mawarin::view_geometry
