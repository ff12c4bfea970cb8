#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace mawarin {

// The files of the resources folder. The game loads them by these names, the generator writes
// them under these names, and the build reads this header to learn which files the generator
// makes (assets/ResourceNames.cmake): it takes each name, cursor number and the icon sizes from
// their declarations, so keep each declaration on one line in the form it has here.
//
// Every picture and cursor also comes at twice the pixels, its name with "@2x" before the
// extension, for high-DPI screens. A cursor is the file that CursorFile names for its number, the
// desktop icon of each size the file that DesktopIconFile names.
class ResourceNames {
 public:
  static constexpr std::string_view kSoundVolSnd = "SoundVolSnd.wav";
  static constexpr std::string_view kSilenceSnd = "SilenceSnd.wav";
  static constexpr std::string_view kStopSnd = "StopSnd.wav";
  static constexpr std::string_view kHitSnd = "HitSnd.wav";
  static constexpr std::string_view kLockSnd = "LockSnd.wav";
  static constexpr std::string_view kEndSnd = "EndSnd.wav";

  static constexpr std::string_view kIconPict = "IconPict.png";
  static constexpr std::string_view kKestraworkPict = "KestraworkPict.png";
  static constexpr std::string_view kTargetSystemPict = "TargetSystemPict.png";
  static constexpr std::string_view kBackPict = "BackPict.png";
  static constexpr std::string_view kFieldMarkPict = "FieldMarkPict.png";
  static constexpr std::string_view kWheelPict = "WheelPict.png";
  static constexpr std::string_view kStartBtnPictN = "StartBtnPictN.png";
  static constexpr std::string_view kStartBtnPictR = "StartBtnPictR.png";
  static constexpr std::string_view kStartBtnPictD = "StartBtnPictD.png";
  static constexpr std::string_view kStartBtnPictM = "StartBtnPictM.png";
  static constexpr std::string_view kPanelRPict = "PanelRPict.png";
  static constexpr std::string_view kPanelLPict = "PanelLPict.png";
  static constexpr std::string_view kDigit1Pict = "Digit1Pict.png";
  static constexpr std::string_view kDigit2Pict = "Digit2Pict.png";
  static constexpr std::string_view kPanelRdPict = "PanelRdPict.png";
  static constexpr std::string_view kPanelLdPict = "PanelLdPict.png";
  static constexpr std::string_view kStartPict = "StartPict.png";

  static constexpr std::int32_t kButtonCursor = 168;  // over the enabled start button
  static constexpr std::int32_t kWheel1Cursor = 169;  // over the field while the disc is idle or stopped
  static constexpr std::int32_t kWheel2Cursor = 170;  // over the field while a stop can be made
  static constexpr std::array kCursors = {kButtonCursor, kWheel1Cursor, kWheel2Cursor};

  static constexpr std::array kDesktopIconSizes = {32, 64, 128, 256};

  static std::string CursorFile(std::int32_t number) { return "Cursor" + std::to_string(number) + ".png"; }
  static std::string DesktopIconFile(std::int32_t size) { return "AppIcon" + std::to_string(size) + ".png"; }
};

}  // namespace mawarin
