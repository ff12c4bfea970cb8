#pragma once

#include <cstdint>
#include <string>

// The bytes of RIFF WAVE files, for the tests and benchmarks that hand the sound code files of
// their own: built whole, or chunk by chunk where a test needs a file laid out its way.
namespace mawarin::harness::wav {

// Numbers as the file holds them: little-endian.
inline std::string U16(std::uint16_t v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }
inline std::string U32(std::uint32_t v) {
  return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF), static_cast<char>((v >> 16) & 0xFF),
          static_cast<char>((v >> 24) & 0xFF)};
}

// A chunk: its tag, its size and its body, padded to an even size.
inline std::string Chunk(const std::string& tag, const std::string& body) {
  return tag + U32(static_cast<std::uint32_t>(body.size())) + body + (body.size() % 2 == 1 ? std::string(1, '\0') : "");
}

// The format chunk; a format tag of 1 is plain PCM.
inline std::string Format(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits, std::uint16_t tag = 1) {
  const auto block = static_cast<std::uint16_t>(channels * bits / 8);
  return Chunk("fmt ", U16(tag) + U16(channels) + U32(rate) + U32(rate * block) + U16(block) + U16(bits));
}

// The file around its chunks.
inline std::string Wave(const std::string& chunks) {
  return "RIFF" + U32(static_cast<std::uint32_t>(4 + chunks.size())) + "WAVE" + chunks;
}

// A short mono file at 8000 Hz whose samples are not silence.
inline std::string ShortMono(std::uint16_t bits_per_sample = 16, std::uint16_t format_tag = 1,
                             std::uint32_t sample_count = 400) {
  const std::uint32_t data_size = sample_count * (bits_per_sample / 8);
  std::string samples(data_size, '\0');
  for (std::uint32_t i = 0; i < data_size; ++i) samples[i] = static_cast<char>((i * 37) & 0x3F);
  return Wave(Format(1, 8000, bits_per_sample, format_tag) + Chunk("data", samples));
}

}  // namespace mawarin::harness::wav
