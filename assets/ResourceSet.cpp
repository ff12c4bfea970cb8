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

std::vector<ResourceSet::Picture> ResourceSet::Pictures() {
  const QImage back = DiscArt::Back();
  const QImage score_panel = PanelArt::ScorePanel();
  return {
      {"IconPict.png", EmblemArt::Icon()},
      {"KestraworkPict.png", EmblemArt::MakerLogo()},
      {"TargetSystemPict.png", EmblemArt::TargetSystem()},
      {"BackPict.png", back},
      {"FieldMarkPict.png", DiscArt::FieldMark(back)},
      {"WheelPict.png", DiscArt::Wheel(back)},
      {"StartBtnPictN.png", ButtonArt::Normal()},
      {"StartBtnPictR.png", ButtonArt::Pushed()},
      {"StartBtnPictD.png", ButtonArt::Disabled()},
      {"StartBtnPictM.png", ButtonArt::Mask()},
      {"PanelRPict.png", score_panel},
      {"PanelLPict.png", PanelArt::HistoryPanel()},
      {"Digit1Pict.png", PanelArt::ScoreFigures()},
      {"Digit2Pict.png", PanelArt::LineFigures()},
      {"PanelRdPict.png", PanelArt::ScorePatch(score_panel)},
      {"PanelLdPict.png", PanelArt::LinePatch()},
      {"StartPict.png", PanelArt::LineMarker()},
  };
}

std::vector<ResourceSet::Picture> ResourceSet::Cursors() {
  std::vector<Picture> cursors;
  for (const int number : {CursorArt::kButton, CursorArt::kWheelIdle, CursorArt::kWheelRunning}) {
    cursors.push_back({CursorArt::FileName(number), CursorArt::Stamped(CursorArt::Make(number))});
  }
  return cursors;
}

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
  for (const Picture& p : Pictures()) files.push_back({p.file, EncodePng(p.image)});
  for (const Picture& c : Cursors()) files.push_back({c.file, EncodePng(c.image)});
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
