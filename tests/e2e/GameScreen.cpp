#include "tests/e2e/GameScreen.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/pictures/Graphics.h"
#include "platform/pictures/PicturesSeams.h"

namespace mawarin::e2e {
namespace {

namespace disc = view_geometry::disc;
namespace history = view_geometry::history_panel;
namespace score = view_geometry::score_panel;

constexpr int kFieldLeft = view_geometry::main_window::kFieldLeft;
constexpr int kPanelRLeft = view_geometry::main_window::kRightColumnLeft;
constexpr int kGlyphs = 11;
constexpr int kTopFigure = 100;
constexpr int kDiscStep = 3;  // every third pixel each way tells the frames apart

// At other ratios than 1, the logical pixels read back stay within this mean difference per
// channel of the pictures as that screen shows them.
constexpr double kDenseTolerance = 12.0;

harness::Rgb PictureRgb(const Ref<Picture>& picture, int x, int y) {
  const Color c = picture->Graphics()->Pixel(x, y);
  return {c.Red(), c.Green(), c.Blue()};
}

int Distance(const harness::Rgb& a, const harness::Rgb& b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// A picture as a screen of another ratio than 1 shows it, read back in logical pixels: its twin
// of twice the pixels, each 2 × 2 block taken as its mean.
Ref<Picture> AsSeen(const std::string& folder, const std::string& name, double ratio) {
  if (ratio == 1.0) return Picture::Open(folder + "/" + name + ".png");
  const Ref<Picture> dense = Picture::Open(folder + "/" + name + "@2x.png");
  if (!dense) return {};
  const Ref<Picture> seen = Picture::Create(dense->Width() / 2, dense->Height() / 2, 32);
  for (int y = 0; y < seen->Height(); ++y) {
    for (int x = 0; x < seen->Width(); ++x) {
      int r = 0;
      int g = 0;
      int b = 0;
      for (int d = 0; d < 4; ++d) {
        const harness::Rgb p = PictureRgb(dense, 2 * x + d % 2, 2 * y + d / 2);
        r += p.r;
        g += p.g;
        b += p.b;
      }
      seen->Graphics()->SetForeColor(RGB((r + 2) / 4, (g + 2) / 4, (b + 2) / 4));
      seen->Graphics()->FillRect(x, y, 1, 1);
    }
  }
  return seen;
}

}  // namespace

GameScreen::GameScreen(const std::string& folder, double ratio)
    : ratio_(ratio),
      back_(AsSeen(folder, "BackPict", ratio)),
      button_(AsSeen(folder, "StartBtnPictN", ratio)),
      panel_l_(AsSeen(folder, "PanelLPict", ratio)),
      wheel_(Picture::Open(folder + "/WheelPict.png")),
      patch_r_(Picture::Open(folder + "/PanelRdPict.png")),
      digits_(Picture::Open(folder + "/Digit1Pict.png")) {
  MakeDiscFrames();
}

bool GameScreen::Ok() const {
  if (!back_ || !button_ || !panel_l_ || !wheel_ || !patch_r_ || !digits_) return false;
  // The digits as this process makes them for its screen: only at the program's ratio are they the
  // program's.
  const Ref<Picture> dense = seams::DensePixels(*digits_);
  return ratio_ == 1.0 ? !dense : dense && dense->Width() == Device(digits_->Width());
}

int GameScreen::Device(double logical) const { return static_cast<int>(std::lround(logical * ratio_)); }

void GameScreen::Show(harness::ScreenImage content) {
  content_ = std::move(content);
  if (ratio_ == 1.0 || content_.Width() < Device(kWidth) || content_.Height() < Device(kHeight)) return;
  // Each device pixel's share of the logical pixels it overlaps.
  std::vector<double> sums(static_cast<std::size_t>(kWidth * kHeight) * 4, 0.0);
  for (int dy = 0; dy < Device(kHeight); ++dy) {
    for (int dx = 0; dx < Device(kWidth); ++dx) {
      const harness::Rgb p = content_.At(dx, dy);
      for (int ly = static_cast<int>(dy / ratio_); ly <= static_cast<int>((dy + 1) / ratio_ - 1e-9); ++ly) {
        for (int lx = static_cast<int>(dx / ratio_); lx <= static_cast<int>((dx + 1) / ratio_ - 1e-9); ++lx) {
          if (lx >= kWidth || ly >= kHeight) continue;
          const double wx = std::min(dx + 1.0, (lx + 1) * ratio_) - std::max(dx + 0.0, lx * ratio_);
          const double wy = std::min(dy + 1.0, (ly + 1) * ratio_) - std::max(dy + 0.0, ly * ratio_);
          double* sum = &sums[static_cast<std::size_t>(ly * kWidth + lx) * 4];
          sum[0] += wx * wy * p.r;
          sum[1] += wx * wy * p.g;
          sum[2] += wx * wy * p.b;
          sum[3] += wx * wy;
        }
      }
    }
  }
  logical_.assign(static_cast<std::size_t>(kWidth * kHeight), harness::Rgb{});
  for (std::size_t i = 0; i < logical_.size(); ++i) {
    const double* sum = &sums[i * 4];
    if (sum[3] <= 0.0) continue;
    logical_[i] = {static_cast<int>(std::lround(sum[0] / sum[3])), static_cast<int>(std::lround(sum[1] / sum[3])),
                   static_cast<int>(std::lround(sum[2] / sum[3]))};
  }
}

std::optional<harness::Box> GameScreen::FindContent(const harness::ScreenImage& screen) const {
  if (ratio_ != 1.0 || !back_) return std::nullopt;
  const harness::Rgb first = PictureRgb(back_, 0, 0);
  for (int y = 0; y + kHeight <= screen.Height(); ++y) {
    for (int x = kFieldLeft; x + kWidth - kFieldLeft <= screen.Width(); ++x) {
      if (screen.At(x, y).Near(first, 0) && FieldCornersAt(screen, x, y)) {
        return harness::Box{screen.Area().x + x - kFieldLeft, screen.Area().y + y, kWidth, kHeight};
      }
    }
  }
  return std::nullopt;
}

bool GameScreen::FieldCornersAt(const harness::ScreenImage& screen, int left, int top) const {
  // The four 24-pixel corners of the field lie outside the ring that the mark is drawn on.
  constexpr int kCorner = 24;
  constexpr int kField = disc::kFieldSize;
  for (const int cx : {0, kField - kCorner}) {
    for (const int cy : {0, kField - kCorner}) {
      for (int y = cy; y < cy + kCorner; y += 3) {
        for (int x = cx; x < cx + kCorner; x += 3) {
          if (!screen.At(left + x, top + y).Near(PictureRgb(back_, x, y), 2)) return false;
        }
      }
    }
  }
  return true;
}

harness::Rgb GameScreen::At(int x, int y) const {
  return ratio_ == 1.0 ? content_.At(x, y) : logical_[static_cast<std::size_t>(y * kWidth + x)];
}

void GameScreen::MakeDiscFrames() {
  if (!back_ || !wheel_) return;
  // Every frame of the disc, slow row then fast row, as drawn over the field's background: the
  // disc's white is see-through.
  for (int row = 0; row < 2; ++row) {
    for (int k = 0; k < disc::kPositions; ++k) {
      std::vector<harness::Rgb> frame;
      for (int y = 0; y < disc::kDiscFrame; y += kDiscStep) {
        for (int x = 0; x < disc::kDiscFrame; x += kDiscStep) {
          harness::Rgb pixel = PictureRgb(wheel_, k * disc::kDiscFrame + x, row * disc::kDiscFrame + y);
          if (pixel.r == 255 && pixel.g == 255 && pixel.b == 255) {
            pixel = PictureRgb(back_, disc::kDiscAt + x, disc::kDiscAt + y);
          }
          frame.push_back(pixel);
        }
      }
      disc_frames_.push_back(std::move(frame));
    }
  }
}

double GameScreen::Difference(const Ref<Picture>& picture, int left, int top, int sx, int sy, int w, int h) const {
  double sum = 0.0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) sum += Distance(At(left + x, top + y), PictureRgb(picture, sx + x, sy + y));
  }
  return sum / (3.0 * w * h);
}

bool GameScreen::Shows(const Ref<Picture>& picture, int left, int top, int sx, int sy, int w, int h) const {
  if (content_.Width() < Device(kWidth) || content_.Height() < Device(kHeight)) return false;
  if (ratio_ != 1.0) return Difference(picture, left, top, sx, sy, w, h) < kDenseTolerance;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (!At(left + x, top + y).Near(PictureRgb(picture, sx + x, sy + y))) return false;
    }
  }
  return true;
}

bool GameScreen::ButtonEnabled() const {
  return Shows(button_, kButtonLeft, kButtonTop, 0, 0, kButtonWidth, kButtonHeight);
}

// A mark stands on the ring between the disc and the field's edge: the one amber thing there.
bool GameScreen::MarkShown() const {
  if (content_.Width() < Device(kWidth)) return false;
  for (int a = 0; a < 128; ++a) {
    const double angle = a * 2.0 * M_PI / 128.0;
    const int x = disc::kFieldSize / 2 + static_cast<int>(std::lround(57.0 * std::sin(angle)));
    const int y = disc::kFieldSize / 2 - static_cast<int>(std::lround(57.0 * std::cos(angle)));
    const harness::Rgb seen = At(kFieldLeft + x, y);
    if (seen.r > 150 && seen.r - seen.b > 80) return true;
  }
  return false;
}

bool GameScreen::HistoryLineFilled(int line) const {
  const int top = history::LineTop(line);
  return content_.Width() >= Device(kWidth) &&
         !Shows(panel_l_, history::kLineLeft, top, history::kLineLeft, top, history::kLineWidth, history::kLineHeight);
}

// What the program paints for a figure: the patch over the score panel, then the glyphs from the
// digit strip, centred on the panel's column, into the panel's picture; on a screen of another
// ratio than 1 its dense pixels, which the screen shows one to one.
std::vector<harness::Rgb> GameScreen::FigurePixels(int top, int value) const {
  const int w = digits_->Width();
  const int h = digits_->Height() / kGlyphs;
  const Ref<Picture> panel = Picture::Create(score::kWidth, score::kHeight, 32);
  const Ref<Graphics> g = panel->Graphics();
  g->DrawPicture(patch_r_, score::kPatchAt, score::kPatchAt);
  const std::string text = std::to_string(value);
  int x = static_cast<int>(std::floor(score::kCounterCentre - w * static_cast<int>(text.size()) / 2.0));
  for (const char digit : text) {
    g->DrawPicture(digits_, x, top, w, h, 0, (digit - '0') * h, w, h);
    x += w;
  }
  const Ref<Picture> shown = ratio_ == 1.0 ? panel : seams::DensePixels(*panel);
  std::vector<harness::Rgb> pixels;
  if (!shown) return pixels;
  const int right = Device(score::kPatchAt + patch_r_->Width());
  for (int y = Device(top); y < Device(top + h); ++y) {
    for (int dx = Device(score::kPatchAt); dx < right; ++dx) pixels.push_back(PictureRgb(shown, dx, y));
  }
  return pixels;
}

// Whether the screen shows the figure's band, its rows `shift` device rows below where the
// content's top puts them.
bool GameScreen::ShowsFigure(const std::vector<harness::Rgb>& pixels, int top, int shift) const {
  const int left = Device(kPanelRLeft) + Device(score::kPatchAt);
  const int width = Device(score::kPatchAt + patch_r_->Width()) - Device(score::kPatchAt);
  const int first_row = Device(top) + shift;
  const int rows = static_cast<int>(pixels.size()) / width;
  if (rows == 0 || first_row < 0 || first_row + rows > content_.Height()) return false;
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const int x = left + static_cast<int>(i) % width;
    const int y = first_row + static_cast<int>(i) / width;
    if (!content_.At(x, y).Near(pixels[i])) return false;
  }
  return true;
}

// The one value whose figure the screen shows. Where the ratio makes the content begin between
// two device rows (a menu bar of 23 logical pixels ends at 34.5 at ratio 1.5), the program's
// pixels lie on whole rows next to it: the figure may stand a row above or below.
std::optional<int> GameScreen::Figure(int top) const {
  if (content_.Width() < Device(kWidth) || content_.Height() < Device(kHeight)) return std::nullopt;
  std::vector<std::vector<harness::Rgb>>& figures = figures_[top];
  if (figures.empty()) {
    for (int value = 0; value <= kTopFigure; ++value) figures.push_back(FigurePixels(top, value));
  }
  const bool whole = ratio_ == std::floor(ratio_);
  const std::vector<int> shifts = whole ? std::vector<int>{0} : std::vector<int>{0, -1, 1};
  std::optional<int> read;
  for (int value = 0; value <= kTopFigure; ++value) {
    for (const int shift : shifts) {
      if (!ShowsFigure(figures[static_cast<std::size_t>(value)], top, shift)) continue;
      if (read) return std::nullopt;
      read = value;
      break;
    }
  }
  return read;
}

int GameScreen::DiscPosition() const {
  if (content_.Width() < Device(kWidth)) return -1;
  int best = -1;
  long best_difference = std::numeric_limits<long>::max();
  for (std::size_t frame = 0; frame < disc_frames_.size(); ++frame) {
    long difference = 0;
    std::size_t i = 0;
    for (int y = 0; y < disc::kDiscFrame; y += kDiscStep) {
      for (int x = 0; x < disc::kDiscFrame; x += kDiscStep) {
        difference += Distance(At(kFieldLeft + disc::kDiscAt + x, disc::kDiscAt + y), disc_frames_[frame][i++]);
      }
    }
    if (difference < best_difference) {
      best_difference = difference;
      best = static_cast<int>(frame) % disc::kPositions;
    }
  }
  return best;
}

}  // namespace mawarin::e2e
