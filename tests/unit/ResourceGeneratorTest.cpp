#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>

#include "assets/ContactSheet.h"
#include "assets/ResourceSet.h"
#include "harness/TempFolder.h"
#include "tests/support/ResourceFiles.h"

namespace mawarin {
namespace {

namespace fs = std::filesystem;

// The files the build expects the generator to write, as it read them from the names' header.
std::set<std::string> BuildsResourceNames() {
  std::set<std::string> names;
  std::istringstream list(MAWARIN_RESOURCE_NAMES);
  for (std::string name; std::getline(list, name, ',');) names.insert(name);
  return names;
}

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs the whole generator once more, here, and compares with what the build wrote: the same
// bytes prove that the output does not vary from run to run and that the build's copy is
// current with the generator's code.
TEST(ResourceGenerator, WritesTheBuildsExactFilesIntoANewFolder) {
  const harness::TempFolder scratch("mawarin-assets");
  const fs::path folder = scratch.Path() / "app" / "Resources";
  assets::ResourceSet::WriteAll(QString::fromStdString(folder.string()));

  std::set<std::string> written;
  for (const auto& entry : fs::directory_iterator(folder)) written.insert(entry.path().filename().string());
  // 17 pictures and 3 cursors, each also at twice the pixels; 6 sounds; 4 sizes of the desktop icon.
  EXPECT_EQ(written.size(), 50U);
  // A file the build does not know of would be left out of its outputs; one it expects and never
  // gets would leave the build out of date for good.
  EXPECT_EQ(written, BuildsResourceNames());
  for (const std::string& name : written) {
    SCOPED_TRACE(name);
    const QByteArray fresh = ReadAll(QString::fromStdString((folder / name).string()));
    const QByteArray built = ReadAll(test::ResourcePath(QString::fromStdString(name)));
    EXPECT_FALSE(fresh.isEmpty());
    EXPECT_TRUE(fresh == built) << "differs from the build's copy";
  }
}

TEST(ResourceGenerator, FailsLoudlyWhenTheFolderCannotBeMade) {
  const harness::TempFolder scratch("mawarin-assets");
  const fs::path blocker = scratch.Path() / "not-a-folder";
  std::ofstream(blocker) << "x";
  EXPECT_THROW(assets::ResourceSet::WriteAll(QString::fromStdString((blocker / "Resources").string())),
               std::runtime_error);
}

// The sheet is made only on request, so nothing else would notice it breaking.
TEST(ResourceGenerator, MakesAContactSheet) {
  const QImage sheet = assets::ContactSheet::Make();
  EXPECT_FALSE(sheet.isNull());
  EXPECT_GT(sheet.height(), 192);
}

}  // namespace
}  // namespace mawarin
