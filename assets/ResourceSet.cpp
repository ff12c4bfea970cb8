/*
 * Builds every resource file in memory and then writes it out. Pictures and Cursors draw each
 * image at a given scale and give it its scaled file name. DesktopIcons and Sounds are produced
 * once. Files encodes all of them, as PNG for images and WAV bytes for sounds, and WriteAll is the
 * one call that touches the disk. The order of each returned list is the order in which the files
 * are produced and written.
 */
#include "assets/ResourceSet.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <stdexcept>
#include <string_view>

#include "assets/ButtonArt.h"
#include "assets/CursorArt.h"
#include "assets/DiscArt.h"
#include "assets/EmblemArt.h"
#include "assets/PanelArt.h"
#include "assets/SoundSynth.h"
#include "assets/WavFile.h"
#include "game/ResourceNames.h"

namespace mawarin::assets {

namespace {

// The ResourceNames entries arrive as string_views, which need not end in a null, so the size is
// passed explicitly.
QString Name(std::string_view name) { return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())); }

}  // namespace

QString ResourceSet::FileName(const QString& name, int scale) {
  if (scale == 1) return name;
  const qsizetype dot = name.lastIndexOf('.');
  return name.left(dot) + QString("@%1x").arg(scale) + name.mid(dot);
}

std::vector<ResourceSet::Picture> ResourceSet::Pictures(int scale) {
  // The background and the score panel are drawn once and then passed on. The field mark and the
  // disc are made from this background, and the score patch from this panel, so each matches the
  // picture it lies on.
  const QImage back = DiscArt::Back(scale);
  const QImage score_panel = PanelArt::ScorePanel(scale);
  std::vector<Picture> pictures = {
      {Name(ResourceNames::kIconPict), EmblemArt::Icon(scale)},
      {Name(ResourceNames::kKestraworkPict), EmblemArt::MakerLogo(scale)},
      {Name(ResourceNames::kTargetSystemPict), EmblemArt::TargetSystem(scale)},
      {Name(ResourceNames::kBackPict), back},
      {Name(ResourceNames::kFieldMarkPict), DiscArt::FieldMark(back, scale)},
      {Name(ResourceNames::kWheelPict), DiscArt::Disc(back, scale)},
      {Name(ResourceNames::kStartBtnPictN), ButtonArt::Normal(scale)},
      {Name(ResourceNames::kStartBtnPictR), ButtonArt::Pushed(scale)},
      {Name(ResourceNames::kStartBtnPictD), ButtonArt::Disabled(scale)},
      {Name(ResourceNames::kStartBtnPictM), ButtonArt::Mask(scale)},
      {Name(ResourceNames::kPanelRPict), score_panel},
      {Name(ResourceNames::kPanelLPict), PanelArt::HistoryPanel(scale)},
      {Name(ResourceNames::kDigit1Pict), PanelArt::ScoreFigures(scale)},
      {Name(ResourceNames::kDigit2Pict), PanelArt::LineFigures(scale)},
      {Name(ResourceNames::kPanelRdPict), PanelArt::ScorePatch(score_panel, scale)},
      {Name(ResourceNames::kPanelLdPict), PanelArt::LinePatch(scale)},
      {Name(ResourceNames::kStartPict), PanelArt::LineMarker(scale)},
  };
  // The scale suffix is applied here, once for every entry; the list above holds the plain names.
  for (Picture& picture : pictures) picture.file = FileName(picture.file, scale);
  return pictures;
}

std::vector<ResourceSet::Picture> ResourceSet::Cursors(int scale) {
  std::vector<Picture> cursors;
  for (const int number : ResourceNames::kCursors) {
    // Each cursor number gives both its file name and its drawing. The scale suffix is added the
    // same way as for pictures.
    cursors.push_back({FileName(Name(ResourceNames::CursorFile(number)), scale),
                       CursorArt::Stamped(CursorArt::Make(number, scale))});
  }
  return cursors;
}

std::vector<ResourceSet::Picture> ResourceSet::DesktopIcons() {
  std::vector<Picture> icons;
  for (const int size : ResourceNames::kDesktopIconSizes) {
    // Desktop icons are named by pixel size and pass through no FileName call, so they carry no
    // scale suffix.
    icons.push_back({Name(ResourceNames::DesktopIconFile(size)), EmblemArt::DesktopIcon(size)});
  }
  return icons;
}

std::vector<ResourceSet::File> ResourceSet::Sounds() {
  return {
      {Name(ResourceNames::kSoundVolSnd), WavFile::Encode(SoundSynth::VolumeSample())},
      {Name(ResourceNames::kSilenceSnd), WavFile::Encode(SoundSynth::Silence())},
      {Name(ResourceNames::kStopSnd), WavFile::Encode(SoundSynth::Stop())},
      {Name(ResourceNames::kHitSnd), WavFile::Encode(SoundSynth::Hit())},
      {Name(ResourceNames::kLockSnd), WavFile::Encode(SoundSynth::Lock())},
      {Name(ResourceNames::kEndSnd), WavFile::Encode(SoundSynth::End())},
  };
}

// The PNG is written into an in-memory buffer over bytes. A failed write throws std::runtime_error
// carrying Qt's error text, instead of returning empty bytes.
QByteArray ResourceSet::EncodePng(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  if (!writer.write(image)) throw std::runtime_error("cannot encode a PNG: " + writer.errorString().toStdString());
  return bytes;
}

std::vector<ResourceSet::File> ResourceSet::Files() {
  std::vector<File> files;
  // For each scale, the pictures come first and then the cursors. Icons and sounds follow once,
  // after all the scaled files.
  for (const int scale : kScales) {
    for (const Picture& p : Pictures(scale)) files.push_back({p.file, EncodePng(p.image)});
    for (const Picture& c : Cursors(scale)) files.push_back({c.file, EncodePng(c.image)});
  }
  for (const Picture& icon : DesktopIcons()) files.push_back({icon.file, EncodePng(icon.image)});
  // Sounds() returns a temporary vector, so the range-for keeps it alive and its encoded bytes are
  // moved, not copied.
  for (File& s : Sounds()) files.push_back(std::move(s));
  return files;
}

void ResourceSet::WriteAll(const QString& folder) {
  // mkpath also succeeds when the folder already exists; only a failure to create it throws.
  if (!QDir().mkpath(folder)) throw std::runtime_error("cannot make " + folder.toStdString());
  const QDir dir(folder);
  for (const File& f : Files()) {
    QFile out(dir.filePath(f.file));
    // Truncate replaces an older file of the same name. A short write counts as a failure just as
    // a failed open does. The first failure stops the run, and the files written before it stay on
    // disk.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(f.bytes) != f.bytes.size()) {
      throw std::runtime_error("cannot write " + out.fileName().toStdString());
    }
  }
}

}  // namespace mawarin::assets
