#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/Appl.h"
#include "game/GameField.h"
#include "game/GamePanelL.h"
#include "game/GamePanelR.h"
#include "game/Resources.h"
#include "game/ViewGeometry.h"
#include "harness/TempFolder.h"
#include "kit/SoundPlayer.h"
#include "platform/windows/Keyboard.h"
#include "platform/sound/Sound.h"
#include "platform/clock/ClockSeams.h"
#include "platform/files/FilesSeams.h"
#include "platform/pictures/PicturesSeams.h"
#include "platform/sound/SoundSeams.h"
#include "platform/windows/WindowsSeams.h"
#include "platform/windows/Window.h"
#include "tests/support/FakeInput.h"
#include "tests/support/LoadedResources.h"
#include "tests/support/ManualTime.h"
#include "tests/support/Pictures.h"

// The three game views in a window of the main window's shape, driven tick by tick, with
// pictures whose every frame and glyph has a colour of its own, so that a pixel tells which
// frame or digit is on show. Needs MAWARIN_RESOURCES_DIR for the sounds and cursors.
namespace mawarin::test {

namespace view_disc = view_geometry::disc;
namespace view_history = view_geometry::history_panel;
namespace view_score = view_geometry::score_panel;
namespace view_window = view_geometry::main_window;

// --- Coded pictures ---

constexpr Color kBackColour = RGB(16, 200, 16);
constexpr Color kPanelRColour = RGB(0, 60, 120);
constexpr Color kPanelRPatchColour = RGB(0, 0, 60);
constexpr Color kPanelLColour = RGB(120, 0, 60);
constexpr Color kLineColour = RGB(60, 60, 0);
constexpr Color kMarkerColour = RGB(250, 0, 250);

constexpr Color MarkFrameColour(std::int32_t frame) { return RGB(200, 8 * frame, 40); }
// Row 0 is the top row of disc frames, row 1 the bottom one.
constexpr Color DiscFrameColour(std::int32_t row, std::int32_t frame) { return RGB(40 + 100 * row, 8 * frame, 200); }
constexpr Color ScoreGlyphColour(std::int32_t glyph) { return RGB(10 + 20 * glyph, 30, 90); }
constexpr Color LineGlyphColour(std::int32_t glyph) { return RGB(10 + 20 * glyph, 90, 30); }

constexpr std::int32_t kScoreGlyphWidth = 14;
constexpr std::int32_t kScoreGlyphHeight = 20;
constexpr std::int32_t kLineGlyphWidth = 7;
constexpr std::int32_t kLineGlyphHeight = 11;

inline Ref<Picture> Strip(std::int32_t width, std::int32_t glyph_height, Color (*colour)(std::int32_t)) {
  Ref<Picture> strip = Picture::Create(width, 11 * glyph_height, 32);
  for (std::int32_t g = 0; g < 11; ++g) Fill(strip, 0, g * glyph_height, width, glyph_height, colour(g));
  return strip;
}

inline Color ScoreGlyph(std::int32_t g) { return ScoreGlyphColour(g); }
inline Color LineGlyph(std::int32_t g) { return LineGlyphColour(g); }

// Made once per test program: the coded pictures, and the built sounds, cursors and other pictures.
inline std::string CodedResourcesFolder() {
  static harness::TempFolder folder;
  static const bool made = [] {
    auto save = [](const Ref<Picture>& picture, const std::string& name) {
      if (!seams::SavePicture(*picture, folder.File(name))) throw std::runtime_error("cannot write " + name);
    };
    save(SolidPicture(view_disc::kFieldSize, view_disc::kFieldSize, kBackColour), "BackPict.png");
    constexpr std::int32_t kMark = view_disc::kMarkFrame;
    Ref<Picture> marks = Picture::Create(view_disc::kPositions * kMark, kMark, 32);
    for (std::int32_t k = 0; k < view_disc::kPositions; ++k) Fill(marks, kMark * k, 0, kMark, kMark, MarkFrameColour(k));
    save(marks, "FieldMarkPict.png");
    constexpr std::int32_t kDisc = view_disc::kDiscFrame;
    Ref<Picture> discs = Picture::Create(view_disc::kPositions * kDisc, 2 * kDisc, 32);
    for (std::int32_t row = 0; row < 2; ++row) {
      for (std::int32_t k = 0; k < view_disc::kPositions; ++k) {
        Fill(discs, kDisc * k, kDisc * row, kDisc, kDisc, DiscFrameColour(row, k));
      }
    }
    save(discs, "WheelPict.png");
    save(SolidPicture(view_score::kWidth, view_score::kHeight, kPanelRColour), "PanelRPict.png");
    save(SolidPicture(46, 75, kPanelRPatchColour), "PanelRdPict.png");
    save(SolidPicture(view_history::kWidth, view_history::kHeight, kPanelLColour), "PanelLPict.png");
    save(SolidPicture(view_history::kLineWidth, view_history::kLineHeight, kLineColour), "PanelLdPict.png");
    save(SolidPicture(view_history::kLineWidth - 2, view_history::kLineHeight, kMarkerColour), "StartPict.png");
    save(Strip(kScoreGlyphWidth, kScoreGlyphHeight, ScoreGlyph), "Digit1Pict.png");
    save(Strip(kLineGlyphWidth, kLineGlyphHeight, LineGlyph), "Digit2Pict.png");
    // The rest as built: the sounds, the cursors and the pictures that carry no code.
    for (const auto& entry : std::filesystem::directory_iterator(MAWARIN_RESOURCES_DIR)) {
      const std::filesystem::path target = folder.Path() / entry.path().filename();
      if (!std::filesystem::exists(target)) std::filesystem::copy_file(entry.path(), target);
    }
    return true;
  }();
  (void)made;
  return folder.Path().string();
}

// The glyph a colour codes, or -1.
inline std::int32_t GlyphOf(Color c, Color (*colour)(std::int32_t)) {
  for (std::int32_t g = 0; g < 11; ++g) {
    if (c == colour(g)) return g;
  }
  return -1;
}

// A figure drawn from a coded strip: its text ("-" for the minus glyph) and the columns it covers.
struct Figure {
  std::string text;
  std::int32_t left = -1;
  std::int32_t right = -1;  // one past the last column
};

// Reads the figure found on row y between columns x0 and x1 (exclusive).
inline Figure ReadFigure(const Ref<Picture>& picture, std::int32_t x0, std::int32_t x1, std::int32_t y,
                         std::int32_t glyph_width, Color (*colour)(std::int32_t)) {
  Figure figure;
  std::int32_t run_glyph = -1;
  std::int32_t run_length = 0;
  auto flush = [&] {
    if (run_glyph < 0) return;
    const char c = run_glyph == 10 ? '-' : static_cast<char>('0' + run_glyph);
    figure.text.append(static_cast<std::size_t>(run_length / glyph_width), c);
    if (run_length % glyph_width != 0) figure.text += '?';
  };
  for (std::int32_t x = x0; x < x1; ++x) {
    const std::int32_t g = GlyphOf(PixelOf(picture, x, y), colour);
    if (g >= 0) {
      if (figure.left < 0) figure.left = x;
      figure.right = x + 1;
    }
    if (g == run_glyph) {
      ++run_length;
      continue;
    }
    flush();
    run_glyph = g;
    run_length = 1;
  }
  flush();
  return figure;
}

// --- Views with their state in view ---

class ProbeField : public GameField {
 public:
  using GameField::ItsGamePhase;
  using GameField::ItsMouseStatus;
  using GameField::ItsReverseMode;
  using GameField::ItsTargetCount;
  using GameField::ItsTargetError;
  using GameField::ItsTargetPosition;
  using GameField::ItsWheelPosition;
  using GameField::ItsWheelSpeed;
  using GameField::ItsWheelWait;
  using GameField::OffscreenPicture;

  // The frame of the disc on show: row * 32 + frame, or -1 for anything else.
  std::int32_t DiscShown() const {
    const Color c = PixelOf(OffscreenPicture, view_disc::kFieldSize / 2, view_disc::kFieldSize / 2);
    for (std::int32_t row = 0; row < 2; ++row) {
      for (std::int32_t k = 0; k < view_disc::kPositions; ++k) {
        if (c == DiscFrameColour(row, k)) return view_disc::kPositions * row + k;
      }
    }
    return -1;
  }
  // The frame of the mark on show, or -1 when the background shows where the mark would be.
  std::int32_t MarkShown() const {
    const Color c = PixelOf(OffscreenPicture, 36, 36);
    for (std::int32_t k = 0; k < view_disc::kPositions; ++k) {
      if (c == MarkFrameColour(k)) return k;
    }
    EXPECT_EQ(c, kBackColour);
    return -1;
  }
};

class ProbePanelR : public GamePanelR {
 public:
  using GamePanelR::ItsCounterUpdated;
  using GamePanelR::ItsGamePhase;
  using GamePanelR::ItsRecordCounter;
  using GamePanelR::ItsRecordUpdated;
  using GamePanelR::ItsScoreCounter;
  using GamePanelR::ItsSubPhase;
  using GamePanelR::ItsTargetIndex;
  using GamePanelR::ItsTurnCount;
  using GamePanelR::OffscreenPicture;

  std::int32_t paints = 0;
  std::int32_t refreshes = 0;

  Figure Score() const { return ReadFigure(OffscreenPicture, 0, 80, 40, kScoreGlyphWidth, ScoreGlyph); }
  Figure Record() const { return ReadFigure(OffscreenPicture, 0, 80, 80, kScoreGlyphWidth, ScoreGlyph); }

 protected:
  void PaintOffscreen() override {
    ++paints;
    GamePanelR::PaintOffscreen();
  }
  void RefreshPicture(bool now) override {
    ++refreshes;
    GamePanelR::RefreshPicture(now);
  }
};

class ProbePanelL : public GamePanelL {
 public:
  using GamePanelL::ItsTurnCount;
  using GamePanelL::OffscreenPicture;

  static constexpr std::int32_t LineTop(std::int32_t line) { return view_history::LineTop(line); }

  // The three figures of history line n, each with the column just past its last glyph.
  struct Line {
    Figure turns;
    Figure error;
    Figure points;
  };
  Line ReadLine(std::int32_t line) const {
    const std::int32_t y = LineTop(line) + 5;
    constexpr std::int32_t kLeft = view_history::kLineLeft;
    return {ReadFigure(OffscreenPicture, kLeft, kLeft + view_history::kTurnsRight + 1, y, kLineGlyphWidth, LineGlyph),
            ReadFigure(OffscreenPicture, kLeft + view_history::kTurnsRight + 1, kLeft + view_history::kErrorRight + 1, y,
                       kLineGlyphWidth, LineGlyph),
            ReadFigure(OffscreenPicture, kLeft + view_history::kErrorRight + 1, kLeft + view_history::kLineWidth, y,
                       kLineGlyphWidth, LineGlyph)};
  }
  bool MarkerOn(std::int32_t line) const { return PixelOf(OffscreenPicture, 40, LineTop(line) + 5) == kMarkerColour; }
};

// A sound player that notes what is queued, and in which tick.
class RecordingSoundPlayer : public SoundPlayer {
 public:
  struct Pushed {
    std::int32_t tick;
    std::string name;
    std::int32_t priority;
    bool operator==(const Pushed&) const = default;
  };

  void PushQueue(const Ref<Sound>& sound, std::int32_t priority) override {
    pushed.push_back({*tick, sound ? sound->Name() : std::string("(none)"), priority});
    SoundPlayer::PushQueue(sound, priority);
  }

  const std::int32_t* tick = nullptr;
  std::vector<Pushed> pushed;
};

inline void PrintTo(const RecordingSoundPlayer::Pushed& p, std::ostream* os) {
  *os << "{tick " << p.tick << ", " << p.name << ", priority " << p.priority << "}";
}

// The application object without its own opening and closing, which would read and write the
// user's settings file and bring a sound player of its own: the test hands it one.
class QuietAppl : public Appl {
 protected:
  void Event_Open() override {}
  void Event_Close() override {}
};

// --- The fixture: the main window's part, played by the test ---

// An event raised, or a sound played, in a tick.
struct Raised {
  std::int32_t tick;
  std::string name;
  bool operator==(const Raised&) const = default;
};

inline void PrintTo(const Raised& r, std::ostream* os) { *os << "{tick " << r.tick << ", " << r.name << "}"; }

class GameViewsTest : public testing::Test {
 protected:

  void SetUp() override {
    ForgetLoadedResources();
    seams::SetResourcesFolder(ResourcesFolder());
    seams::StartRecordingSounds();
    seams::SeedRnd(20260401);
    seams::SetFakeToday(5, 17);
    app_ = New<QuietAppl>();
    player_ = New<RecordingSoundPlayer>();
    player_->tick = &tick_;
    app_->ItsSoundPlayer = player_;
    RegisterApplication(app_);
    OpenViews();
  }

  // Where the views' pictures come from: the small coded ones unless a test wants the built art.
  virtual std::string ResourcesFolder() const { return CodedResourcesFolder(); }

  void TearDown() override {
    CloseViews();
    RegisterApplication({});
    seams::UseRealAltKey();
    seams::UseRealToday();
    seams::StopRecordingSounds();
    seams::UseRealResourcesFolder();
    ForgetLoadedResources();
  }

  // Builds and opens the views as the main window does, and hands the panel its record; the disc
  // is the one given, else a plain ProbeField.
  void OpenViews(std::int32_t record = 0, Ref<ProbeField> field = {}) {
    window_ = New<Window>(view_window::kWidth, view_window::kHeight, "views");
    field_ = field ? field : New<ProbeField>();
    panel_r_ = New<ProbePanelR>();
    panel_l_ = New<ProbePanelL>();
    field_->SetBounds(view_window::kFieldLeft, 0, view_disc::kFieldSize, view_disc::kFieldSize);
    panel_r_->SetBounds(view_window::kRightColumnLeft, 0, view_score::kWidth, view_score::kHeight);
    panel_l_->SetBounds(0, 0, view_history::kWidth, view_history::kHeight);

    field_->WheelStopped.Bind([this](GameField& sender) {
      Note("WheelStopped " + std::to_string(sender.RefTargetCount()) + " " + std::to_string(sender.RefTargetError()));
      panel_l_->DisplayLine(sender.RefTargetCount(), sender.RefTargetError());
      panel_r_->WheelStopped(sender.RefTargetCount(), sender.RefTargetError());
    });
    field_->WheelStarted.Bind([this](GameField&) {
      Note("WheelStarted");
      panel_l_->StartLine();
    });
    field_->Created.Bind([](OffscreenCanvas& sender) { sender.CreateOffscreen(8, true); });
    panel_r_->RecordChanged.Bind(
        [this](GamePanelR&, std::int32_t changed) { Note("RecordChanged " + std::to_string(changed)); });
    panel_r_->GameStarted.Bind([this](GamePanelR&) {
      Note("GameStarted");
      if (AsyncAltKey()) field_->ToggleReverseMode();
      panel_l_->DisplayReset();
    });
    panel_r_->ChangeStatus.Bind([this](GamePanelR& sender) { Note(sender.IsGameReady() ? "Ready" : "Busy"); });
    panel_r_->WheelSet.Bind([this](GamePanelR&) {
      Note("WheelSet");
      field_->SetTarget();
    });
    panel_r_->WheelReset.Bind([this](GamePanelR&) {
      Note("WheelReset");
      field_->WheelReset();
    });
    panel_r_->Created.Bind([](OffscreenCanvas& sender) { sender.CreateOffscreen(8, true); });
    panel_r_->WheelStart.Bind([this](GamePanelR&) {
      Note("WheelStart");
      field_->WheelStart();
    });
    panel_l_->Created.Bind([](OffscreenCanvas& sender) { sender.CreateOffscreen(8, true); });

    window_->AddControl(field_, "TheGameField");
    window_->AddControl(panel_r_, "TheGamePanelR");
    window_->AddControl(panel_l_, "TheGamePanelL");
    window_->Show();
    panel_r_->SetRecord(record);
    tick_ = 0;
    raised_.clear();
    player_->pushed.clear();
  }

  void CloseViews() {
    if (window_) window_->Close();
    window_.Clear();
    field_.Clear();
    panel_r_.Clear();
    panel_l_.Clear();
  }

  // One game tick, in the main window's order.
  void Tick() {
    ++tick_;
    field_->GameStep();
    panel_r_->GameStep();
    window_->UpdateNow();
    const std::size_t before = seams::RecordedSounds().size();
    player_->PlayQueue();
    const std::vector<seams::PlayedSound> after = seams::RecordedSounds();
    for (std::size_t i = before; i < after.size(); ++i) played_.push_back({tick_, after[i].name});
  }

  void Ticks(std::int32_t n) {
    for (std::int32_t i = 0; i < n; ++i) Tick();
  }

  // Ticks until the condition holds after a tick; the number of ticks taken, or -1 past the limit.
  std::int32_t TicksUntil(const std::function<bool()>& done, std::int32_t limit = 10000) {
    for (std::int32_t n = 1; n <= limit; ++n) {
      Tick();
      if (done()) return n;
    }
    return -1;
  }

  // The tick of the first event of that name, with any figures after it, at or after the tick;
  // -1 if none.
  std::int32_t TickOf(const std::string& name, std::int32_t from = 0) const {
    for (const Raised& r : raised_) {
      if (r.tick >= from && (r.name == name || r.name.rfind(name + " ", 0) == 0)) return r.tick;
    }
    return -1;
  }
  std::vector<std::string> RaisedIn(std::int32_t tick) const {
    std::vector<std::string> names;
    for (const Raised& r : raised_) {
      if (r.tick == tick) names.push_back(r.name);
    }
    return names;
  }

  // Spins the disc up from ready and runs it to the tick that raises WheelStarted.
  void SpinUp() {
    ASSERT_TRUE(field_->IsWheelReady());
    field_->WheelStart();
    ASSERT_EQ(TicksUntil([this] { return field_->IsWheelActive(); }, 20), 16);
  }

  void Note(const std::string& name) { raised_.push_back({tick_, name}); }

  ManualTime time_;
  FakeInput input_;
  Ref<Appl> app_;
  Ref<RecordingSoundPlayer> player_;
  Ref<Window> window_;
  Ref<ProbeField> field_;
  Ref<ProbePanelR> panel_r_;
  Ref<ProbePanelL> panel_l_;
  std::int32_t tick_ = 0;
  std::vector<Raised> raised_;
  std::vector<Raised> played_;
};

}  // namespace mawarin::test
