/*
 * Serialises samples as a little-endian RIFF/WAVE file by appending the header fields in order and
 * then each sample's two bytes.
 */
#include "assets/WavFile.h"

#include <cstdint>

namespace mawarin::assets {

namespace {

// Low byte first, so multi-byte fields come out little-endian as RIFF requires.
void PutU16(QByteArray& out, std::uint16_t v) {
  out.append(static_cast<char>(v & 0xff));
  out.append(static_cast<char>(v >> 8));
}

void PutU32(QByteArray& out, std::uint32_t v) {
  PutU16(out, static_cast<std::uint16_t>(v & 0xffff));
  PutU16(out, static_cast<std::uint16_t>(v >> 16));
}

}  // namespace

QByteArray WavFile::Encode(const SoundSynth::Samples& samples) {
  constexpr std::uint16_t kChannels = 1;
  constexpr std::uint16_t kBits = 16;
  constexpr std::uint16_t kBlock = kChannels * kBits / 8;
  const auto data_size = static_cast<std::uint32_t>(samples.size() * kBlock);

  QByteArray out;
  out.reserve(static_cast<qsizetype>(44 + data_size));
  out.append("RIFF", 4);
  // The RIFF size counts everything after these eight bytes: 36 header bytes plus the data. 100
  // samples give 236.
  PutU32(out, 36 + data_size);
  out.append("WAVE", 4);
  out.append("fmt ", 4);
  PutU32(out, 16);
  PutU16(out, 1);  // PCM
  PutU16(out, kChannels);
  PutU32(out, SoundSynth::kSampleRate);
  PutU32(out, SoundSynth::kSampleRate * kBlock);
  PutU16(out, kBlock);
  PutU16(out, kBits);
  out.append("data", 4);
  PutU32(out, data_size);
  // Converting int16 to uint16 keeps the two's-complement bits, so -1 is written as the bytes 0xff
  // 0xff.
  for (const std::int16_t sample : samples) PutU16(out, static_cast<std::uint16_t>(sample));
  return out;
}

}  // namespace mawarin::assets
