#pragma once

#include <array>
#include <cstddef>

namespace mawarin {

// Where in the mixed stream a sound starts. The mixer works a buffer at a time, so a sound
// started at once would begin at the next buffer's start: anywhere up to a buffer late. Instead
// a sound is put a little into that buffer (behind some silence), so that it always begins one
// buffer's time after its play call. The buffers' times follow the audio device's clock; they
// are taken from the mixer's calls, of which the earliest recent ones set the grid (a late
// call is the machine's delay, not the device's).
class MixSchedule {
 public:
  static constexpr std::size_t kWindow = 32;  // buffers that the grid is taken from
  // The most silence put before a sound, in buffers: a server with a long buffer asks for many
  // buffers at a time, and the sounds called in between must still keep their spacing.
  static constexpr int kMostLeadBuffers = 16;

  MixSchedule(double buffer_us, int buffer_frames) : buffer_us_(buffer_us), buffer_frames_(buffer_frames) {}

  // A new stream: no grid yet.
  void Restart();
  // The mixer has just mixed its next buffer.
  void Mixed(double now_us);
  // The frames of silence to put before a sound started now, less than kMostLeadBuffers.
  // Sounds started within 5 ms of a first one (those of one game tick) are taken as started
  // with it, and begin on the same frame unless the mixer has taken that frame in between.
  int LeadFrames(double now_us);

 private:
  double buffer_us_;
  int buffer_frames_;
  long mixed_ = 0;  // buffers mixed since the stream opened
  std::array<double, kWindow> origins_{};  // each recent call's time less its buffers' duration
  double together_us_ = -1e300;  // the first call of the sounds that start together
};

}  // namespace mawarin
