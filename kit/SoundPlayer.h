#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/base/Object.h"
#include "platform/sound/Sound.h"

namespace mawarin {

// Plays the game's sound effects: an enable flag and nine volume steps, stored as a one-letter
// code; a 16-entry queue, highest priority first, that collects a tick's sounds and plays them
// when the tick ends; a priority mode that defers or drops the lesser ones; and a sacrifice
// sound played after a stretch of silence.
class SoundPlayer : public Object {
 public:
  static constexpr std::int32_t kQueueSize = 16;
  static constexpr std::int32_t kStepOff = 9;
  static constexpr std::int32_t kStepDisabled = 99;

  SoundPlayer();

  virtual std::string VersionInfo() const;
  virtual void Play(const Ref<Sound>& sound);
  virtual void SetEnable(bool enable);
  virtual bool RefEnable() const { return SoundEnable; }
  virtual void Beep();
  virtual void SetVolume(std::int32_t step);
  virtual std::int32_t RefVolume() const { return SoundVolumeIndex; }
  virtual std::string SaveData() const;
  virtual void RestoreData(const std::string& code);
  virtual void PushQueue(const Ref<Sound>& sound, std::int32_t priority);
  virtual void PlayQueue();
  virtual void SetSacrifice(const Ref<Sound>& sound, std::int32_t interval);
  virtual void SetPriorityMode(bool priority_mode) { PriorityMode = priority_mode; }

  // Tenths of a second of silence before the sacrifice sound.
  std::int32_t SacrificeInterval = 0;

 protected:
  bool SoundEnable = true;
  std::int32_t SoundVolume = 100;
  std::int32_t SoundVolumeIndex = 0;
  std::array<Ref<Sound>, kQueueSize> SoundQueue;
  std::int32_t SoundQueueBound = -1;
  Ref<Sound> SacrificeSound;
  double LastPlayTime = 0.0;
  std::array<std::int32_t, kQueueSize> PriorityQueue{};
  bool PriorityMode = false;

 private:
  void PlayAndClear(std::int32_t index);
  void Clear(std::int32_t index);
  void PlayRestNormally();
  void PlayRestByPriority();
  void PlaySacrificeAfterSilence();
};

}  // namespace mawarin
