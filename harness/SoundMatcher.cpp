#include "harness/SoundMatcher.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace mawarin::harness {
namespace {

constexpr double kOnsetLevel = 200.0;                               // of 32767: a sound begins
constexpr std::size_t kLookBack = SoundMatcher::kSampleRate / 50;   // its start lies at most 20 ms before
constexpr std::size_t kFitWindow = SoundMatcher::kSampleRate / 50;  // 20 ms tell which sound it is
// Shorter windows for a sound that another one follows within those 20 ms (two sounds of one
// tick that the machine held apart): its start alone is then told by a shorter piece.
constexpr std::array<std::size_t, 5> kWindows = {kFitWindow, kFitWindow / 2, kFitWindow / 4, kFitWindow / 8,
                                                 kFitWindow / 16};
constexpr std::size_t kStartSpread = SoundMatcher::kSampleRate / 250;  // 4 ms: how soon a sound is loud
constexpr std::size_t kSegment = SoundMatcher::kSampleRate / 200;   // 5 ms pieces are checked
constexpr double kAcceptedError = 0.02;                             // of the window's energy
constexpr double kSegmentError = 0.05;                              // of a piece's expected energy
constexpr double kNoisePerSample = 64.0;  // volume scaling and mixing round: 8 steps rms

std::uint32_t U32(const std::string& b, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8U) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
  return v;
}
std::uint16_t U16(const std::string& b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8));
}

double Energy(const std::vector<double>& r, std::size_t from, std::size_t count) {
  double sum = 0.0;
  for (std::size_t i = from; i < from + count; ++i) sum += r[i] * r[i];
  return sum;
}

}  // namespace

// One sound, or two that start together, with their gains.
struct SoundMatcher::Fit {
  std::size_t start = 0;
  std::size_t count = 0;
  std::size_t which[2] = {0, 0};
  double gain[2] = {0.0, 0.0};
  double error = 1.0;  // share of the window's energy left unexplained
};

SoundMatcher::Samples SoundMatcher::ReadWav(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string b{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (b.size() < 44 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0 || U16(b, 20) != 1 ||
      U16(b, 22) != 1 || U32(b, 24) != kSampleRate || U16(b, 34) != 16 || b.compare(36, 4, "data") != 0) {
    return {};
  }
  const std::size_t count = std::min<std::size_t>(U32(b, 40), b.size() - 44) / 2;
  Samples samples(count);
  for (std::size_t i = 0; i < count; ++i) samples[i] = static_cast<std::int16_t>(U16(b, 44 + 2 * i));
  return samples;
}

SoundMatcher::SoundMatcher(std::vector<Template> templates) {
  for (Template& t : templates) {
    if (!IsSilent(t.samples, 0, t.samples.size())) templates_.push_back(std::move(t));
  }
  // The sounds' correlations with each other over the first window of each length.
  const std::size_t n = templates_.size();
  for (const std::size_t window : kWindows) {
    std::vector<double>& cross = cross_.emplace_back(n * n, 0.0);
    for (std::size_t a = 0; a < n; ++a) {
      for (std::size_t b = a; b < n; ++b) {
        const Samples& sa = templates_[a].samples;
        const Samples& sb = templates_[b].samples;
        const std::size_t both = std::min({window, sa.size(), sb.size()});
        double sum = 0.0;
        for (std::size_t i = 0; i < both; ++i) sum += static_cast<double>(sa[i]) * sb[i];
        cross[a * n + b] = cross[b * n + a] = sum;
      }
    }
  }
}

bool SoundMatcher::IsSilent(const Samples& recording, std::size_t from, std::size_t count) {
  if (from + count > recording.size()) return false;
  return std::all_of(recording.begin() + static_cast<std::ptrdiff_t>(from),
                     recording.begin() + static_cast<std::ptrdiff_t>(from + count),
                     [](std::int16_t s) { return std::abs(s) < kOnsetLevel; });
}

SoundMatcher::Fit SoundMatcher::BestFit(const std::vector<double>& r, std::size_t onset,
                                       std::size_t length) const {
  Fit best;
  const std::size_t window = kWindows[length];
  // The window must reach past the onset: a short one starts at most a few ms before it.
  const std::size_t back = length == 0 ? kLookBack : std::min(kLookBack, kStartSpread);
  const std::size_t first = onset > back ? onset - back : 0;
  const std::size_t n = templates_.size();
  const std::vector<double>& ss = cross_[length];
  std::vector<double> rs(n, 0.0);
  for (std::size_t start = first; start <= onset; ++start) {
    // A sound that starts too near the end of the recording cannot be told.
    if (r.size() - start < window) break;
    const double rr = Energy(r, start, window);
    if (rr <= 0.0) continue;
    for (std::size_t a = 0; a < n; ++a) {
      const Samples& sa = templates_[a].samples;
      const std::size_t len = std::min(window, sa.size());
      rs[a] = 0.0;
      for (std::size_t i = 0; i < len; ++i) rs[a] += r[start + i] * sa[i];
    }
    for (std::size_t a = 0; a < n; ++a) {
      if (ss[a * n + a] <= 0.0) continue;
      const double g = rs[a] / ss[a * n + a];
      const double error = (rr - g * rs[a]) / rr;
      if (g > 0.0 && error < best.error) best = Fit{start, 1, {a, a}, {g, 0.0}, error};
    }
    // Two sounds started in the same moment (played in the same tick).
    for (std::size_t a = 0; a < n && length == 0; ++a) {
      for (std::size_t b = a + 1; b < n; ++b) {
        const double det = ss[a * n + a] * ss[b * n + b] - ss[a * n + b] * ss[a * n + b];
        if (det <= 0.0) continue;
        const double ga = (rs[a] * ss[b * n + b] - rs[b] * ss[a * n + b]) / det;
        const double gb = (rs[b] * ss[a * n + a] - rs[a] * ss[a * n + b]) / det;
        const double error = (rr - ga * rs[a] - gb * rs[b]) / rr;
        // A pair must explain clearly more than either of its sounds alone.
        if (ga > 0.0 && gb > 0.0 && error < best.error * 0.5) best = Fit{start, 2, {a, b}, {ga, gb}, error};
      }
    }
  }
  return best;
}

void SoundMatcher::Measure(const std::vector<double>& residual, const Fit& fit, std::size_t member,
                           Found& found) const {
  const Samples& own = templates_[fit.which[member]].samples;
  const double gain = fit.gain[member];
  found.name = templates_[fit.which[member]].name;
  found.start = fit.start;
  found.gain = gain;
  found.length_ms = static_cast<double>(own.size()) * 1000.0 / kSampleRate;
  found.heard_ms = 0.0;
  // What is left once every sound found has been taken away must be no more than rounding
  // wherever this sound is loud enough to tell.
  for (std::size_t from = 0; from < own.size(); from += kSegment) {
    const std::size_t count = std::min(kSegment, own.size() - from);
    double expected = 0.0;
    double error = 0.0;
    for (std::size_t i = from; i < from + count; ++i) {
      const double mine = gain * own[i];
      expected += mine * mine;
      const std::size_t at = found.start + i;
      const double left = at < residual.size() ? residual[at] : mine;
      error += left * left;
    }
    const double noise = kNoisePerSample * static_cast<double>(count);
    if (expected > noise && error > kSegmentError * expected + noise) return;
    found.heard_ms = static_cast<double>(from + count) * 1000.0 / kSampleRate;
  }
}

std::vector<SoundMatcher::Found> SoundMatcher::Find(const Samples& recording) const {
  std::vector<double> residual(recording.begin(), recording.end());
  // The sum of the sounds found so far: the mixer clips it at full scale, and so does this.
  std::vector<double> model(recording.size(), 0.0);
  std::vector<Fit> fits;
  std::vector<Found> found;
  std::size_t at = 0;
  while (at < residual.size()) {
    if (std::abs(residual[at]) < kOnsetLevel) {
      ++at;
      continue;
    }
    if (residual.size() - at < kFitWindow) break;  // a start the recording's end cuts short
    Fit fit = BestFit(residual, at, 0);
    for (std::size_t length = 1; fit.error > kAcceptedError && length < kWindows.size(); ++length) {
      fit = BestFit(residual, at, length);
    }
    if (fit.count == 0 || fit.error > kAcceptedError) {
      found.push_back(Found{"?", at, 0.0, 0.0, 0.0});
      at += kFitWindow;  // look for the next sound past this piece
      continue;
    }
    // Take the sound away whole, so that sounds that start under it can be found.
    for (std::size_t k = 0; k < fit.count; ++k) {
      const Samples& s = templates_[fit.which[k]].samples;
      for (std::size_t i = 0; i < s.size() && fit.start + i < residual.size(); ++i) {
        const std::size_t n = fit.start + i;
        model[n] += fit.gain[k] * s[i];
        residual[n] = recording[n] - std::clamp(model[n], -32768.0, 32767.0);
      }
    }
    fits.push_back(fit);
    if (std::abs(residual[at]) >= kOnsetLevel) at += kFitWindow;  // it did not explain this sample
  }
  for (const Fit& fit : fits) {
    for (std::size_t k = 0; k < fit.count; ++k) {
      Found one;
      Measure(residual, fit, k, one);
      found.push_back(one);
    }
  }
  std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.start < b.start; });
  return found;
}

}  // namespace mawarin::harness
