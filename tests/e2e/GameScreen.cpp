#include "tests/e2e/GameScreen.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/pictures/Graphics.h"

namespace mawarin::e2e {
namespace {

constexpr int kFieldLeft = 80;
constexpr int kPanelRLeft = 272;
constexpr int kDiscAt = 48;
constexpr int kDiscFrame = 96;
constexpr int kPositions = 32;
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
      patch_r_(AsSeen(folder, "PanelRdPict", ratio)),
      digits_(AsSeen(folder, "Digit1Pict", ratio)),
      wheel_(Picture::Open(folder + "/WheelPict.png")),
      dense_patch_r_(Picture::Open(folder + "/PanelRdPict@2x.png")),
      dense_digits_(Picture::Open(folder + "/Digit1Pict@2x.png")) {
  MakeDiscFrames();
}

bool GameScreen::Ok() const {
  return back_ && button_ && panel_l_ && patch_r_ && digits_ && wheel_ && dense_patch_r_ && dense_digits_;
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
  constexpr int kField = 192;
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
    for (int k = 0; k < kPositions; ++k) {
      std::vector<harness::Rgb> frame;
      for (int y = 0; y < kDiscFrame; y += kDiscStep) {
        for (int x = 0; x < kDiscFrame; x += kDiscStep) {
          harness::Rgb pixel = PictureRgb(wheel_, k * kDiscFrame + x, row * kDiscFrame + y);
          if (pixel.r == 255 && pixel.g == 255 && pixel.b == 255) pixel = PictureRgb(back_, kDiscAt + x, kDiscAt + y);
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
    const int x = 96 + static_cast<int>(std::lround(57.0 * std::sin(angle)));
    const int y = 96 - static_cast<int>(std::lround(57.0 * std::cos(angle)));
    const harness::Rgb seen = At(kFieldLeft + x, y);
    if (seen.r > 150 && seen.r - seen.b > 80) return true;
  }
  return false;
}

bool GameScreen::HistoryLineFilled(int line) const {
  const int top = 3 + 12 * line;
  return content_.Width() >= Device(kWidth) && !Shows(panel_l_, 12, top, 12, top, 52, 11);
}

// How far the screen is from a figure of the score panel, in its worst glyph cell or beside it,
// as the mean difference per channel.
//
// At ratio 1: the glyph strip over the patch, pixel for pixel. At other ratios, what the
// program's paint makes of the twins: the figure's glyphs over the patch at twice the pixels,
// sampled at each device pixel's centre from the four nearest twin pixels (a smooth scaling), or
// at ratio 2 taken one to one. The content may begin between two device rows (a menu bar of 23
// logical pixels ends at 34.5 at ratio 1.5): `shift` is where the first row read lies below the
// content's true top, in device pixels.
double GameScreen::FigureDifference(int top, const std::string& text, double shift) const {
  const int w = digits_->Width();
  const int h = digits_->Height() / 11;
  const int n = static_cast<int>(text.size());
  const int x0 = static_cast<int>(std::floor(40.0 - (w * n) / 2.0));
  const int patch_right = 15 + patch_r_->Width();
  // Cells: before the figure, each glyph, after it; in logical x from the panel's left.
  std::vector<int> edges = {15};
  for (int i = 0; i <= n; ++i) edges.push_back(x0 + i * w);
  edges.push_back(patch_right);
  const auto cell_of = [&](double x) {
    for (std::size_t c = 0; c + 1 < edges.size(); ++c) {
      if (x >= edges[c] && x < edges[c + 1]) return static_cast<int>(c);
    }
    return -1;
  };
  const auto glyph_in = [&](int cell) { return cell >= 1 && cell <= n ? text[static_cast<std::size_t>(cell - 1)] - '0' : -1; };
  std::vector<double> sums(edges.size(), 0.0);
  std::vector<int> counts(edges.size(), 0);

  if (ratio_ == 1.0) {
    for (int y = top; y < top + h; ++y) {
      for (int x = 15; x < patch_right; ++x) {
        const int cell = cell_of(x);
        const int glyph = glyph_in(cell);
        const harness::Rgb expected = glyph >= 0 ? PictureRgb(digits_, x - edges[static_cast<std::size_t>(cell)], glyph * h + y - top)
                                                 : PictureRgb(patch_r_, x - 15, y - 15);
        sums[static_cast<std::size_t>(cell)] += Distance(At(kPanelRLeft + x, y), expected) / 3.0;
        ++counts[static_cast<std::size_t>(cell)];
      }
    }
  } else {
    // The twin's pixel at (u, v), in twin pixels from the panel's top-left corner.
    const auto twin = [&](int u, int v) {
      const int cell = cell_of(u / 2);
      const int glyph = glyph_in(cell);
      if (glyph >= 0) return PictureRgb(dense_digits_, u - 2 * edges[static_cast<std::size_t>(cell)], 2 * (glyph * h - top) + v);
      return PictureRgb(dense_patch_r_, u - 30, v - 30);
    };
    const int panel_left = Device(kPanelRLeft);
    for (int dy = static_cast<int>(std::ceil(top * ratio_)) + 1; dy < static_cast<int>((top + h) * ratio_) - 1; ++dy) {
      for (int dx = static_cast<int>(std::ceil(15 * ratio_)) + 1; dx < static_cast<int>(patch_right * ratio_) - 1; ++dx) {
        const double u = (dx + 0.5) * 2.0 / ratio_ - 0.5;
        const double v = (dy + shift + 0.5) * 2.0 / ratio_ - 0.5;
        const int u0 = static_cast<int>(std::floor(u));
        const int v0 = static_cast<int>(std::floor(v));
        const double fu = u - u0;
        const double fv = v - v0;
        const harness::Rgb a = twin(u0, v0);
        const harness::Rgb b = twin(u0 + 1, v0);
        const harness::Rgb c = twin(u0, v0 + 1);
        const harness::Rgb d = twin(u0 + 1, v0 + 1);
        const auto mix = [&](int pa, int pb, int pc, int pd) {
          return static_cast<int>(std::lround((pa * (1 - fu) + pb * fu) * (1 - fv) + (pc * (1 - fu) + pd * fu) * fv));
        };
        const harness::Rgb expected{mix(a.r, b.r, c.r, d.r), mix(a.g, b.g, c.g, d.g), mix(a.b, b.b, c.b, d.b)};
        const int cell = cell_of((dx + 0.5) / ratio_);
        if (cell < 0) continue;
        sums[static_cast<std::size_t>(cell)] += Distance(content_.At(panel_left + dx, dy), expected) / 3.0;
        ++counts[static_cast<std::size_t>(cell)];
      }
    }
  }
  double worst = 0.0;
  for (std::size_t c = 0; c < sums.size(); ++c) {
    if (counts[c] > 0) worst = std::max(worst, sums[c] / counts[c]);
  }
  return worst;
}

// The value whose glyphs come closest to the screen, when that is close and no other value comes
// near it.
std::optional<int> GameScreen::Figure(int top) const {
  if (content_.Width() < Device(kWidth) || content_.Height() < Device(kHeight)) return std::nullopt;
  int best = -1;
  double best_difference = std::numeric_limits<double>::max();
  double second_difference = std::numeric_limits<double>::max();
  const std::vector<double> shifts = ratio_ == 1.0 ? std::vector<double>{0.0} : std::vector<double>{0.0, 0.5, -0.5};
  for (int value = 0; value <= 100; ++value) {
    const std::string text = std::to_string(value);
    double difference = std::numeric_limits<double>::max();
    for (const double shift : shifts) difference = std::min(difference, FigureDifference(top, text, shift));
    if (difference < best_difference) {
      second_difference = best_difference;
      best_difference = difference;
      best = value;
    } else {
      second_difference = std::min(second_difference, difference);
    }
  }
  if (best_difference < 3.0 && second_difference > 2.0 * best_difference + 3.0) return best;
  return std::nullopt;
}

int GameScreen::DiscPosition() const {
  if (content_.Width() < Device(kWidth)) return -1;
  int best = -1;
  long best_difference = std::numeric_limits<long>::max();
  for (std::size_t frame = 0; frame < disc_frames_.size(); ++frame) {
    long difference = 0;
    std::size_t i = 0;
    for (int y = 0; y < kDiscFrame; y += kDiscStep) {
      for (int x = 0; x < kDiscFrame; x += kDiscStep) {
        difference += Distance(At(kFieldLeft + kDiscAt + x, kDiscAt + y), disc_frames_[frame][i++]);
      }
    }
    if (difference < best_difference) {
      best_difference = difference;
      best = static_cast<int>(frame) % kPositions;
    }
  }
  return best;
}

}  // namespace mawarin::e2e
