/*
 * Builds in memory the bytes of a mono WAVE file at a fixed 8000 Hz, with header fields derived
 * from the bit depth, format tag and sample count given, and samples from a repeating pattern of
 * byte values below 64.
 */
#pragma once

#include <cstdint>
#include <string>

namespace mawarin::test {

// The bytes of a short mono RIFF WAVE file of PCM samples at 8000 Hz.
inline std::string WavBytes(std::uint16_t bits_per_sample = 16, std::uint16_t format_tag = 1,
                            std::uint32_t sample_count = 400) {
  // Writes the lowest byte first, as RIFF headers store numbers.
  auto u32 = [](std::uint32_t v) {
    return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                       static_cast<char>((v >> 16) & 0xFF), static_cast<char>((v >> 24) & 0xFF)};
  };
  auto u16 = [](std::uint16_t v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; };
  const std::uint32_t rate = 8000;
  // Bytes per sample frame: 16 bits gives 2 and 8 bits gives 1, while depths below 8 give 0 and
  // leave the data chunk empty.
  const std::uint16_t block = static_cast<std::uint16_t>(bits_per_sample / 8);
  const std::uint32_t data_size = sample_count * block;
  std::string samples(data_size, '\0');
  for (std::uint32_t i = 0; i < data_size; ++i) samples[i] = static_cast<char>((i * 37) & 0x3F);
  // The RIFF size counts everything after its own field, which is 36 header bytes plus the data.
  // With the defaults this is 36 + 400 * 2 = 836.
  return "RIFF" + u32(36 + data_size) + "WAVE" + "fmt " + u32(16) + u16(format_tag) + u16(1) + u32(rate) +
         u32(rate * block) + u16(block) + u16(bits_per_sample) + "data" + u32(data_size) + samples;
}

}  // namespace mawarin::test
