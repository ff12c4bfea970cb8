#pragma once

// What the game window's content shows on the screen, read against the program's own pictures:
// whether the start button is enabled, whether a mark stands on the ring, which history lines are
// filled, the figures of the score panel and where the disc's arrow points.
//
// On a screen of another ratio than 1 (1.5, 2) the program draws the pictures' twins of twice the
// pixels, at the ratio: the content is read through it, each logical pixel the mean of the device
// pixels it covers, against the twins as the screen shows them. The score panel's figures are
// read pixel for pixel, against the device pixels that the platform paints for each figure, so
// the process that reads them runs at the program's ratio.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/ViewGeometry.h"
#include "harness/ScreenImage.h"
#include "platform/pictures/Picture.h"

namespace mawarin::e2e {

class GameScreen {
 public:
  static constexpr int kWidth = view_geometry::main_window::kWidth;
  static constexpr int kHeight = view_geometry::main_window::kHeight;
  // The start button's place and size in the content.
  static constexpr int kButtonLeft = view_geometry::main_window::kRightColumnLeft;
  static constexpr int kButtonTop = view_geometry::main_window::kStartButtonTop;
  static constexpr int kButtonWidth = view_geometry::start_button::kWidth;
  static constexpr int kButtonHeight = view_geometry::start_button::kHeight;

  // `ratio` is the program's screen ratio; to read the figures this process must have it too.
  explicit GameScreen(const std::string& resources_folder, double ratio = 1.0);
  // Whether every picture loaded, and this process makes them at the ratio.
  bool Ok() const;

  // Takes the content's pixels (kWidth x kHeight logical pixels, at the ratio) to read from.
  void Show(harness::ScreenImage content);
  double Ratio() const { return ratio_; }
  // A logical length in device pixels.
  int Device(double logical) const;

  bool ButtonEnabled() const;
  bool MarkShown() const;
  // Line 1 to 10 of the history panel.
  bool HistoryLineFilled(int line) const;
  // A centred figure of the score panel (0 to 100) whose glyphs begin at row `top`: the one
  // value whose pixels the screen shows, pixel for pixel.
  std::optional<int> Figure(int top) const;
  // Where the content lies on `screen` (in root coordinates), found by the corners of the disc's
  // field, which nothing else draws over; at ratio 1 only. Empty when it is not in sight.
  std::optional<harness::Box> FindContent(const harness::ScreenImage& screen) const;

  // The position (0 to 31) at which the disc is drawn: the frame of the disc picture, slow or
  // fast row, that the screen matches best.
  int DiscPosition() const;

 private:
  // Whether the content at (left, top) shows the picture's rectangle (sx, sy, w, h): pixel for
  // pixel at ratio 1, closely on average at other ratios.
  bool Shows(const Ref<Picture>& picture, int left, int top, int sx, int sy, int w, int h) const;
  double Difference(const Ref<Picture>& picture, int left, int top, int sx, int sy, int w, int h) const;
  // The device pixels of the figure's band of the panel, the patch's columns by the glyphs' rows,
  // row by row.
  std::vector<harness::Rgb> FigurePixels(int top, int value) const;
  bool ShowsFigure(const std::vector<harness::Rgb>& pixels, int top, int shift) const;
  harness::Rgb At(int x, int y) const;
  bool FieldCornersAt(const harness::ScreenImage& screen, int left, int top) const;
  void MakeDiscFrames();

  double ratio_;
  harness::ScreenImage content_;  // as the screen has it
  std::vector<harness::Rgb> logical_;  // each logical pixel, at ratios other than 1
  Ref<Picture> back_, button_, panel_l_, wheel_;
  Ref<Picture> patch_r_, digits_;  // as the program loads them, at the ratio
  std::vector<std::vector<harness::Rgb>> disc_frames_;
  mutable std::map<int, std::vector<std::vector<harness::Rgb>>> figures_;  // by top, then value
};

}  // namespace mawarin::e2e
