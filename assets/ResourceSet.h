#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace mawarin::assets {

// Everything the game loads from its resources folder, under the names of ResourceNames: the
// pictures, sounds and cursors, every picture and cursor also at twice the pixels ("Name@2x.png")
// for high-DPI screens, and the program's icon for the desktop in the sizes of the icon theme.
class ResourceSet {
 public:
  struct Picture {
    QString file;
    QImage image;
  };
  struct File {
    QString file;
    QByteArray bytes;
  };

  static constexpr std::array kScales = {1, 2};

  // The file of a picture at a scale: "Name.png" at 1, "Name@2x.png" at 2.
  static QString FileName(const QString& name, int scale);

  static std::vector<Picture> Pictures(int scale);
  static std::vector<Picture> Cursors(int scale);  // stamped with their hot spots
  static std::vector<Picture> DesktopIcons();
  static std::vector<File> Sounds();               // encoded WAV files

  // Every file, encoded as it is stored.
  static std::vector<File> Files();

  // Writes every file into the folder, making it if needed. Throws std::runtime_error when a
  // file cannot be written.
  static void WriteAll(const QString& folder);

  static QByteArray EncodePng(const QImage& image);
};

}  // namespace mawarin::assets
