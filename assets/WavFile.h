#pragma once

#include <QByteArray>
#include <QString>

#include "assets/SoundSynth.h"

namespace mawarin::assets {

// A canonical RIFF/WAVE file: 16-bit PCM, mono, 44.1 kHz, a 44-byte header and the samples
// in little-endian order.
class WavFile {
 public:
  static QByteArray Encode(const SoundSynth::Samples& samples);
};

}  // namespace mawarin::assets
