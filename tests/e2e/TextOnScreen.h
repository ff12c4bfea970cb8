#pragma once

// Reads a short text off the screen by comparing its ink with the text drawn in the program's
// typeface, at whichever size fits.

#include <string>

#include "harness/ScreenImage.h"

namespace mawarin::e2e {

// How well the dark ink on a light ground in `shown` matches `text` drawn in the system typeface
// at the size that fits it best: the share of inked pixels the two have in common (0 to 1).
double InkMatch(const harness::ScreenImage& shown, const std::string& text);

}  // namespace mawarin::e2e
