/*
 * Builds one large reference picture. It loads every picture at scales 1 and 2 from ResourceSet
 * and composes sample main windows the way the game does: history lines, disc and mark frames,
 * score counters and the start button. It then places every picture, frame strip, cursor, icon and
 * sound waveform under headings through Layout. Layout keeps a running position and row height on
 * a tall, fixed canvas, and Make crops that canvas to Layout::Bottom at the end. The 2x pictures
 * are keyed with "@2x" removed, so Window finds either set by the same names.
 */
#include "assets/ContactSheet.h"

#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "assets/CursorArt.h"
#include "assets/Fonts.h"
#include "assets/ResourceSet.h"
#include "assets/SoundSynth.h"
#include "game/ViewGeometry.h"

namespace mawarin::assets {

namespace {

namespace main_window = view_geometry::main_window;
namespace disc = view_geometry::disc;
namespace score_panel = view_geometry::score_panel;
namespace history_panel = view_geometry::history_panel;

// The sheet is this wide; its height starts at 6400 and is cut down to what Layout used.
constexpr int kSheetWidth = 1560;
constexpr int kMargin = 16;
constexpr int kLabelHeight = 18;
const QColor kSheetColour(0xec, 0xee, 0xf1);
const QColor kLabelColour(0x30, 0x36, 0x40);

using Pictures = std::map<QString, QImage>;

// The game's way of drawing a see-through picture: its pure white pixels are left out. The
// source rectangle is in logical pixels of a picture of scale s.
void DrawSeeThrough(QImage& target, const QImage& source, QRect logical, QPoint at, int s = 1) {
  // The source rectangle is turned into device pixels of the source; for example, logical (3, 0,
  // 10, 10) at s = 2 reads (6, 0, 20, 20).
  const QRect from(logical.topLeft() * s, logical.size() * s);
  for (int y = 0; y < from.height(); ++y) {
    for (int x = 0; x < from.width(); ++x) {
      const QRgb p = source.pixel(from.x() + x, from.y() + y);
      // Only the colour bits are tested, so a pure white pixel is skipped whatever its alpha.
      if ((p & 0xffffffU) == 0xffffffU) continue;
      const QPoint to = at + QPoint(x, y);
      // Pixels that would land outside the target are dropped one by one.
      if (target.rect().contains(to)) target.setPixel(to, p);
    }
  }
}

void Copy(QImage& target, const QImage& source, QRect from, QPoint at) {
  QPainter painter(&target);
  // Source mode replaces the target pixels, alpha included, instead of blending over them.
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawImage(at, source, from);
}

// A counter as the game draws it: figures of a glyph strip from the anchor, unerased.
void DrawCounter(QImage& target, const QImage& strip, int value, int x, int y, char justify) {
  const int w = strip.width();
  // A glyph strip is a column of 11 equal cells: the figures 0 to 9, then index 10, which is drawn
  // before a negative value.
  const int h = strip.height() / 11;
  std::vector<int> glyphs;
  int m = std::abs(value);
  // The do-while gives 0 one glyph. Figures are collected lowest first and drawn from rbegin, so
  // the highest comes first; for example, −42 gives {2, 4, 10}, drawn as 10, 4, 2.
  do {
    glyphs.push_back(m % 10);
    m /= 10;
  } while (m != 0);
  if (value < 0) glyphs.push_back(10);
  const int n = static_cast<int>(glyphs.size());
  int left = x;
  // With 'R', x is the right edge. With 'C', x is the centre, floored; for example, x = 50, w = 7
  // and n = 3 give 50 − 10.5 = 39.5, so 39. Any other letter uses x as the left edge.
  if (justify == 'R') left = x - w * n;
  if (justify == 'C') left = static_cast<int>(std::floor(x - (w * n) / 2.0));
  for (auto it = glyphs.rbegin(); it != glyphs.rend(); ++it, left += w) {
    Copy(target, strip, QRect(0, *it * h, w, h), QPoint(left, y));
  }
}

// One finished history line; Window turns it into points with max(0, 10 − 2·turns − 3·error), so 1
// turn and 2 errors give 2.
struct Stop {
  int turns;
  int error;
};

// One sample state of the window. Arrow and mark are disc positions, `moving` picks the strip's
// second row, and `button` is the letter of a StartBtnPict file.
struct Scene {
  std::vector<Stop> stops;
  bool line_under_way;
  int score;
  int record;
  int arrow;
  int mark;  // −1: none
  bool moving;
  bool mirrored;
  QString button;  // N, R or D
};

// The main window as the game composes it, from the pictures of one scale (keyed by their plain
// names), at that scale.
QImage Window(const Pictures& pics, const Scene& scene, int s) {
  // The history panel goes at the left, the field at kFieldLeft, and the score panel with the
  // button under it at kRightColumnLeft. Every named picture must be in `pics`, since `at` throws
  // std::out_of_range for a missing name.
  QImage window(main_window::kWidth * s, main_window::kHeight * s, QImage::Format_RGB32);

  QImage history = pics.at("PanelLPict.png").copy();
  int n = 0;
  for (const Stop& stop : scene.stops) {
    ++n;
    // Each line starts from a fresh crop of the line background, because DrawCounter does not
    // erase what is under the figures.
    QImage line = pics.at("PanelLdPict.png").copy(0, 0, history_panel::kLineWidth * s, history_panel::kLineHeight * s);
    const QImage& figures = pics.at("Digit2Pict.png");
    // Turns are clamped to 0–99 and errors to 0–16, so larger values are drawn at the limit.
    DrawCounter(line, figures, std::clamp(stop.turns, 0, 99), history_panel::kTurnsRight * s, 0, 'R');
    DrawCounter(line, figures, std::clamp(stop.error, 0, 16), history_panel::kErrorRight * s, 0, 'R');
    DrawCounter(line, figures, std::max(0, 10 - 2 * stop.turns - 3 * stop.error), history_panel::kPointsRight * s, 0,
                'R');
    Copy(history, line, line.rect(), QPoint(history_panel::kLineLeft, history_panel::LineTop(n)) * s);
  }
  // The marker goes on the line after the last finished one; `n` counts lines from 1.
  if (scene.line_under_way) {
    const QImage& marker = pics.at("StartPict.png");
    Copy(history, marker, marker.rect(), QPoint(history_panel::kMarkerLeft, history_panel::LineTop(n + 1)) * s);
  }
  Copy(window, history, history.rect(), QPoint(0, 0));

  QImage field = pics.at("BackPict.png").copy();
  // Mirroring maps position p to (kPositions − p) % kPositions: position 0 stays 0 and position 1
  // becomes the last position.
  const auto frame = [&](int p) { return scene.mirrored ? (disc::kPositions - p) % disc::kPositions : p; };
  if (scene.mark >= 0) {
    // The mark is drawn before the disc, so the disc covers it where the two overlap; frames are
    // read from column frame(p) of each strip.
    DrawSeeThrough(field, pics.at("FieldMarkPict.png"),
                   QRect(frame(scene.mark) * disc::kMarkFrame, 0, disc::kMarkFrame, disc::kMarkFrame),
                   QPoint(disc::kMarkAt, disc::kMarkAt) * s, s);
  }
  DrawSeeThrough(field, pics.at("WheelPict.png"),
                 QRect(frame(scene.arrow) * disc::kDiscFrame, scene.moving ? disc::kDiscFrame : 0, disc::kDiscFrame,
                       disc::kDiscFrame),
                 QPoint(disc::kDiscAt, disc::kDiscAt) * s, s);
  Copy(window, field, field.rect(), QPoint(main_window::kFieldLeft, 0) * s);

  QImage score = pics.at("PanelRPict.png").copy();
  const QImage& patch = pics.at("PanelRdPict.png");
  // The patch goes on before the counters, which are then drawn over it.
  Copy(score, patch, patch.rect(), QPoint(score_panel::kPatchAt, score_panel::kPatchAt) * s);
  const QImage& figures = pics.at("Digit1Pict.png");
  // Score and record share one centre x and differ only in their top.
  DrawCounter(score, figures, scene.score, score_panel::kCounterCentre * s, score_panel::kScoreTop * s, 'C');
  DrawCounter(score, figures, scene.record, score_panel::kCounterCentre * s, score_panel::kRecordTop * s, 'C');
  Copy(window, score, score.rect(), QPoint(main_window::kRightColumnLeft, 0) * s);

  const QImage& button = pics.at("StartBtnPict" + scene.button + ".png");
  Copy(window, button, button.rect(), QPoint(main_window::kRightColumnLeft, main_window::kStartButtonTop) * s);
  return window;
}

// FastTransformation repeats pixels without blending, so small pictures stay sharp when enlarged.
QImage Scaled(const QImage& image, int factor) {
  return image.scaled(image.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

// A glyph strip laid out as a row, the glyphs one pixel apart.
QImage GlyphRow(const QImage& strip) {
  const int w = strip.width();
  const int h = strip.height() / 11;
  // 11 glyphs with 10 one-pixel gaps between them; glyphs 8 wide give 11 · 9 − 1 = 98.
  QImage row(11 * (w + 1) - 1, h, QImage::Format_RGB32);
  row.fill(kSheetColour);
  for (int k = 0; k < 11; ++k) Copy(row, strip, QRect(0, k * h, w, h), QPoint(k * (w + 1), 0));
  return row;
}

// A 4-pixel checkerboard under the image makes transparent parts visible; drawImage blends the
// image over it.
QImage Checked(const QImage& image) {
  QImage board(image.size(), QImage::Format_RGB32);
  for (int y = 0; y < board.height(); ++y) {
    for (int x = 0; x < board.width(); ++x) {
      board.setPixel(x, y, ((x / 4 + y / 4) % 2) != 0 ? 0xffc8ccd2 : 0xff9aa0a8);
    }
  }
  QPainter painter(&board);
  painter.drawImage(0, 0, image);
  return board;
}

QImage Waveform(const SoundSynth::Samples& samples, int width, int height) {
  QImage wave(width, height, QImage::Format_RGB32);
  wave.fill(QColor(0x1d, 0x22, 0x2b));
  QPainter painter(&wave);
  painter.setPen(QColor(0x3b, 0x43, 0x52));
  painter.drawLine(0, height / 2, width, height / 2);
  painter.setPen(QColor(0xff, 0xb3, 0x2e));
  // Each column covers samples.size() / width samples and draws a vertical line from their lowest
  // to their highest value.
  const double per_column = static_cast<double>(samples.size()) / width;
  for (int x = 0; x < width; ++x) {
    const auto from = static_cast<std::size_t>(x * per_column);
    // The +1 makes neighbouring columns share one sample so the trace has no gaps; std::min keeps
    // the range inside the samples.
    const auto to = std::min(samples.size(), static_cast<std::size_t>((x + 1) * per_column) + 1);
    // lo and hi start at 0, so every column's line reaches the centre line.
    int lo = 0;
    int hi = 0;
    for (std::size_t i = from; i < to; ++i) {
      lo = std::min<int>(lo, samples[i]);
      hi = std::max<int>(hi, samples[i]);
    }
    // The full 16-bit range fills the height with about 2 pixels to spare; at height 64, 32767
    // maps to 32 − 29 = 3 and −32768 maps to 62.
    const auto y = [&](int v) { return height / 2 - v * (height / 2 - 2) / 32768; };
    painter.drawLine(x, y(hi), x, y(lo));
  }
  return wave;
}

// Places pictures left to right with a caption above each, wrapping at the sheet's width.
class Layout {
 public:
  explicit Layout(QImage& sheet) : sheet_(sheet) {}

  // A heading always starts a new row; its text sits 8 pixels down, and the next row begins 24
  // pixels below it.
  void Heading(const QString& text) {
    NewRow();
    y_ += 8;
    Label(text, QPoint(kMargin, y_), 15);
    y_ += 24;
  }

  void Place(const QImage& image, const QString& caption) {
    // The caption is drawn far off the sheet only to measure it, so a column is as wide as the
    // wider of picture and caption.
    const int width = std::max(image.width(), Label(caption, QPoint(-1000, -1000), 11));
    // The row is wrapped only when it already holds something, so a picture wider than the sheet
    // is still placed at the margin.
    if (x_ + width > kSheetWidth - kMargin && x_ > kMargin) NewRow();
    Label(caption, QPoint(x_, y_), 11);
    QPainter painter(&sheet_);
    painter.drawImage(x_, y_ + kLabelHeight, image);
    x_ += width + kMargin;
    row_height_ = std::max(row_height_, image.height() + kLabelHeight);
  }

  void NewRow() {
    // Ending a row that has nothing in it does nothing, so repeated calls add no empty rows.
    if (x_ == kMargin) return;
    x_ = kMargin;
    y_ += row_height_ + kMargin;
    row_height_ = 0;
  }

  // The bottom of the current row plus a margin; Make crops the sheet to this.
  int Bottom() const { return y_ + row_height_ + kMargin; }

 private:
  // Returns the label's width.
  int Label(const QString& text, QPoint at, int size) {
    QPainter painter(&sheet_);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path = Fonts::Outline(text, Fonts::Typeface(size));
    // The outline is moved so that its ink box, not its pen origin, starts at `at`.
    path.translate(at.x() - path.boundingRect().left(), at.y() - path.boundingRect().top());
    painter.fillPath(path, kLabelColour);
    return static_cast<int>(std::ceil(path.boundingRect().width()));
  }

  QImage& sheet_;
  int x_ = kMargin;
  int y_ = kMargin;
  int row_height_ = 0;
};

// Cuts each position's square from one row of a strip. When `composed` is set, the frame is laid
// see-through over the matching square of the background at (origin, origin), as the field shows
// it.
void PlaceFrames(Layout& layout, const QImage& strip, int size, int row, const QString& name, bool composed,
                 const QImage& back, int origin) {
  for (int k = 0; k < disc::kPositions; ++k) {
    QImage frame = strip.copy(k * size, row * size, size, size);
    if (composed) {
      QImage under = back.copy(origin, origin, size, size);
      DrawSeeThrough(under, frame, frame.rect(), QPoint(0, 0));
      frame = under;
    }
    layout.Place(frame, QString("%1 %2").arg(name).arg(k));
  }
}

}  // namespace

QImage ContactSheet::Make() {
  Pictures pics;
  for (const ResourceSet::Picture& p : ResourceSet::Pictures(1)) pics[p.file] = p.image;
  Pictures dense;
  for (const ResourceSet::Picture& p : ResourceSet::Pictures(2)) {
    // "@2x" is taken out of the names so both sets answer to the same keys.
    dense[QString(p.file).replace(QLatin1String("@2x"), QString())] = p.image;
  }

  QImage sheet(kSheetWidth, 6400, QImage::Format_RGB32);
  sheet.fill(kSheetColour);
  Layout layout(sheet);

  layout.Heading("Main window as the game draws it: the 1x pictures shown at 2x");
  const std::vector<Stop> game = {{0, 1}, {0, 0}, {1, 2}, {0, 3}, {0, 0}, {2, 0}, {0, 1}, {0, 2}, {3, 1}, {0, 0}};
  // The braces fill Scene in field order: stops, line under way, score, record, arrow, mark,
  // moving, mirrored, button.
  layout.Place(Scaled(Window(pics, {game, false, 52, 64, 0, -1, false, false, "N"}, 1), 2), "ready: last game and record");
  layout.Place(Scaled(Window(pics, {{game.begin(), game.begin() + 4}, true, 26, 64, 11, 20, true, false, "D"}, 1), 2),
               "running, mark shown (motion row)");
  layout.NewRow();
  layout.Place(Scaled(Window(pics, {{game.begin(), game.begin() + 2}, false, 20, 100, 20, 20, false, false, "R"}, 1), 2),
               "stopped on the mark, button pushed");
  layout.Place(Scaled(Window(pics, {{}, false, 0, 0, 3, 10, false, true, "D"}, 1), 2), "1 April: mirrored, arrow 3, mark 10");

  layout.Heading("The same on a high-DPI screen: the @2x pictures at 2x, and scaled smoothly to 1.5x");
  const std::vector<Stop> late = {{16, 13}, {12, 9}, {0, 0}, {10, 16}, {1, 1}, {11, 4}, {0, 2}, {13, 11}};
  // Built from the 2x pictures at scale 2; scaling it to 3/4 of its size below shows it at 1.5
  // times the logical size.
  const QImage crisp = Window(dense, {late, true, 29, 64, 7, 21, true, false, "D"}, 2);
  layout.Place(crisp, "running, two-digit figures, 2x");
  layout.Place(crisp.scaled(crisp.size() * 3 / 4, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), "the same at 1.5x");
  layout.NewRow();
  layout.Place(Scaled(Window(pics, {late, true, 29, 64, 7, 21, true, false, "D"}, 1), 2),
               "the same from the 1x pictures, pixel-doubled");

  const QImage& back = pics.at("BackPict.png");
  layout.Heading("WheelPict, top row (standing, slow), over BackPict");
  PlaceFrames(layout, pics.at("WheelPict.png"), disc::kDiscFrame, 0, "W", true, back, disc::kDiscAt);
  layout.Heading("WheelPict, bottom row (fast), over BackPict");
  PlaceFrames(layout, pics.at("WheelPict.png"), disc::kDiscFrame, 1, "W'", true, back, disc::kDiscAt);
  layout.Heading("FieldMarkPict over BackPict");
  PlaceFrames(layout, pics.at("FieldMarkPict.png"), disc::kMarkFrame, 0, "M", true, back, disc::kMarkAt);
  layout.Heading("Raw frames: pure white is see-through");
  layout.Place(pics.at("WheelPict.png").copy(0, 0, disc::kDiscFrame * 6, disc::kDiscFrame * 2), "WheelPict frames 0-5");
  layout.Place(pics.at("FieldMarkPict.png").copy(0, 0, disc::kMarkFrame * 5, disc::kMarkFrame),
               "FieldMarkPict frames 0-4");

  layout.Heading("Pictures");
  layout.Place(back, "BackPict");
  for (const char* name : {"PanelLPict.png", "PanelRPict.png", "PanelRdPict.png"}) {
    layout.Place(Scaled(pics.at(name), 2), QString(name) + " (2x)");
  }
  layout.NewRow();
  for (const char* name : {"Digit1Pict.png", "Digit2Pict.png"}) {
    layout.Place(Scaled(GlyphRow(pics.at(name)), 4), QString(name) + " as a row (4x)");
  }
  for (const char* name : {"PanelLdPict.png", "StartPict.png"}) {
    layout.Place(Scaled(pics.at(name), 4), QString(name) + " (4x)");
  }
  for (const char* name : {"StartBtnPictN.png", "StartBtnPictR.png", "StartBtnPictD.png", "StartBtnPictM.png"}) {
    layout.Place(Scaled(pics.at(name), 3), QString(name) + " (3x)");
  }
  layout.NewRow();
  for (const char* name : {"IconPict.png", "KestraworkPict.png", "TargetSystemPict.png"}) {
    layout.Place(Scaled(pics.at(name), 6), QString(name) + " (6x)");
  }
  for (const ResourceSet::Picture& cursor : ResourceSet::Cursors(1)) {
    QImage shown = Checked(Scaled(cursor.image, 6));
    // The hot spot comes from the cursor's "HotSpot" text entry as "X,Y" and is boxed at six times
    // its coordinates.
    const QStringList hot = cursor.image.text("HotSpot").split(',');
    QPainter painter(&shown);
    painter.setPen(QColor(0xe0, 0x20, 0x60));
    painter.drawRect(hot[0].toInt() * 6, hot[1].toInt() * 6, 5, 5);
    painter.end();
    layout.Place(shown, cursor.file + " (6x, hot spot boxed)");
  }
  layout.NewRow();
  for (const char* name : {"IconPict.png", "KestraworkPict.png"}) layout.Place(pics.at(name), name);
  layout.Place(pics.at("TargetSystemPict.png").copy(0, 32, 16, 8), "badge tile");

  layout.Heading("The @2x pictures (shown 2x where small), the 2x cursors and the desktop icons");
  for (const char* name : {"PanelLPict.png", "PanelRPict.png"}) layout.Place(dense.at(name), QString(name) + " @2x");
  for (const char* name : {"Digit1Pict.png", "Digit2Pict.png"}) {
    layout.Place(Scaled(GlyphRow(dense.at(name)), 2), QString(name) + " @2x as a row (2x)");
  }
  for (const char* name : {"StartBtnPictN.png", "StartBtnPictD.png"}) {
    layout.Place(Scaled(dense.at(name), 2), QString(name) + " @2x (2x)");
  }
  layout.NewRow();
  for (const char* name : {"IconPict.png", "KestraworkPict.png"}) layout.Place(Scaled(dense.at(name), 3), QString(name) + " @2x (3x)");
  // The same tile as the 1x badge, at twice the coordinates and size.
  layout.Place(Scaled(dense.at("TargetSystemPict.png").copy(0, 64, 32, 16), 6), "badge tile @2x (6x)");
  for (const ResourceSet::Picture& cursor : ResourceSet::Cursors(2)) layout.Place(Checked(Scaled(cursor.image, 3)), cursor.file + " (3x)");
  layout.NewRow();
  for (const ResourceSet::Picture& icon : ResourceSet::DesktopIcons()) layout.Place(Checked(icon.image), icon.file);

  layout.Heading("Sounds");
  const std::pair<const char*, SoundSynth::Samples> sounds[] = {
      {"StopSnd", SoundSynth::Stop()}, {"HitSnd", SoundSynth::Hit()},
      {"LockSnd", SoundSynth::Lock()}, {"EndSnd", SoundSynth::End()},
      {"SoundVolSnd", SoundSynth::VolumeSample()}, {"SilenceSnd", SoundSynth::Silence()}};
  for (const auto& [name, samples] : sounds) {
    // The length in milliseconds is samples · 1000 / kSampleRate.
    const double ms = 1000.0 * static_cast<double>(samples.size()) / SoundSynth::kSampleRate;
    layout.Place(Waveform(samples, 480, 64), QString("%1  %2 ms").arg(name).arg(ms, 0, 'f', 0));
  }
  return sheet.copy(0, 0, kSheetWidth, layout.Bottom());
}

}  // namespace mawarin::assets
