#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "game/GameSettings.h"
#include "harness/ChildProcess.h"
#include "harness/ProgramEnd.h"
#include "harness/TempFolder.h"
#include "kit/ApplPreferences.h"
#include "tests/support/ChildRun.h"
#include "tests/support/Files.h"
#include "tests/support/TempConfigHome.h"

// The store's save, run as a child process and killed, failed or cut off from the disk at each
// of its system calls in turn: afterwards the preferences file must hold exactly its old or
// exactly its new bytes, with its codes, and the store must go on working.

namespace mawarin {
namespace {

namespace fs = std::filesystem;
using test::FindProgram;
using test::Outcome;
using test::ReadBytes;
using test::RunProgram;

constexpr const char* kName = game_settings::kFileName;
constexpr const char* kType = ApplPreferences::kFileType;
constexpr const char* kCreator = game_settings::kCreator;
const std::string kShadow = std::string(kName) + "000001";
const std::string kOldData = "A0451";
const std::string kNewData = "I0992tail";

// --- Where the preferences folder lies ---

// The Preferences folder on some filesystem, emptied for each run.
class Place {
 public:
  explicit Place(fs::path config) : config_(std::move(config)) {}
  virtual ~Place() = default;

  // Why this place cannot be had on this machine; empty when it can.
  virtual std::string Unavailable() { return {}; }
  // An empty Preferences folder.
  virtual void Reset() {
    fs::remove_all(config_);
    fs::create_directories(config_);
  }
  // Makes what was written so far durable, as the state before the save.
  virtual void Settle() {
    const int fd = ::open(config_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::syncfs(fd);
    ::close(fd);
  }
  // Drops everything that did not reach the disk, as a power cut would, and mounts again.
  virtual void CutPower() {}

  const fs::path& Config() const { return config_; }

 protected:
  fs::path config_;
};

// A Preferences folder where the name of the temporary folder is taken by a plain file, so that
// the shadow goes beside the settings file.
class NoTemporaryFolderPlace : public Place {
 public:
  using Place::Place;
  void Reset() override {
    Place::Reset();
    test::WriteBytes(config_ / ".TemporaryItems", "taken");
  }
};

bool Command(const std::vector<std::string>& argv, const fs::path& scratch) {
  const Outcome o = RunProgram(argv, {}, scratch / "command.out");
  if (!o.exited || o.code != 0) ADD_FAILURE() << argv[0] << " " << argv.back() << ": " << o.output;
  return o.exited && o.code == 0;
}

// A ramfs keeps no user extended attributes, so the codes live in companion files.
class RamfsPlace : public Place {
 public:
  RamfsPlace(fs::path config, fs::path scratch) : Place(std::move(config)), scratch_(std::move(scratch)) {}
  ~RamfsPlace() override {
    if (mounted_ && ::umount2(config_.c_str(), 0) != 0) ::umount2(config_.c_str(), MNT_DETACH);
  }
  std::string Unavailable() override {
    if (::geteuid() != 0) return "mounting a ramfs needs root";
    fs::create_directories(config_);
    const Outcome o = RunProgram({FindProgram("mount"), "-t", "ramfs", "ramfs", config_.string()}, {},
                                 scratch_ / "mount.out");
    if (!o.exited || o.code != 0) return "cannot mount a ramfs here: " + o.output;
    mounted_ = true;
    return {};
  }
  void Reset() override {
    for (const auto& entry : fs::directory_iterator(config_)) fs::remove_all(entry.path());
  }

 private:
  fs::path scratch_;
  bool mounted_ = false;
};

// A loop-mounted image of a journalling filesystem, made afresh for every run, whose power can
// be cut with a shutdown that does not flush the log.
class LoopPlace : public Place {
 public:
  LoopPlace(fs::path config, fs::path scratch, std::string type)
      : Place(std::move(config)), scratch_(std::move(scratch)), type_(std::move(type)) {}
  ~LoopPlace() override { Unmount(); }

  std::string Unavailable() override {
    if (::geteuid() != 0) return "loop mounts need root";
    for (const char* tool : {"mount", "umount", "xfs_io"}) {
      if (FindProgram(tool).empty()) return std::string(tool) + " is not installed";
    }
    if (FindProgram("mkfs." + type_).empty()) return "mkfs." + type_ + " is not installed";
    fs::create_directories(config_);
    if (!Format() || !Mount()) return "cannot loop-mount an " + type_ + " image here";
    Unmount();
    return {};
  }
  void Reset() override {
    Unmount();
    ASSERT_TRUE(Format());
    ASSERT_TRUE(Mount());
  }
  void CutPower() override {
    ASSERT_TRUE(Command({FindProgram("xfs_io"), "-x", "-c", "shutdown", config_.string()}, scratch_));
    Unmount();
    ASSERT_TRUE(Mount());
  }

 private:
  fs::path Image() const { return scratch_ / (type_ + ".img"); }

  bool Format() {
    fs::remove(Image());
    { std::ofstream create(Image()); }
    fs::resize_file(Image(), 320u << 20);  // xfs wants at least 300 MB; the file stays sparse
    const std::string mkfs = FindProgram("mkfs." + type_);
    const std::vector<std::string> argv = type_ == "xfs" ? std::vector<std::string>{mkfs, "-q", "-f", Image().string()}
                                                         : std::vector<std::string>{mkfs, "-q", "-F", Image().string()};
    return RunProgram(argv, {}, scratch_ / "mkfs.out").code == 0;
  }
  bool Mount() {
    const Outcome o = RunProgram({FindProgram("mount"), "-o", "loop", Image().string(), config_.string()}, {},
                                 scratch_ / "mount.out");
    mounted_ = o.exited && o.code == 0;
    if (mounted_) ::chmod(config_.c_str(), 0700);
    return mounted_;
  }
  void Unmount() {
    if (!mounted_) return;
    RunProgram({FindProgram("umount"), config_.string()}, {}, scratch_ / "umount.out");
    mounted_ = false;
  }

  fs::path scratch_;
  std::string type_;
  bool mounted_ = false;
};

// --- The save under strace ---

// One system call of the save as strace showed it: its name, which call of that name it was,
// and the line.
struct Call {
  std::string name;
  int occurrence = 0;
  std::string line;
};

std::vector<Call> ParseTrace(const std::string& text) {
  std::vector<Call> calls;
  std::stringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t paren = line.find('(');
    if (paren == std::string::npos || paren == 0) continue;
    const std::string name = line.substr(0, paren);
    if (name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") != std::string::npos) continue;
    int occurrence = 1;
    for (const Call& c : calls) occurrence += c.name == name;
    calls.push_back({name, occurrence, line});
  }
  return calls;
}

// A failure to inject at the first call of a name whose line holds a given text.
struct Injection {
  std::string syscall;
  std::string line_part;
  std::string action;  // "error=EIO", "signal=KILL" ...
};

class TracedSave {
 public:
  TracedSave(const Place& place, fs::path scratch) : place_(place), scratch_(std::move(scratch)) {}

  static std::string Unavailable() {
    if (FindProgram("strace").empty()) return "strace is not installed";
    const harness::TempFolder scratch("mawarin-strace-probe");
    const Outcome o =
        RunProgram({FindProgram("strace"), "-qq", "-o", "/dev/null", FindProgram("true")}, {}, scratch.Path() / "out");
    if (!o.exited || o.code != 0) return "strace cannot trace here: " + o.output;
    return {};
  }

  // Runs a whole save from the current state and traces, from then on, every file that it made
  // (its shadows beside the settings file have names that only a run can tell).
  void FollowMadeFiles() {
    const Outcome o = RunProgram({FindProgram("strace"), "-qq", "-o", Trace().string(), "-e", "trace=openat",
                                  MAWARIN_PREFS_CHILD, place_.Config().string(), kNewData, "--name-seed", kNameSeed},
                                 {{"ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1"}}, scratch_ / "child.out");
    EXPECT_TRUE(o.exited && o.code == 0) << o.output;
    for (const Call& c : ParseTrace(ReadBytes(Trace()).value_or(""))) {
      const std::size_t open = c.line.find(", \"");
      const std::size_t close = c.line.find('"', open + 3);
      if (c.line.find("O_EXCL") == std::string::npos || open == std::string::npos || close == std::string::npos) {
        continue;
      }
      made_.push_back(Unescape(c.line.substr(open + 3, close - open - 3)));
    }
  }

  // The calls of an undisturbed save (with the given injections) from the current state.
  std::vector<Call> Reference(const std::vector<std::string>& injections = {}) {
    const Outcome o = Run(injections);
    EXPECT_TRUE(o.exited && o.code == 0) << o.output;
    return ParseTrace(ReadBytes(Trace()).value_or(""));
  }

  Outcome Run(const std::vector<std::string>& injections, const std::string& data = kNewData) {
    const fs::path c = place_.Config();
    const fs::path t = c / ".TemporaryItems";
    std::vector<std::string> argv = {FindProgram("strace"), "-qq", "-y", "-o", Trace().string()};
    std::vector<fs::path> traced = {c, t, c / kName, t / kShadow, c / (std::string("._") + kName),
                                    t / (std::string("._") + kShadow)};
    for (const fs::path& made : made_) {
      traced.push_back(made);
      traced.push_back(made.parent_path() / ("._" + made.filename().string()));
    }
    for (const fs::path& p : traced) argv.insert(argv.end(), {"-P", p.string()});
    for (const std::string& i : injections) argv.insert(argv.end(), {"-e", "inject=" + i});
    argv.insert(argv.end(), {MAWARIN_PREFS_CHILD, c.string(), data, "--name-seed", kNameSeed});
    // LeakSanitizer cannot work under a tracer.
    return RunProgram(argv, {{"ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1"}}, scratch_ / "child.out");
  }

  // Traces this file too from now on.
  void Follow(const fs::path& file) { made_.push_back(file); }

  // The strace argument that applies the action at the given call.
  static std::string At(const Call& call, const std::string& action) {
    return call.name + ":" + action + ":when=" + std::to_string(call.occurrence);
  }

  // The first call of that name whose line shows the text (strace writes bytes beyond ASCII in
  // octal).
  static std::optional<Call> Find(const std::vector<Call>& calls, const std::string& name, const std::string& text) {
    std::string shown;
    for (const unsigned char byte : text) {
      if (byte < 0x80) {
        shown.push_back(static_cast<char>(byte));
      } else {
        char octal[8];
        std::snprintf(octal, sizeof octal, "\\%03o", byte);
        shown += octal;
      }
    }
    for (const Call& c : calls) {
      if (c.name == name && c.line.find(shown) != std::string::npos) return c;
    }
    return std::nullopt;
  }

 private:
  // The same unguessable names in every run, so that the shadows of one run name those of all.
  static constexpr const char* kNameSeed = "20261213";

  fs::path Trace() const { return scratch_ / "trace.txt"; }

  // A path as strace shows it: bytes beyond ASCII in octal.
  static std::string Unescape(const std::string& shown) {
    std::string bytes;
    for (std::size_t i = 0; i < shown.size(); ++i) {
      if (shown[i] == '\\' && i + 3 < shown.size() && std::isdigit(static_cast<unsigned char>(shown[i + 1]))) {
        bytes.push_back(static_cast<char>(std::stoi(shown.substr(i + 1, 3), nullptr, 8)));
        i += 3;
      } else {
        bytes.push_back(shown[i]);
      }
    }
    return bytes;
  }

  const Place& place_;
  fs::path scratch_;
  std::vector<fs::path> made_;
};

// --- Checks ---

enum class Held { kNothing, kOld, kNew };

void SaveOld(const std::optional<std::string>& old) {
  if (!old) return;
  auto prefs = New<ApplPreferences>(kName, kCreator);
  prefs->Restore();
  prefs->SetData(*old);
  prefs->Save();
}

// Whatever lies in the Preferences folder beside the settings file, its companion and the
// temporary folder (and an ext4 image's lost+found), and whatever lies in the temporary folder.
std::vector<std::string> Leftovers(const fs::path& config) {
  const std::vector<std::string> expected = {kName, std::string("._") + kName, ".TemporaryItems", "lost+found"};
  std::vector<std::string> found;
  for (const std::string& name : test::Names(config)) {
    if (std::find(expected.begin(), expected.end(), name) == expected.end()) found.push_back(name);
  }
  if (fs::is_directory(config / ".TemporaryItems")) {
    for (const std::string& name : test::Names(config / ".TemporaryItems")) found.push_back(".TemporaryItems/" + name);
  }
  return found;
}

// What the file holds after a disturbed save; it must be whole, with its codes, and the store
// must read it and save again.
Held CheckWholeAndUsable(const fs::path& config, const std::optional<std::string>& old) {
  const std::optional<std::string> bytes = ReadBytes(config / kName);
  Held held = Held::kNothing;
  if (bytes == "00" + kNewData) {
    held = Held::kNew;
  } else if (old && bytes == "00" + *old) {
    held = Held::kOld;
  } else {
    EXPECT_FALSE(bytes.has_value()) << "torn file: " << *bytes;
    EXPECT_FALSE(old.has_value()) << "the old file is gone";
  }
  if (bytes) {
    EXPECT_EQ(New<FolderItem>(config / kName)->MacType(), kType);
    EXPECT_EQ(New<FolderItem>(config / kName)->MacCreator(), kCreator);
  }

  auto prefs = New<ApplPreferences>(kName, kCreator);
  prefs->Restore();
  EXPECT_EQ(prefs->GetData(), held == Held::kNew ? kNewData : held == Held::kOld ? *old : "");
  prefs->SetData("after");
  prefs->Save();
  EXPECT_EQ(ReadBytes(config / kName), "00after");
  EXPECT_EQ(New<FolderItem>(config / kName)->MacCreator(), kCreator);
  EXPECT_FALSE(fs::exists(config / (std::string(kName) + "_1"))) << "the file was not taken for another's";
  EXPECT_EQ(Leftovers(config), std::vector<std::string>{}) << "the next save removes what a disturbed one left";
  return held;
}

// --- The tests ---

class PrefsCrashTest : public testing::Test {
 protected:
  PrefsCrashTest() {
    scratch_ = home_.Home() / "scratch";
    fs::create_directories(scratch_);
  }
  ~PrefsCrashTest() override { place_.reset(); }

  // Takes the place into use, or says why the test cannot run.
  std::string Use(std::unique_ptr<Place> place) {
    place_ = std::move(place);
    if (std::string why = TracedSave::Unavailable(); !why.empty()) return why;
    return place_->Unavailable();
  }

  // Kills the save at each of its calls in turn, cutting the power after each kill when asked.
  void KillAtEveryCall(const std::optional<std::string>& old, const std::vector<Injection>& also = {},
                       bool cut_power = false) {
    DisturbEveryCall(old, "signal=KILL", also, cut_power);
  }

  // Makes each call of the save in turn fail with the error, or kills the save there.
  void DisturbEveryCall(const std::optional<std::string>& old, const std::string& action,
                        const std::vector<Injection>& also = {}, bool cut_power = false) {
    TracedSave save(*place_, scratch_);
    place_->Reset();
    SaveOld(old);
    save.FollowMadeFiles();
    place_->Reset();
    SaveOld(old);
    place_->Settle();
    std::vector<std::string> extra;
    const std::vector<Call> reference = save.Reference();
    for (const Injection& i : also) {
      const std::optional<Call> at = TracedSave::Find(reference, i.syscall, i.line_part);
      ASSERT_TRUE(at) << i.syscall << " " << i.line_part;
      extra.push_back(TracedSave::At(*at, i.action));
    }
    place_->Reset();
    SaveOld(old);
    place_->Settle();
    const std::vector<Call> calls = extra.empty() ? reference : save.Reference(extra);
    ASSERT_GE(calls.size(), 10u);
    ASSERT_TRUE(TracedSave::Find(calls, "fsync", "")) << "the save flushes";

    const bool kill = action == "signal=KILL";
    int saw_new = 0;
    for (const Call& call : calls) {
      SCOPED_TRACE(action + " at " + call.line);
      place_->Reset();
      SaveOld(old);
      place_->Settle();
      std::vector<std::string> injections;
      for (const std::string& e : extra) {
        if (e.rfind(call.name + ":", 0) != 0) injections.push_back(e);
      }
      injections.push_back(TracedSave::At(call, action));
      const Outcome o = save.Run(injections);
      if (kill) {
        ASSERT_TRUE(o.Killed()) << "the save ran past its traced calls: " << o.output;
      } else {
        ASSERT_TRUE(o.exited) << o.output;
        ASSERT_TRUE(o.code == 0 || o.code == 3) << o.output;
      }
      if (cut_power) place_->CutPower();
      const Held held = CheckWholeAndUsable(place_->Config(), old);
      saw_new += held == Held::kNew;
      if (!kill) {
        // Never a failure reported as success. New contents in place are reported as a failure
        // only when their folder could not be flushed, and then the report says so.
        if (o.code == 0) {
          EXPECT_EQ(held, Held::kNew) << o.output;
        } else {
          EXPECT_NE(o.output.find((place_->Config() / kName).string()), std::string::npos) << o.output;
          if (held == Held::kNew) {
            EXPECT_NE(o.output.find("power cut"), std::string::npos) << o.output;
          }
        }
      }
      if (HasFatalFailure()) return;
    }
    EXPECT_GT(saw_new, 0) << "some kill came after the commit";
  }

  test::TempConfigHome home_;
  fs::path scratch_;
  std::unique_ptr<Place> place_;
};

TEST_F(PrefsCrashTest, KilledAtAnyCallTheFileIsOldOrNew) {
  if (std::string why = Use(std::make_unique<Place>(home_.Config())); !why.empty()) GTEST_SKIP() << why;
  KillAtEveryCall(kOldData);
}

TEST_F(PrefsCrashTest, KilledAtAnyCallOfTheFirstSaveTheFileIsMissingOrNew) {
  if (std::string why = Use(std::make_unique<Place>(home_.Config())); !why.empty()) GTEST_SKIP() << why;
  KillAtEveryCall(std::nullopt);
}

TEST_F(PrefsCrashTest, KilledAtAnyCallWhereFilesCannotBeExchanged) {
  if (std::string why = Use(std::make_unique<Place>(home_.Config())); !why.empty()) GTEST_SKIP() << why;
  KillAtEveryCall(kOldData, {{"renameat2", "RENAME_EXCHANGE", "error=EINVAL"}});
}

TEST_F(PrefsCrashTest, KilledAtAnyCallWhereTheTemporaryFolderCannotBeHad) {
  if (std::string why = Use(std::make_unique<NoTemporaryFolderPlace>(home_.Config())); !why.empty()) {
    GTEST_SKIP() << why;
  }
  KillAtEveryCall(kOldData);
}

TEST_F(PrefsCrashTest, DiskFullAtAnyCallWhereTheTemporaryFolderCannotBeHad) {
  if (std::string why = Use(std::make_unique<NoTemporaryFolderPlace>(home_.Config())); !why.empty()) {
    GTEST_SKIP() << why;
  }
  DisturbEveryCall(kOldData, "error=ENOSPC");
}

TEST_F(PrefsCrashTest, KilledAtAnyCallOnAFilesystemWithoutAttributes) {
  if (std::string why = Use(std::make_unique<RamfsPlace>(home_.Config(), scratch_)); !why.empty()) {
    GTEST_SKIP() << why;
  }
  KillAtEveryCall(kOldData);
}

TEST_F(PrefsCrashTest, KilledAtAnyCallOfTheFirstSaveOnAFilesystemWithoutAttributes) {
  if (std::string why = Use(std::make_unique<RamfsPlace>(home_.Config(), scratch_)); !why.empty()) {
    GTEST_SKIP() << why;
  }
  KillAtEveryCall(std::nullopt);
}

TEST_F(PrefsCrashTest, PowerCutAtAnyCallOnExt4LeavesTheFileOldOrNew) {
  if (std::string why = Use(std::make_unique<LoopPlace>(home_.Config(), scratch_, "ext4")); !why.empty()) {
    GTEST_SKIP() << why;
  }
  KillAtEveryCall(kOldData, {}, true);
}

TEST_F(PrefsCrashTest, PowerCutAtAnyCallOnXfsLeavesTheFileOldOrNew) {
  if (std::string why = Use(std::make_unique<LoopPlace>(home_.Config(), scratch_, "xfs")); !why.empty()) {
    GTEST_SKIP() << why;
  }
  KillAtEveryCall(kOldData, {}, true);
}

TEST_F(PrefsCrashTest, FailingCallsLeaveTheFileWholeAndNoShadowBehind) {
  if (std::string why = Use(std::make_unique<Place>(home_.Config())); !why.empty()) GTEST_SKIP() << why;
  const std::string shadow = std::string(kShadow) + ">";
  struct Case {
    const char* label;
    std::vector<Injection> injections;
    Held held;
    int exit_code;
    // What its one line says of the settings ("were not saved to", "were written to", "were
    // saved to"), with the file, and the system's error it names; no line at all where empty.
    std::string says;
    int error;
  };
  const std::string not_saved = "were not saved to";
  const Case cases[] = {
      {"no room for the data", {{"write", shadow, "error=ENOSPC"}}, Held::kOld, 3, not_saved, ENOSPC},
      {"the data cannot be written", {{"write", shadow, "error=EIO"}}, Held::kOld, 3, not_saved, EIO},
      {"a write is interrupted", {{"write", shadow, "error=EINTR"}}, Held::kNew, 0, "", 0},
      {"the shadow's opening is interrupted", {{"openat", "O_EXCL", "error=EINTR"}}, Held::kNew, 0, "", 0},
      {"the shadow cannot be made", {{"openat", "O_EXCL", "error=EACCES"}}, Held::kOld, 3, not_saved, EACCES},
      {"closing the shadow fails", {{"close", shadow, "error=EIO"}}, Held::kOld, 3, not_saved, EIO},
      {"no room for the codes", {{"setxattr", kShadow, "error=ENOSPC"}}, Held::kOld, 3, not_saved, ENOSPC},
      {"the shadow's flush fails", {{"fsync", shadow, "error=EIO"}}, Held::kOld, 3, not_saved, EIO},
      {"no room to flush the shadow", {{"fsync", shadow, "error=ENOSPC"}}, Held::kOld, 3, not_saved, ENOSPC},
      {"no exchange on this filesystem", {{"renameat2", "RENAME_EXCHANGE", "error=EINVAL"}}, Held::kNew, 0, "", 0},
      {"no exchange in this kernel", {{"renameat2", "RENAME_EXCHANGE", "error=ENOSYS"}}, Held::kNew, 0, "", 0},
      {"shadow on another filesystem",
       {{"renameat2", "RENAME_EXCHANGE", "error=EXDEV"}, {"rename", kShadow, "error=EXDEV"}},
       Held::kOld,
       3,
       not_saved,
       EXDEV},
      {"the folder's flush fails after the exchange", {{"fsync", "/config>", "error=EIO"}}, Held::kNew, 3,
       "were written to", EIO},
      {"the temporary folder's flush fails after the exchange", {{"fsync", "/.TemporaryItems>", "error=EIO"}},
       Held::kNew, 0, "were saved to", EIO},
  };
  TracedSave save(*place_, scratch_);
  place_->Reset();
  SaveOld(kOldData);
  std::vector<Call> reference = save.Reference();
  // The fallback rename shows only where the exchange fails.
  place_->Reset();
  SaveOld(kOldData);
  for (const Call& c : save.Reference({"renameat2:error=EXDEV:when=1"})) {
    if (c.name == "rename") reference.push_back(c);
  }

  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    place_->Reset();
    SaveOld(kOldData);
    std::vector<std::string> injections;
    for (const Injection& i : c.injections) {
      const std::optional<Call> at = TracedSave::Find(reference, i.syscall, i.line_part);
      ASSERT_TRUE(at) << i.syscall << " " << i.line_part;
      injections.push_back(TracedSave::At(*at, i.action));
    }
    const Outcome o = save.Run(injections);
    EXPECT_TRUE(o.exited) << o.output;
    EXPECT_EQ(o.code, c.exit_code) << o.output;
    if (c.says.empty()) {
      EXPECT_EQ(o.output, "");
    } else {
      EXPECT_EQ(std::count(o.output.begin(), o.output.end(), '\n'), 1) << o.output;
      EXPECT_NE(o.output.find("the settings " + c.says + " " + (place_->Config() / kName).string()),
                std::string::npos)
          << o.output;
      EXPECT_NE(o.output.find(std::strerror(c.error)), std::string::npos) << o.output;
    }
    EXPECT_EQ(test::Names(place_->Config() / ".TemporaryItems"), std::vector<std::string>{});
    EXPECT_EQ(CheckWholeAndUsable(place_->Config(), kOldData), c.held);
  }
}

// On a filesystem without attributes, a lookup of the shadow's companion that fails during the
// exchange is never taken for "no companion": a file committed without its codes would be taken
// for another program's at the next start, and the defaults saved under the name "_1".
TEST_F(PrefsCrashTest, CompanionThatCannotBeLookedUpIsNeverTakenForNone) {
  if (std::string why = Use(std::make_unique<RamfsPlace>(home_.Config(), scratch_)); !why.empty()) {
    GTEST_SKIP() << why;
  }
  struct Case {
    const char* label;
    const char* repeat;  // after the first failing lookup, which ones fail too
    Held held;
    int exit_code;
  };
  const Case cases[] = {
      {"fails once", "", Held::kNew, 0},
      {"fails at every try of the exchange", "..+2", Held::kNew, 0},  // the move takes over
      {"fails from then on", "+", Held::kOld, 3},
  };
  TracedSave save(*place_, scratch_);
  place_->Reset();
  SaveOld(kOldData);
  // The exchange looks the companion up in the temporary folder it holds open.
  const std::optional<Call> lookup =
      TracedSave::Find(save.Reference(), "newfstatat", std::string(".TemporaryItems>, \"._") + kShadow);
  ASSERT_TRUE(lookup);

  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    place_->Reset();
    SaveOld(kOldData);
    std::string when = std::to_string(lookup->occurrence);
    if (std::string(c.repeat) == "..+2") when += ".." + std::to_string(lookup->occurrence + 2);
    if (std::string(c.repeat) == "+") when += "+";
    const Outcome o = save.Run({"newfstatat:error=EIO:when=" + when});
    EXPECT_TRUE(o.exited) << o.output;
    EXPECT_EQ(o.code, c.exit_code) << o.output;
    EXPECT_EQ(CheckWholeAndUsable(place_->Config(), kOldData), c.held);
  }
}

// Where the codes live in companion files, a companion that fails at a step of the save fails
// the save, which leaves the file as it was and says so in its one line, with the real error:
// never taken for "no companion" (the file committed without its codes would pass for another
// program's at the next start), never told as another error than the one that happened.
TEST_F(PrefsCrashTest, CompanionFailuresFailTheSaveWithTheirOwnError) {
  if (std::string why = Use(std::make_unique<RamfsPlace>(home_.Config(), scratch_)); !why.empty()) {
    GTEST_SKIP() << why;
  }
  const fs::path config = place_->Config();
  const std::string companion = "/._" + std::string(kName) + ">";
  const std::string shadow_companion = (config / ".TemporaryItems" / ("._" + std::string(kShadow))).string();
  TracedSave save(*place_, scratch_);
  place_->Reset();
  SaveOld(kOldData);
  const std::vector<Call> reference = save.Reference();
  // The save reads the settings file's companion again after Restore has read the file itself.
  const auto read_of_contents = std::find_if(reference.begin(), reference.end(), [](const Call& c) {
    return c.name == "read" && TracedSave::Find({c}, "read", "/" + std::string(kName) + ">");
  });
  ASSERT_NE(read_of_contents, reference.end());
  const auto companion_read_in_save = std::find_if(read_of_contents, reference.end(), [&](const Call& c) {
    return TracedSave::Find({c}, "read", companion).has_value();
  });
  ASSERT_NE(companion_read_in_save, reference.end());
  const std::optional<Call> companion_made =
      TracedSave::Find(reference, "newfstatat", "._" + std::string(kShadow) + ">, \"\"");
  ASSERT_TRUE(companion_made) << "the companion being written is looked at";
  const std::optional<Call> flush_lookup =
      TracedSave::Find(reference, "newfstatat", "\"" + shadow_companion + "\"");
  ASSERT_TRUE(flush_lookup) << "the shadow's flush looks its companion up";

  struct Case {
    const char* label;
    std::string injection;
  };
  const Case cases[] = {
      {"the settings file's companion cannot be read", TracedSave::At(*companion_read_in_save, "error=EIO")},
      {"the companion being written cannot be looked at", TracedSave::At(*companion_made, "error=EIO")},
      // All three tries of the lookup.
      {"the shadow's companion cannot be looked up at its flush",
       "newfstatat:error=EIO:when=" + std::to_string(flush_lookup->occurrence) + ".." +
           std::to_string(flush_lookup->occurrence + 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    place_->Reset();
    SaveOld(kOldData);
    const Outcome o = save.Run({c.injection});
    EXPECT_TRUE(o.exited && o.code == 3) << o.output;
    EXPECT_EQ(std::count(o.output.begin(), o.output.end(), '\n'), 1) << o.output;
    EXPECT_NE(o.output.find("the settings were not saved"), std::string::npos) << o.output;
    EXPECT_NE(o.output.find(std::strerror(EIO)), std::string::npos) << o.output;
    EXPECT_EQ(CheckWholeAndUsable(config, kOldData), Held::kOld);
  }
}

// Where the filesystem keeps no locks (a network folder without a lock service), each save still
// removes the old contents it swapped out: none pile up in the temporary folder.
TEST_F(PrefsCrashTest, WithoutLocksASaveStillRemovesTheOldContentsItSwappedOut) {
  if (std::string why = Use(std::make_unique<Place>(home_.Config())); !why.empty()) GTEST_SKIP() << why;
  TracedSave save(*place_, scratch_);
  place_->Reset();
  SaveOld(kOldData);
  for (const char* data : {"A0011", "B0021", "C0031"}) {
    const Outcome o = save.Run({"flock:error=ENOLCK"}, data);
    EXPECT_TRUE(o.exited && o.code == 0) << o.output;
    EXPECT_EQ(ReadBytes(place_->Config() / kName), std::string("00") + data);
  }
  EXPECT_EQ(Leftovers(place_->Config()), std::vector<std::string>{});
}

// Starts a save of the data under strace with the injection.
harness::ChildProcess StartTracedSave(const fs::path& config, const std::string& data,
                                      const std::vector<std::string>& traced, const std::string& injection,
                                      const fs::path& output) {
  std::vector<std::string> argv = {FindProgram("strace"), "-qq", "-o", "/dev/null"};
  for (const std::string& p : traced) argv.insert(argv.end(), {"-P", p});
  argv.insert(argv.end(), {"-e", "inject=" + injection, MAWARIN_PREFS_CHILD, config.string(), data});
  // LeakSanitizer cannot work under a tracer.
  return test::StartProgram(argv, {{"ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1"}}, output);
}

// Where the codes live in companion files, a save that removes the old contents it swapped out
// never takes another save's companion with them: a second save that has taken the freed name
// meanwhile keeps its new companion and commits the file with its codes. Forced delays (strace)
// hold the first save before it removes the old companion and the second just before its exchange.
TEST_F(PrefsCrashTest, TwoSavesAtOnceNeverLeaveTheFileWithoutItsCodes) {
  if (std::string why = Use(std::make_unique<RamfsPlace>(home_.Config(), scratch_)); !why.empty()) {
    GTEST_SKIP() << why;
  }
  place_->Reset();
  SaveOld(kOldData);
  const fs::path temporary = place_->Config() / ".TemporaryItems";
  const fs::path shadow_companion = temporary / (std::string("._") + kShadow);
  const int watch = ::inotify_init1(IN_CLOEXEC);
  ASSERT_GE(::inotify_add_watch(watch, temporary.c_str(), IN_DELETE), 0);

  // The first save waits three seconds before it removes the companion of the old contents.
  harness::ChildProcess first = StartTracedSave(place_->Config(), "A0011", {shadow_companion.string()},
                                                "unlink:delay_enter=3000000:when=1", scratch_ / "first.out");
  // Once it has let go of the shadow's name, the second save starts, takes that name and is held
  // five seconds before its exchange.
  bool freed = false;
  alignas(inotify_event) char events[4096];
  for (int waited = 0; !freed; ++waited) {
    pollfd ready{watch, POLLIN, 0};
    if (::poll(&ready, 1, 100) == 0) {
      ASSERT_LT(waited, 600) << "the first save never let go of the shadow's name";
      continue;
    }
    const ssize_t n = ::read(watch, events, sizeof events);
    ASSERT_GT(n, 0);
    for (char* e = events; e < events + n; e += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(e)->len) {
      const auto* event = reinterpret_cast<const inotify_event*>(e);
      freed = freed || (event->len > 0 && std::string(event->name) == kShadow);
    }
  }
  ::close(watch);
  harness::ChildProcess second = StartTracedSave(place_->Config(), "B0021", {temporary.string()},
                                                 "renameat2:delay_enter=5000000:when=1", scratch_ / "second.out");

  const Outcome one = test::FinishProgram(first, scratch_ / "first.out");
  const Outcome two = test::FinishProgram(second, scratch_ / "second.out");
  EXPECT_TRUE(one.exited && one.code == 0) << one.output;
  EXPECT_TRUE(two.exited && two.code == 0) << two.output;
  EXPECT_EQ(ReadBytes(place_->Config() / kName), "00B0021");
  EXPECT_EQ(New<FolderItem>(place_->Config() / kName)->MacCreator(), kCreator) << "the codes stay with the file";
  EXPECT_EQ(New<FolderItem>(place_->Config() / kName)->MacType(), kType);
}

// Two copies of the game started on a file they cannot read: the first to quit keeps those
// contents aside and saves its settings; the second finds readable settings there and replaces
// them as any save does, without keeping them aside as unreadable.
TEST(PrefsConcurrentSaves, TwoCopiesOnAnUnreadableFileKeepItAsideOnce) {
  test::TempConfigHome home;
  const fs::path config = home.Config();
  fs::create_directories(config);
  const std::string unreadable = "xx: settings of a newer version";
  test::WriteFileWithCodes(config / kName, unreadable, kType, kCreator);

  struct Copy {
    harness::ChildProcess process;
    int release = -1;
    fs::path output;
  };
  std::vector<Copy> copies;
  int ready[2];
  ASSERT_EQ(::pipe2(ready, O_CLOEXEC), 0);
  for (const char* data : {"A0001", "B0001"}) {
    int release[2];
    ASSERT_EQ(::pipe2(release, O_CLOEXEC), 0);
    const fs::path output = home.Home() / data;
    copies.push_back({harness::ChildProcess({.arguments = {MAWARIN_PREFS_CHILD, config.string(), data, "--hold"},
                                             .output = output,
                                             .input_fd = release[0],
                                             .stdout_fd = ready[1]}),
                      release[1], output});
    ::close(release[0]);
  }
  ::close(ready[1]);
  // Both have read the unreadable file before either saves.
  std::string said;
  char buffer[64];
  while (std::count(said.begin(), said.end(), '\n') < 2) {
    const ssize_t n = ::read(ready[0], buffer, sizeof buffer);
    if (n == 0) break;
    if (n > 0) said.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(ready[0]);
  ASSERT_EQ(said, "holding\nholding\n");

  std::vector<std::string> told;
  for (Copy& copy : copies) {
    ::close(copy.release);
    const int status = copy.process.Wait();
    const std::string output = ReadBytes(copy.output).value_or("");
    EXPECT_EQ(harness::EndProblems(status, 0, copy.output), "") << output;
    told.push_back(output);
  }
  const std::string kept = (config / (std::string(kName) + ".unreadable")).string();
  EXPECT_NE(told[0].find("could not be read; they are kept as " + kept + ","), std::string::npos) << told[0];
  EXPECT_EQ(told[1], "") << "the first copy's settings were readable";
  EXPECT_EQ(ReadBytes(config / kName), "00B0001");
  EXPECT_EQ(ReadBytes(kept), unreadable);
  EXPECT_FALSE(fs::exists(kept + "_1"));
}

// Many copies of the game quitting at once each save whole, one after another: no two of them
// settle on the same free shadow name.
TEST(PrefsConcurrentSaves, ManyCopiesQuittingAtOnceAllSaveWhole) {
  test::TempConfigHome home;
  const fs::path config = home.Config();
  const fs::path outputs = home.Home() / "outputs";
  fs::create_directories(outputs);
  SaveOld(kOldData);
  constexpr int kCopies = 40;

  int release[2], ready[2];
  ASSERT_EQ(::pipe2(release, O_CLOEXEC), 0);
  ASSERT_EQ(::pipe2(ready, O_CLOEXEC), 0);
  std::vector<harness::ChildProcess> copies;
  std::vector<std::string> data;
  for (int i = 0; i < kCopies; ++i) {
    char copy_data[32];
    std::snprintf(copy_data, sizeof copy_data, "C%03d1copy%d", i, i);  // record i, and whose
    data.push_back(copy_data);
    copies.emplace_back(harness::ChildProcess::Options{
        .arguments = {MAWARIN_PREFS_CHILD, config.string(), data.back(), "--hold"},
        .output = outputs / std::to_string(i),
        .input_fd = release[0],
        .stdout_fd = ready[1]});
  }
  ::close(release[0]);
  ::close(ready[1]);
  // Each copy has read the settings and waits; then all are let go together.
  int holding = 0;
  char buffer[256];
  for (ssize_t n; holding < kCopies && (n = ::read(ready[0], buffer, sizeof buffer)) != 0;) {
    if (n > 0) holding += static_cast<int>(std::count(buffer, buffer + n, '\n'));
  }
  ::close(ready[0]);
  EXPECT_EQ(holding, kCopies);
  ::close(release[1]);

  for (int i = 0; i < kCopies; ++i) {
    const fs::path output = outputs / std::to_string(i);
    EXPECT_EQ(harness::EndProblems(copies[static_cast<std::size_t>(i)].Wait(), 0, output), "")
        << "copy " << i << ": " << ReadBytes(output).value_or("");
  }
  const std::optional<std::string> bytes = ReadBytes(config / kName);
  ASSERT_TRUE(bytes);
  EXPECT_NE(std::find(data.begin(), data.end(), bytes->substr(2)), data.end()) << *bytes;
  EXPECT_EQ(bytes->substr(0, 2), "00");
  EXPECT_EQ(New<FolderItem>(config / kName)->MacCreator(), kCreator);
  EXPECT_FALSE(fs::exists(config / (std::string(kName) + "_1")));

  // A copy that removes the old contents just as another one commits may have to leave them;
  // the next save takes them away.
  auto next = New<ApplPreferences>(kName, kCreator);
  next->Restore();
  EXPECT_EQ(next->GetData(), bytes->substr(2));
  next->SetData("after");
  next->Save();
  EXPECT_EQ(Leftovers(config), std::vector<std::string>{});
}

// Contents the store could not read are kept aside before the save replaces them, and must be on
// the disk first. A keep-aside that cannot be flushed fails the save (the file stays as it was)
// and is taken back, so that the next save keeps those contents once, not twice.
TEST_F(PrefsCrashTest, UnreadableContentsAreKeptAsideDurablyOrNotAtAll) {
  if (std::string why = Use(std::make_unique<Place>(home_.Config())); !why.empty()) GTEST_SKIP() << why;
  const fs::path config = place_->Config();
  const std::string kept = std::string(kName) + ".unreadable";
  const std::string unreadable = "xx: settings of a newer version";
  struct Case {
    const char* label;
    std::vector<std::string> also;  // injections of every run
    std::string flushed;            // the flush that fails, as strace shows its file
  };
  const Case cases[] = {
      {"the folder's flush after the keep-aside fails", {}, "/config>"},
      {"no hard links here, and the flush of the copy fails", {"linkat:error=EXDEV:when=1"}, kept + ">"},
  };
  TracedSave save(*place_, scratch_);
  save.Follow(config / kept);
  const auto reset = [&] {
    place_->Reset();
    test::WriteFileWithCodes(config / kName, unreadable, kType, kCreator);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    reset();
    const std::optional<Call> flush = TracedSave::Find(save.Reference(c.also), "fsync", c.flushed);
    ASSERT_TRUE(flush) << "the keep-aside is flushed";
    reset();
    std::vector<std::string> injections = c.also;
    injections.push_back(TracedSave::At(*flush, "error=EIO"));
    const Outcome failed = save.Run(injections);
    EXPECT_TRUE(failed.exited && failed.code == 3) << failed.output;
    EXPECT_NE(failed.output.find("the settings were not saved to " + (config / kName).string()), std::string::npos)
        << failed.output;
    EXPECT_NE(failed.output.find(std::strerror(EIO)), std::string::npos) << failed.output;
    EXPECT_EQ(ReadBytes(config / kName), unreadable);
    EXPECT_FALSE(fs::exists(config / kept)) << "taken back";

    const Outcome next = save.Run(c.also);
    EXPECT_TRUE(next.exited && next.code == 0) << next.output;
    EXPECT_EQ(ReadBytes(config / kName), "00" + kNewData);
    EXPECT_EQ(ReadBytes(config / kept), unreadable);
    EXPECT_FALSE(fs::exists(config / (kept + "_1"))) << "kept once";
  }
}

// A write cut short is carried on, never taken for the whole.
TEST_F(PrefsCrashTest, ShortWriteIsCarriedOnAndAFailureLeavesTheOldFile) {
  SaveOld(kOldData);
  const fs::path config = home_.Config();
  const std::string data(200, 'd');
  const Outcome o = RunProgram({MAWARIN_PREFS_CHILD, config.string(), data}, {}, scratch_ / "child.out", 100);
  EXPECT_TRUE(o.exited);
  EXPECT_EQ(o.code, 3) << "the write past the limit must fail: " << o.output;
  EXPECT_EQ(ReadBytes(config / kName), "00" + kOldData);
  EXPECT_EQ(test::Names(config / ".TemporaryItems"), std::vector<std::string>{});

  const Outcome fits = RunProgram({MAWARIN_PREFS_CHILD, config.string(), data}, {}, scratch_ / "child.out", 1000);
  EXPECT_EQ(fits.code, 0) << fits.output;
  EXPECT_EQ(ReadBytes(config / kName), "00" + data);
}

}  // namespace
}  // namespace mawarin
