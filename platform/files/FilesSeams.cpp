/*
 * Test hooks that swap the files code's sources of random words, resources folder and
 * extended-attribute calls; each hook stores its value in a file-local variable and installs a
 * plain function that reads it back.
 */
#include "platform/files/FilesSeams.h"

#include <cerrno>
#include <random>

#include "platform/files/internal/AttributeCalls.h"
#include "platform/files/internal/RandomWordSource.h"
#include "platform/files/internal/ResourcesFolderSource.h"

namespace mawarin::seams {

namespace {

std::mt19937_64 g_seeded_words;
std::uint64_t SeededWord() { return g_seeded_words(); }

std::string g_resources_folder;
std::string SetFolder() { return g_resources_folder; }

ssize_t NoAttributeToGet(const char*, const char*, void*, std::size_t) {
  errno = ENOTSUP;
  return -1;
}
int NoAttributeToSet(const char*, const char*, const void*, std::size_t, int) {
  errno = ENOTSUP;
  return -1;
}
constexpr AttributeCalls kWithoutAttributes{NoAttributeToGet, NoAttributeToSet};

}  // namespace

void SeedUnguessableNames(std::uint64_t seed) {
  // Seeding again restarts the sequence, so the same seed gives the same names.
  g_seeded_words.seed(seed);
  UseRandomWordSource(SeededWord);
}

void SetResourcesFolder(const std::string& path) {
  g_resources_folder = path;
  UseResourcesFolderSource(SetFolder);
}

void UseRealResourcesFolder() { UseResourcesFolderSource(nullptr); }

void SetExtendedAttributesUnsupported(bool unsupported) {
  UseAttributeCalls(unsupported ? &kWithoutAttributes : nullptr);
}

}  // namespace mawarin::seams
