// Writes the game's pictures, sounds and cursors into a resources folder, and on request a
// contact sheet of all of them.
//
//   mawarin_assetgen <resources folder> [--contact-sheet <file.png>]

#include <QGuiApplication>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "assets/ContactSheet.h"
#include "assets/ResourceSet.h"

int main(int argc, char** argv) {
  // The offscreen platform lets the tool run without a display. The final 0 keeps any value
  // already set in the environment.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication application(argc, argv);
  const QStringList args = QGuiApplication::arguments();

  QString folder;
  QString sheet;
  // The first argument that does not start with "--" becomes the folder. A second such argument,
  // an unknown option, or --contact-sheet without a file name prints the usage and exits with 2.
  for (int i = 1; i < args.size(); ++i) {
    if (args[i] == "--contact-sheet" && i + 1 < args.size()) {
      sheet = args[++i];
    } else if (folder.isEmpty() && !args[i].startsWith("--")) {
      folder = args[i];
    } else {
      std::fprintf(stderr, "usage: %s <resources folder> [--contact-sheet <file.png>]\n", argv[0]);
      return 2;
    }
  }
  // Either output alone is enough to run; asking for neither is a usage error.
  if (folder.isEmpty() && sheet.isEmpty()) {
    std::fprintf(stderr, "usage: %s <resources folder> [--contact-sheet <file.png>]\n", argv[0]);
    return 2;
  }

  try {
    if (!folder.isEmpty()) mawarin::assets::ResourceSet::WriteAll(folder);
    if (!sheet.isEmpty() && !mawarin::assets::ContactSheet::Make().save(sheet, "png")) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(sheet));
      return 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "mawarin_assetgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
