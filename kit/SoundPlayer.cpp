/*
 * Plays sounds at the volume of the chosen step and runs a per-tick queue: SoundQueue and
 * PriorityQueue side by side, with SoundQueueBound the index of the last entry, or -1 when empty.
 * PushQueue keeps the queue sorted highest priority first. PlayQueue empties it, or in priority
 * mode keeps the middle priorities for the next tick, and on an empty tick may play the sacrifice
 * sound instead.
 */
#include "kit/SoundPlayer.h"

#include <utility>

#include "kit/Int32.h"
#include "platform/clock/Microseconds.h"
#include "platform/clock/Thread.h"

namespace mawarin {

namespace {
constexpr std::array<std::int32_t, 9> kStepVolumes = {100, 70, 50, 35, 25, 17, 12, 8, 6};
constexpr std::int32_t kPlayedInPriorityMode = 7;  // and above
constexpr std::int32_t kDroppedInPriorityMode = 3;  // and below
constexpr std::int32_t kMicrosecondsPerInterval = 100000;

bool IsAudibleStep(std::int32_t step) { return step >= 0 && step <= 8; }
}  // namespace

SoundPlayer::SoundPlayer() = default;

std::string SoundPlayer::VersionInfo() const { return "2026-12-12,1"; }

// A disabled player plays nothing and leaves LastPlayTime alone; each sound gets the current
// volume just before it plays.
void SoundPlayer::Play(const Ref<Sound>& sound) {
  if (!SoundEnable) return;
  sound->SetVolume(SoundVolume);
  sound->Play();
  LastPlayTime = Microseconds();
}

// Disabling records step kStepDisabled rather than kStepOff, but SaveData writes "0" for both.
void SoundPlayer::SetEnable(bool enable) {
  SoundEnable = enable;
  SoundVolume = enable ? 100 : 0;
  SoundVolumeIndex = enable ? 0 : kStepDisabled;
}

void SoundPlayer::Beep() {
  if (SoundEnable) SystemBeep();
}

// Steps 0 to 8 take 100 down to 6 from kStepVolumes, e.g. step 3 gives 35; any other step,
// negative ones included, turns sound off.
void SoundPlayer::SetVolume(std::int32_t step) {
  if (IsAudibleStep(step)) {
    SoundEnable = true;
    SoundVolume = kStepVolumes[static_cast<std::size_t>(step)];
    SoundVolumeIndex = step;
  } else {
    SoundEnable = false;
    SoundVolume = 0;
    SoundVolumeIndex = kStepOff;
  }
}

std::string SoundPlayer::SaveData() const {
  if (!IsAudibleStep(SoundVolumeIndex)) return "0";
  return std::string(1, static_cast<char>('A' + SoundVolumeIndex));
}

// "0" turns sound off, "A" to "I" give steps 0 to 8 ("D" is step 3), and anything else, the empty
// string included, falls back to step 0 at full volume.
void SoundPlayer::RestoreData(const std::string& code) {
  if (code == "0") {
    SetVolume(kStepOff);
  } else if (code.size() == 1 && code[0] >= 'A' && code[0] <= 'I') {
    SetVolume(code[0] - 'A');
  } else {
    SetVolume(0);
  }
}

void SoundPlayer::SetSacrifice(const Ref<Sound>& sound, std::int32_t interval) {
  SacrificeSound = sound;
  SacrificeInterval = interval;
}

void SoundPlayer::PushQueue(const Ref<Sound>& sound, std::int32_t priority) {
  if (!sound || priority <= 0) return;
  if (SoundQueueBound >= kQueueSize - 1) return;  // full: even a higher priority is lost
  // Walk down from the last entry, moving up every entry that the new sound outranks; it goes
  // after those of equal or higher priority.
  std::int32_t place = 0;
  for (std::int32_t index = SoundQueueBound; index >= 0; --index) {
    if (PriorityQueue[index] >= priority) {
      place = index + 1;
      break;
    }
    SoundQueue[index + 1] = std::move(SoundQueue[index]);
    PriorityQueue[index + 1] = PriorityQueue[index];
    PriorityQueue[index] = 0;
    YieldToNextThread();
  }
  SoundQueue[place] = sound;
  PriorityQueue[place] = priority;
  ++SoundQueueBound;
}

void SoundPlayer::PlayQueue() {
  if (SoundQueueBound < 0) {
    PlaySacrificeAfterSilence();
    return;
  }
  // The first entry holds the highest priority and is always played, in priority mode too.
  PlayAndClear(0);
  if (SoundQueueBound == 0) {
    SoundQueueBound = -1;
    return;
  }
  if (PriorityMode) {
    PlayRestByPriority();
  } else {
    PlayRestNormally();
  }
}

void SoundPlayer::PlayRestNormally() {
  const std::int32_t last = SoundQueueBound;
  for (std::int32_t index = 1; index <= last; ++index) {
    PlayAndClear(index);
    YieldToNextThread();
  }
  SoundQueueBound = -1;
}

void SoundPlayer::PlayRestByPriority() {
  const std::int32_t last = SoundQueueBound;
  std::int32_t stayed = 0;
  // Priorities 7 and above play, 3 and below are dropped, and 4 to 6 wait for the next tick. E.g.
  // with priorities 9, 8, 5, 2, 6, PlayQueue plays the 9, this loop plays the 8 and drops the 2,
  // then the 5 and the 6 move to slots 0 and 1 and the bound becomes 1.
  for (std::int32_t index = 1; index <= last; ++index) {
    if (PriorityQueue[index] >= kPlayedInPriorityMode) {
      PlayAndClear(index);
    } else if (PriorityQueue[index] <= kDroppedInPriorityMode) {
      Clear(index);
    } else {
      ++stayed;
    }
    YieldToNextThread();
  }
  if (stayed == 0) {
    SoundQueueBound = -1;
    return;
  }
  std::int32_t to = 0;
  // Played and dropped slots are empty by now, so only waiting entries move down, keeping their
  // order; Clear empties each slot they leave.
  for (std::int32_t index = 1; index <= last; ++index) {
    if (!SoundQueue[index]) continue;
    SoundQueue[to] = std::move(SoundQueue[index]);
    PriorityQueue[to] = PriorityQueue[index];
    Clear(index);
    ++to;
    YieldToNextThread();
  }
  SoundQueueBound = stayed - 1;
}

void SoundPlayer::PlayAndClear(std::int32_t index) {
  const Ref<Sound> sound = std::move(SoundQueue[index]);
  Clear(index);
  Play(sound);
}

void SoundPlayer::Clear(std::int32_t index) {
  SoundQueue[index].Clear();
  PriorityQueue[index] = 0;
}

void SoundPlayer::PlaySacrificeAfterSilence() {
  if (!SacrificeSound) return;
  // SacrificeInterval counts tenths of a second, so 30 needs more than 3,000,000 microseconds of
  // silence; since Play resets LastPlayTime, the sound then repeats once per interval while the
  // queue stays empty.
  if (Microseconds() - LastPlayTime > Int32Mul(SacrificeInterval, kMicrosecondsPerInterval)) Play(SacrificeSound);
}

}  // namespace mawarin
