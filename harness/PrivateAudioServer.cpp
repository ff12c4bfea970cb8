/*
 * Runs a PulseAudio server as a child process inside a temporary folder, with a null sink that the
 * tests play into, and queries it through pactl. The constructor makes the folder and a
 * client.conf. Start then launches the server with only the native-protocol and null-sink modules
 * and waits until pactl lists the sink. Each start is numbered, logs to its own server-N.log and
 * records its start time, which UnderrunTimes adds to the log's relative times. RunClient runs one
 * client tool with Environment() and returns its output, and Recorder runs parecord on the sink's
 * monitor.
 */
#include "harness/PrivateAudioServer.h"

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "harness/WaitUntil.h"

namespace mawarin::harness {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A file that is missing or cannot be read gives an empty string.
std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Any failure, in the parent folder or the temporary folder, gives nullopt, which the constructor
// reports.
std::optional<TempFolder> MakeFolder(const fs::path& parent) {
  try {
    if (!parent.empty()) fs::create_directories(parent);
    return TempFolder("mawarin-audio-server", parent);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// Microseconds of the steady clock, which the start times, and so the underrun times, are given
// in.
double NowUs() {
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

int CountOccurrences(const std::string& text, const std::string& what) {
  int count = 0;
  // Counts matches that do not overlap. Counting "\n" counts the lines, so "a\nb\n" gives 2.
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++count;
  return count;
}

}  // namespace

PrivateAudioServer::PrivateAudioServer(fs::path folder) : folder_(MakeFolder(folder)) {
  if (!folder_) {
    error_ = "cannot make a folder for the audio server";
    return;
  }
  fs::create_directories(Folder() / "home");
  // Clients never start a server of their own: a test that takes the server away means it.
  std::ofstream(Folder() / "client.conf") << "autospawn = no\n";
  Start();
}

PrivateAudioServer::~PrivateAudioServer() {
  server_.Stop();
}

bool PrivateAudioServer::Start() {
  // The count goes up first, so the first start logs to server-1.log and started_us_[n − 1]
  // belongs to start n.
  ++starts_;
  started_us_.push_back(NowUs());
  // Clears what an earlier start left in the socket folder before the new server makes its socket
  // there.
  fs::remove_all(Folder() / "pulse");
  const std::string sink = std::string("module-null-sink sink_name=") + kSinkName + " rate=" +
                           std::to_string(kSampleRate) + " format=s16le channels=2";
  // No configuration file, only the two modules needed: nothing restores stream volumes or
  // suspends the idle sink, so what the sink gets is what the client played.
  server_ = ChildProcess({.arguments = {"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
                                        "--use-pid-file=no", "--log-target=stderr", "--log-level=debug",
                                        "--log-time=1", "-L", "module-native-protocol-unix auth-anonymous=1", "-L",
                                        sink},
                          .environment = {{"XDG_RUNTIME_DIR", Folder().string()},
                                          {"HOME", (Folder() / "home").string()},
                                          {"XDG_CONFIG_HOME", (Folder() / "home" / ".config").string()},
                                          {"DBUS_SESSION_BUS_ADDRESS", "disabled:"}},
                          .unset = {"PULSE_SERVER", "PULSE_SINK", "DISPLAY"},
                          .output = Folder() / ("server-" + std::to_string(starts_) + ".log")});
  if (server_.Pid() == 0) {
    error_ = "cannot start pulseaudio (is it installed?)";
    return false;
  }
  // The server counts as up once pactl lists the sink. The wait ends early if the server exits,
  // and the check below tells the cases apart.
  const bool up = WaitUntil([&] { return !server_.Running() || SinkInputCount() >= 0; }, 20s);
  if (!up || !server_.Running()) {
    error_ = "pulseaudio did not come up; see " + (Folder() / ("server-" + std::to_string(starts_) + ".log")).string();
    return false;
  }
  // A successful start clears an earlier start's error, so Ok() holds again after a Restart.
  error_.clear();
  return true;
}

void PrivateAudioServer::Kill() {
  server_.Signal(SIGKILL);
  // Stop reaps the killed server and clears the pid before the next Start.
  server_.Stop();
}

bool PrivateAudioServer::Restart() {
  server_.Stop();
  return Start();
}

// The socket path is the same for every start, so a restarted server is reached with the same
// environment.
std::map<std::string, std::string> PrivateAudioServer::Environment() const {
  return {{"XDG_RUNTIME_DIR", Folder().string()},
          {"PULSE_SERVER", "unix:" + (Folder() / "pulse" / "native").string()},
          {"PULSE_CLIENTCONFIG", (Folder() / "client.conf").string()},
          {"PULSE_COOKIE", (Folder() / "home" / ".config" / "pulse" / "cookie").string()},
          {"PULSE_SINK", kSinkName}};
}

std::string PrivateAudioServer::RunClient(std::vector<std::string> arguments) const {
  // The call counter and the pid keep the output file names apart between calls and between
  // processes that share the folder.
  static int calls = 0;
  const fs::path out = Folder() / ("client-" + std::to_string(getpid()) + "-" + std::to_string(++calls) + ".txt");
  {
    ChildProcess client({.arguments = std::move(arguments), .environment = Environment(), .output = out});
    // A client that hangs is stopped after 10 s, and leaving the scope stops it before its file is
    // read.
    if (!client.WaitForExit(10s)) client.Stop();
  }
  std::string text = ReadText(out);
  std::error_code ignored;
  fs::remove(out, ignored);
  return text;
}

int PrivateAudioServer::SinkInputCount() const {
  const std::string sinks = RunClient({"pactl", "list", "short", "sinks"});
  // A server that does not answer gives no output, so no sink is found and the result is -1.
  if (sinks.find(kSinkName) == std::string::npos) return -1;
  const std::string inputs = RunClient({"pactl", "list", "short", "sink-inputs"});
  // The short list prints one line per stream.
  return CountOccurrences(inputs, "\n");
}

double PrivateAudioServer::StreamLatencyUs() const {
  std::istringstream in(RunClient({"pactl", "list", "sink-inputs"}));
  double buffer = -1.0;
  double sink = -1.0;
  for (std::string line; std::getline(in, line);) {
    auto value = [&](const char* label, double& into) {
      const std::size_t at = line.find(label);
      // Only the first line with each label counts, so both figures come from the first stream
      // listed. atof reads the number after the label, so "Buffer Latency: 20000 usec" gives
      // 20000.
      if (at == std::string::npos || into >= 0.0) return;
      into = std::atof(line.c_str() + at + std::char_traits<char>::length(label));
    };
    value("Buffer Latency:", buffer);
    value("Sink Latency:", sink);
  }
  // A buffer latency of 20000 and a sink latency of 5000 give 25000. A missing figure gives -1.
  return buffer < 0.0 || sink < 0.0 ? -1.0 : buffer + sink;
}

std::vector<double> PrivateAudioServer::UnderrunTimes() const {
  std::vector<double> times;
  for (int start = 1; start <= starts_; ++start) {
    std::istringstream log(ReadText(Folder() / ("server-" + std::to_string(start) + ".log")));
    // Lines begin "(   2.298|   0.734) ": seconds since the server started, and since the last line.
    for (std::string line; std::getline(log, line);) {
      // Only lines that start with "(" carry a time.
      if (line.find("Implicit underrun") == std::string::npos || line.empty() || line[0] != '(') continue;
      // atof skips the "(" and the padding. For example, "(   2.298|" in the log of a start taken
      // at 1,000,000 µs gives 1,000,000 + 2,298,000 = 3,298,000 µs.
      times.push_back(started_us_[static_cast<std::size_t>(start - 1)] + std::atof(line.c_str() + 1) * 1e6);
    }
  }
  return times;
}

bool PrivateAudioServer::UnderrunBetween(double from_us, double to_us) const {
  for (const double t : UnderrunTimes()) {
    // Both ends of the range count.
    if (t >= from_us && t <= to_us) return true;
  }
  return false;
}

PrivateAudioServer::Recorder::Recorder(const PrivateAudioServer& server, fs::path file) : file_(std::move(file)) {
  std::error_code ignored;
  // Removes an earlier recording so that Samples sees only this one.
  fs::remove(file_, ignored);
  auto recorders = [&] {
    return CountOccurrences(server.RunClient({"pactl", "list", "short", "source-outputs"}), "\n");
  };
  // parecord's stream shows up as one more source output, so the count taken now lets the wait
  // know when parecord is attached.
  const int before = recorders();
  process_ = ChildProcess({.arguments = {"parecord", "--raw", "--format=s16le", "--channels=1",
                                         "--rate=" + std::to_string(kSampleRate), "--latency-msec=20",
                                         "--device=" + std::string(kSinkName) + ".monitor", file_.string()},
                           .environment = server.Environment()});
  // Ok needs parecord to have attached and still be running.
  ok_ = process_.Pid() != 0 && WaitUntil([&] { return !process_.Running() || recorders() > before; }, 10s) &&
        process_.Running();
}

std::vector<std::int16_t> PrivateAudioServer::Recorder::Samples() const {
  const std::string bytes = ReadText(file_);
  // Each sample is two little-endian bytes, so 0x34 then 0x12 give 0x1234. An odd last byte is
  // left out.
  std::vector<std::int16_t> samples(bytes.size() / 2);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i] = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                           (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  }
  return samples;
}

void PrivateAudioServer::Recorder::Stop() { process_.Stop(); }

}  // namespace mawarin::harness
