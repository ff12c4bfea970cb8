#include "kit/TargetSystemDisplay.h"

#include "game/Resources.h"

namespace mawarin {

namespace {
constexpr std::int32_t kTileLeft = 0;
constexpr std::int32_t kTileTop = 32;
constexpr std::int32_t kTileWidth = 16;
constexpr std::int32_t kTileHeight = 8;
}  // namespace

void TargetSystemDisplay::Event_Paint(Graphics& g) {
  g.DrawPicture(TargetSystemPict(), 0, 0, kTileWidth, kTileHeight, kTileLeft, kTileTop, kTileWidth, kTileHeight);
}

std::string TargetSystemDisplay::VersionInfo() const { return "2026-12-12,1"; }

}  // namespace mawarin
