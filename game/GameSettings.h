#pragma once

#include <cstdint>

namespace mawarin {

// Where the game keeps its settings in the preferences data (1-based byte positions).
namespace game_settings {

inline constexpr const char* kFileName = "まわりんの設定";
inline constexpr const char* kCreator = "MWRN";

// Position 1: the sound player's one-byte volume code.
inline constexpr std::int32_t kSoundPosition = 1;
// Positions 2 to 4: the record, zero-padded decimal.
inline constexpr std::int32_t kRecordPosition = 2;
inline constexpr std::int32_t kRecordWidth = 3;
// Position 5: the clock's processing mode.
inline constexpr std::int32_t kModePosition = 5;
inline constexpr std::int32_t kModeWidth = 1;
inline constexpr std::int32_t kModeTimer = 1;
inline constexpr std::int32_t kModeThread = 2;

// Templates that complete missing positions: the application applies the first when it opens,
// the main window the second.
inline constexpr const char* kApplicationTemplate = "1";
inline constexpr const char* kMainWindowTemplate = "10000";

}  // namespace game_settings

}  // namespace mawarin
