#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <vector>

namespace mawarin::assets {

// Everything the game loads from its resources folder: 17 pictures, 6 sounds and 3 cursors,
// each with its file name.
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

  static std::vector<Picture> Pictures();
  static std::vector<Picture> Cursors();  // stamped with their hot spots
  static std::vector<File> Sounds();      // encoded WAV files

  // Every file, encoded as it is stored.
  static std::vector<File> Files();

  // Writes every file into the folder, making it if needed. Throws std::runtime_error when a
  // file cannot be written.
  static void WriteAll(const QString& folder);

  static QByteArray EncodePng(const QImage& image);
};

}  // namespace mawarin::assets
