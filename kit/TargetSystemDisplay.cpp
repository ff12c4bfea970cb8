/*
 * Draws one tile of the picture that the callback returns, fetched anew at every paint.
 */
#include "kit/TargetSystemDisplay.h"

#include <utility>

namespace mawarin {

namespace {
constexpr std::int32_t kTileLeft = 0;
constexpr std::int32_t kTileTop = 32;
constexpr std::int32_t kTileWidth = 16;
constexpr std::int32_t kTileHeight = 8;
}  // namespace

TargetSystemDisplay::TargetSystemDisplay(std::function<Ref<Picture>()> picture) : picture_(std::move(picture)) {}

void TargetSystemDisplay::Event_Paint(Graphics& g) {
  // Copies the 16 x 8 source area at (0, 32), unscaled, to the canvas's top-left corner.
  g.DrawPicture(picture_(), 0, 0, kTileWidth, kTileHeight, kTileLeft, kTileTop, kTileWidth, kTileHeight);
}

std::string TargetSystemDisplay::VersionInfo() const { return "2026-12-12,1"; }

}  // namespace mawarin
