#include "assets/ResourceSet.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <stdexcept>

#include "assets/ButtonArt.h"
#include "assets/CursorArt.h"
#include "assets/DiscArt.h"
#include "assets/EmblemArt.h"
#include "assets/PanelArt.h"
#include "assets/SoundSynth.h"
#include "assets/WavFile.h"

namespace mawarin::assets {

QString ResourceSet::FileName(const QString& name, int scale) {
  if (scale == 1) return name;
  const qsizetype dot = name.lastIndexOf('.');
  return name.left(dot) + QString("@%1x").arg(scale) + name.mid(dot);
}

std::vector<ResourceSet::Picture> ResourceSet::Pictures(int scale) {
  const QImage back = DiscArt::Back(scale);
  const QImage score_panel = PanelArt::ScorePanel(scale);
  std::vector<Picture> pictures = {
      {"IconPict.png", EmblemArt::Icon(scale)},
      {"KestraworkPict.png", EmblemArt::MakerLogo(scale)},
      {"TargetSystemPict.png", EmblemArt::TargetSystem(scale)},
      {"BackPict.png", back},
      {"FieldMarkPict.png", DiscArt::FieldMark(back, scale)},
      {"WheelPict.png", DiscArt::Disc(back, scale)},
      {"StartBtnPictN.png", ButtonArt::Normal(scale)},
      {"StartBtnPictR.png", ButtonArt::Pushed(scale)},
      {"StartBtnPictD.png", ButtonArt::Disabled(scale)},
      {"StartBtnPictM.png", ButtonArt::Mask(scale)},
      {"PanelRPict.png", score_panel},
      {"PanelLPict.png", PanelArt::HistoryPanel(scale)},
      {"Digit1Pict.png", PanelArt::ScoreFigures(scale)},
      {"Digit2Pict.png", PanelArt::LineFigures(scale)},
      {"PanelRdPict.png", PanelArt::ScorePatch(score_panel, scale)},
      {"PanelLdPict.png", PanelArt::LinePatch(scale)},
      {"StartPict.png", PanelArt::LineMarker(scale)},
  };
  for (Picture& picture : pictures) picture.file = FileName(picture.file, scale);
  return pictures;
}

std::vector<ResourceSet::Picture> ResourceSet::Cursors(int scale) {
  std::vector<Picture> cursors;
  for (const int number : {CursorArt::kButton, CursorArt::kWheelIdle, CursorArt::kWheelRunning}) {
    cursors.push_back(
        {FileName(CursorArt::FileName(number), scale), CursorArt::Stamped(CursorArt::Make(number, scale))});
  }
  return cursors;
}

std::vector<ResourceSet::Picture> ResourceSet::DesktopIcons() {
  std::vector<Picture> icons;
  for (const int size : kDesktopIconSizes) icons.push_back({DesktopIconFile(size), EmblemArt::DesktopIcon(size)});
  return icons;
}

QString ResourceSet::DesktopIconFile(int size) { return QString("AppIcon%1.png").arg(size); }

std::vector<ResourceSet::File> ResourceSet::Sounds() {
  return {
      {"SoundVolSnd.wav", WavFile::Encode(SoundSynth::VolumeSample())},
      {"SilenceSnd.wav", WavFile::Encode(SoundSynth::Silence())},
      {"StopSnd.wav", WavFile::Encode(SoundSynth::Stop())},
      {"HitSnd.wav", WavFile::Encode(SoundSynth::Hit())},
      {"LockSnd.wav", WavFile::Encode(SoundSynth::Lock())},
      {"EndSnd.wav", WavFile::Encode(SoundSynth::End())},
  };
}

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
  for (const int scale : kScales) {
    for (const Picture& p : Pictures(scale)) files.push_back({p.file, EncodePng(p.image)});
    for (const Picture& c : Cursors(scale)) files.push_back({c.file, EncodePng(c.image)});
  }
  for (const Picture& icon : DesktopIcons()) files.push_back({icon.file, EncodePng(icon.image)});
  for (File& s : Sounds()) files.push_back(std::move(s));
  return files;
}

void ResourceSet::WriteAll(const QString& folder) {
  if (!QDir().mkpath(folder)) throw std::runtime_error("cannot make " + folder.toStdString());
  const QDir dir(folder);
  for (const File& f : Files()) {
    QFile out(dir.filePath(f.file));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(f.bytes) != f.bytes.size()) {
      throw std::runtime_error("cannot write " + out.fileName().toStdString());
    }
  }
}

}  // namespace mawarin::assets
