/*
 * Reads a WAV file whole into memory and decodes it. It walks the RIFF chunks, takes the PCM
 * format from the fmt chunk, and turns the data chunk that follows it into 16-bit stereo frames,
 * resampled linearly to the output rate. A failure to open or decode gives an empty result.
 */
#include "platform/sound/internal/SoundSamples.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace mawarin {

namespace {

std::uint32_t LittleEndian32(const std::string& b, std::size_t at) {
  return static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8U) |
         (static_cast<unsigned char>(b[at + 2]) << 16U) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24U);
}
std::uint16_t LittleEndian16(const std::string& b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8U));
}

struct Format {
  std::uint16_t channels = 0;
  std::uint32_t rate = 0;
  std::uint16_t bits = 0;
};

std::int16_t SampleAt(const std::string& b, std::size_t at, std::uint16_t bits) {
  // 8-bit WAV samples are unsigned and centred on 128, so 0 maps to -32768, 128 to 0 and 255 to
  // 32512.
  if (bits == 8) return static_cast<std::int16_t>((static_cast<unsigned char>(b[at]) - 128) * 256);
  // 16-bit samples are signed little-endian; the cast reinterprets the unsigned value, so 0xFFFF
  // becomes -1.
  return static_cast<std::int16_t>(LittleEndian16(b, at));
}

// The file's frames as left/right pairs at its own rate: mono is heard on both sides, and of
// more than two channels the first two are kept.
std::vector<std::int16_t> Stereo(const std::string& b, std::size_t from, std::size_t size, const Format& f) {
  const std::size_t sample_bytes = f.bits / 8U;
  const std::size_t frame_bytes = sample_bytes * f.channels;
  // A partial frame at the end is dropped: 16-bit stereo has 4-byte frames, so 10 bytes give 2
  // frames.
  const std::size_t count = size / frame_bytes;
  std::vector<std::int16_t> frames(count * 2);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t at = from + i * frame_bytes;
    frames[2 * i] = SampleAt(b, at, f.bits);
    frames[2 * i + 1] = f.channels > 1 ? SampleAt(b, at + sample_bytes, f.bits) : frames[2 * i];
  }
  return frames;
}

// Linear interpolation to the output rate; the game's own files are already at it.
std::vector<std::int16_t> Resampled(const std::vector<std::int16_t>& in, std::uint32_t rate) {
  // The same rate or no frames returns the input unchanged.
  if (rate == SoundSamples::kRate || in.empty()) return in;
  const std::size_t in_count = in.size() / 2;
  // The frame count scales by the ratio of the rates: 1000 frames at half the output rate give
  // 2000.
  const auto out_count = static_cast<std::size_t>(
      std::llround(static_cast<double>(in_count) * SoundSamples::kRate / static_cast<double>(rate)));
  std::vector<std::int16_t> out(out_count * 2);
  const double step = static_cast<double>(rate) / SoundSamples::kRate;
  for (std::size_t i = 0; i < out_count; ++i) {
    const double position = static_cast<double>(i) * step;
    // Both neighbours are clamped to the last frame, so reading near the end never goes past it.
    const auto left = std::min(static_cast<std::size_t>(position), in_count - 1);
    const std::size_t right = std::min(left + 1, in_count - 1);
    const double t = position - static_cast<double>(left);
    for (std::size_t c = 0; c < 2; ++c) {
      const double v = (1.0 - t) * in[2 * left + c] + t * in[2 * right + c];
      out[2 * i + c] = static_cast<std::int16_t>(std::lround(v));
    }
  }
  return out;
}

}  // namespace

std::optional<SoundSamples> SoundSamples::Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return Decode(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

std::optional<SoundSamples> SoundSamples::Decode(const std::string& b) {
  // Twelve bytes hold the "RIFF" tag, the RIFF size and the "WAVE" tag.
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return std::nullopt;
  std::optional<Format> format;
  // Chunks follow each other, each padded to an even size; the format must come before the samples.
  for (std::size_t at = 12; at + 8 <= b.size();) {
    const std::uint32_t size = LittleEndian32(b, at + 4);
    const std::size_t body = at + 8;
    if (b.compare(at, 4, "fmt ") == 0) {
      // The fields read are the format tag at 0, channels at 2, rate at 4 and bits per sample at
      // 14.
      if (size < 16 || body + 16 > b.size()) return std::nullopt;
      Format f{LittleEndian16(b, body + 2), LittleEndian32(b, body + 4), LittleEndian16(b, body + 14)};
      // A format tag of 1 is plain PCM; only 8 or 16 bits are taken.
      if (LittleEndian16(b, body) != 1 || f.channels == 0 || f.rate == 0 || (f.bits != 8 && f.bits != 16)) {
        return std::nullopt;
      }
      format = f;
    } else if (b.compare(at, 4, "data") == 0) {
      // A data chunk before any fmt chunk fails the whole file.
      if (!format) return std::nullopt;
      // A truncated file still yields the frames it holds.
      const std::size_t available = std::min<std::size_t>(size, b.size() - body);
      return SoundSamples(Resampled(Stereo(b, body, available, *format), format->rate));
    }
    // An odd size skips a pad byte: size 7 puts the next chunk at body + 8.
    at = body + size + (size & 1U);
  }
  return std::nullopt;
}

}  // namespace mawarin
