#pragma once

// What the game window's content shows on the screen, read against the program's own pictures:
// whether the start button is enabled, whether a mark stands on the ring, which history lines are
// filled, the figures of the score panel and where the disc's arrow points.

#include <optional>
#include <string>
#include <vector>

#include "platform/Picture.h"
#include "tests/harness/ScreenImage.h"

namespace mawarin::e2e {

class GameScreen {
 public:
  static constexpr int kWidth = 352;
  static constexpr int kHeight = 192;

  explicit GameScreen(const std::string& resources_folder);
  // Whether every picture loaded.
  bool Ok() const;

  // Takes the content's pixels (kWidth x kHeight) to read from.
  void Show(harness::ScreenImage content) { content_ = std::move(content); }

  bool ButtonEnabled() const;
  bool MarkShown() const;
  // Line 1 to 10 of the history panel.
  bool HistoryLineFilled(int line) const;
  // A centred figure of the score panel (0 to 100) whose glyphs begin at row `top`.
  std::optional<int> Figure(int top) const;
  // The position (0 to 31) at which the disc is drawn: the frame of the disc picture, slow or
  // fast row, that the screen matches best.
  int DiscPosition() const;

 private:
  // Whether the content at (left, top) shows the picture's rectangle (sx, sy, w, h).
  bool Shows(const Ref<Picture>& picture, int left, int top, int sx, int sy, int w, int h) const;
  void MakeDiscFrames();

  harness::ScreenImage content_;
  Ref<Picture> back_, button_, panel_l_, patch_r_, digits_, wheel_;
  std::vector<std::vector<harness::Rgb>> disc_frames_;
};

}  // namespace mawarin::e2e
