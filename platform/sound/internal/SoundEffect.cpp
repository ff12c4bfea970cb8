/*
 * Ties a voice in the shared output stream to this object's life: it is added when the object is
 * built, played by its index and removed when the object is destroyed.
 */
#include "platform/sound/internal/SoundEffect.h"

#include "platform/sound/internal/SoundOutput.h"
#include "platform/sound/internal/SoundSamples.h"

namespace mawarin {

SoundEffect::SoundEffect(const SoundSamples& samples) : voice_(SoundOutput::Instance().AddVoice(samples)) {}

SoundEffect::~SoundEffect() { SoundOutput::Instance().RemoveVoice(voice_); }

void SoundEffect::Play(std::int32_t volume) { SoundOutput::Instance().Play(voice_, volume); }

}  // namespace mawarin
