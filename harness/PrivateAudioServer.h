#pragma once

// A PulseAudio server of the test's own: its own runtime folder, one null sink at 44.1 kHz
// stereo whose monitor can be recorded, started and stopped by its pid. Programs reach it with
// Environment(); nothing of the user's own audio setup is used or touched.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "harness/ChildProcess.h"
#include "harness/TempFolder.h"

namespace mawarin::harness {

class PrivateAudioServer {
 public:
  static constexpr int kSampleRate = 44100;
  static constexpr const char* kSinkName = "mawarin_test_sink";

  // The monitor of the sink recorded into a file (mono 16-bit samples at kSampleRate), from the
  // moment it is made until Stop() or its end.
  class Recorder {
   public:
    Recorder(const PrivateAudioServer& server, std::filesystem::path file);
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;
    ~Recorder() { Stop(); }

    bool Ok() const { return ok_; }
    // The samples recorded so far.
    std::vector<std::int16_t> Samples() const;
    void Stop();

   private:
    std::filesystem::path file_;
    ChildProcess process_;
    bool ok_ = false;
  };

  // Starts the server with its files in a fresh folder under `folder` (the temporary folder when
  // empty), removed with the server; its log goes there too.
  explicit PrivateAudioServer(std::filesystem::path folder = {});
  ~PrivateAudioServer();
  PrivateAudioServer(const PrivateAudioServer&) = delete;
  PrivateAudioServer& operator=(const PrivateAudioServer&) = delete;

  // Whether the server answers; Error() says why not.
  bool Ok() const { return error_.empty(); }
  const std::string& Error() const { return error_; }

  // What a program that plays through this server needs in its environment.
  std::map<std::string, std::string> Environment() const;

  // The server going away as a crash takes it (SIGKILL), and a new one on the same address.
  void Kill();
  bool Restart();

  // The streams playing into the sink now; -1 when the server does not answer.
  int SinkInputCount() const;
  // The buffered latency of the first stream playing into the sink plus the sink's own, as the
  // server reports them, in microseconds; -1 when there is no stream.
  double StreamLatencyUs() const;
  // When the server found a stream's buffer empty while it played, as its log says, in
  // microseconds of the steady clock (as Microseconds() reads it), to a few milliseconds.
  std::vector<double> UnderrunTimes() const;
  int UnderrunCount() const { return static_cast<int>(UnderrunTimes().size()); }
  // Whether one of them fell between the two times.
  bool UnderrunBetween(double from_us, double to_us) const;

  // Runs a PulseAudio client tool (pactl, parecord…) against this server; its output.
  std::string RunClient(std::vector<std::string> arguments) const;

  // The server's folder, which holds its log of each start (server-1.log, …) and goes with it;
  // empty where it could not be made.
  std::filesystem::path Folder() const { return folder_ ? folder_->Path() : std::filesystem::path(); }

 private:
  bool Start();

  std::optional<TempFolder> folder_;
  std::string error_;
  ChildProcess server_;
  int starts_ = 0;
  std::vector<double> started_us_;  // when each start began
};

}  // namespace mawarin::harness
