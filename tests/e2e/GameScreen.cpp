#include "tests/e2e/GameScreen.h"

#include <cmath>
#include <limits>

#include "platform/Graphics.h"

namespace mawarin::e2e {
namespace {

constexpr int kFieldLeft = 80;
constexpr int kPanelRLeft = 272;
constexpr int kButtonLeft = 272;
constexpr int kButtonTop = 152;
constexpr int kDiscAt = 48;
constexpr int kDiscFrame = 96;
constexpr int kPositions = 32;
constexpr int kDiscStep = 3;  // every third pixel each way tells the frames apart

harness::Rgb PictureRgb(const Ref<Picture>& picture, int x, int y) {
  const Color c = picture->Graphics()->Pixel(x, y);
  return {c.Red(), c.Green(), c.Blue()};
}

}  // namespace

GameScreen::GameScreen(const std::string& folder)
    : back_(Picture::Open(folder + "/BackPict.png")),
      button_(Picture::Open(folder + "/StartBtnPictN.png")),
      panel_l_(Picture::Open(folder + "/PanelLPict.png")),
      patch_r_(Picture::Open(folder + "/PanelRdPict.png")),
      digits_(Picture::Open(folder + "/Digit1Pict.png")),
      wheel_(Picture::Open(folder + "/WheelPict.png")) {
  MakeDiscFrames();
}

bool GameScreen::Ok() const { return back_ && button_ && panel_l_ && patch_r_ && digits_ && wheel_; }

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

bool GameScreen::Shows(const Ref<Picture>& picture, int left, int top, int sx, int sy, int w, int h) const {
  if (content_.Width() < kWidth || content_.Height() < kHeight) return false;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (!content_.At(left + x, top + y).Near(PictureRgb(picture, sx + x, sy + y))) return false;
    }
  }
  return true;
}

bool GameScreen::ButtonEnabled() const { return Shows(button_, kButtonLeft, kButtonTop, 0, 0, 80, 40); }

// A mark stands on the ring between the disc and the field's edge when the ring differs from
// the field's background.
bool GameScreen::MarkShown() const {
  if (content_.Width() < kWidth) return false;
  for (int a = 0; a < 128; ++a) {
    const double angle = a * 2.0 * M_PI / 128.0;
    const int x = 96 + static_cast<int>(std::lround(57.0 * std::sin(angle)));
    const int y = 96 - static_cast<int>(std::lround(57.0 * std::cos(angle)));
    if (!content_.At(kFieldLeft + x, y).Near(PictureRgb(back_, x, y), 8)) return true;
  }
  return false;
}

bool GameScreen::HistoryLineFilled(int line) const {
  const int top = 3 + 12 * line;
  return content_.Width() >= kWidth && !Shows(panel_l_, 12, top, 12, top, 52, 11);
}

std::optional<int> GameScreen::Figure(int top) const {
  const int w = digits_->Width();
  const int h = digits_->Height() / 11;
  for (int value = 0; value <= 100; ++value) {
    const std::string text = std::to_string(value);
    const int n = static_cast<int>(text.size());
    const int x0 = static_cast<int>(std::floor(40.0 - (w * n) / 2.0));
    bool match = true;
    for (int i = 0; i < n && match; ++i) {
      const int glyph = text[static_cast<std::size_t>(i)] - '0';
      match = Shows(digits_, kPanelRLeft + x0 + i * w, top, 0, glyph * h, w, h);
    }
    // Beside the figure the patch shows.
    if (match && x0 > 15) match = Shows(patch_r_, kPanelRLeft + 15, top, 0, top - 15, x0 - 15, h);
    if (match) return value;
  }
  return std::nullopt;
}

int GameScreen::DiscPosition() const {
  if (content_.Width() < kWidth) return -1;
  int best = -1;
  long best_difference = std::numeric_limits<long>::max();
  for (std::size_t frame = 0; frame < disc_frames_.size(); ++frame) {
    long difference = 0;
    std::size_t i = 0;
    for (int y = 0; y < kDiscFrame; y += kDiscStep) {
      for (int x = 0; x < kDiscFrame; x += kDiscStep) {
        const harness::Rgb& expected = disc_frames_[frame][i++];
        const harness::Rgb seen = content_.At(kFieldLeft + kDiscAt + x, kDiscAt + y);
        difference += std::abs(seen.r - expected.r) + std::abs(seen.g - expected.g) + std::abs(seen.b - expected.b);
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
