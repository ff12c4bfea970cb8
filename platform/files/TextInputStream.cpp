/*
 * Opens a file read-only and non-blocking, and keeps the descriptor only when fstat shows a plain
 * file. It reads in chunks of up to 4096 bytes until the count is reached or the file ends. Close
 * or the destructor, whichever runs first, closes the descriptor.
 */
#include "platform/files/TextInputStream.h"

#include <algorithm>
#include <utility>

#include "platform/base/internal/UniqueFd.h"

namespace mawarin {

Ref<TextInputStream> TextInputStream::Open(const Ref<FolderItem>& file) {
  const std::string path = file->NativePath();
  // Non-blocking, so that a FIFO at the name is refused instead of waiting for a writer.
  UniqueFd fd = mawarin::Open(path.c_str(), O_RDONLY | O_NONBLOCK);
  if (!fd.Valid()) throw IOException("cannot open " + path, errno);
  struct stat st {};
  if (::fstat(fd.Get(), &st) != 0) throw IOException("cannot open " + path, errno);
  if (!S_ISREG(st.st_mode)) throw IOException(path + " is not a plain file", EINVAL);
  // Release hands the descriptor to the stream; until then UniqueFd closes it on each throw above.
  return New<TextInputStream>(Opened(), fd.Release(), path);
}

TextInputStream::TextInputStream(Opened, int fd, std::string path) : fd_(fd), path_(std::move(path)) {}

TextInputStream::~TextInputStream() {
  if (fd_ >= 0) ::close(fd_);
}

// max_size serves as an unbounded count, so the loop in Read stops only at the end of the file.
std::string TextInputStream::ReadAll() { return Read(std::string().max_size()); }

std::string TextInputStream::Read(std::size_t count) {
  if (fd_ < 0) throw IOException("read from a closed stream of " + path_, EBADF);
  std::string bytes;
  char buffer[4096];
  while (bytes.size() < count) {
    const ssize_t n = ::read(fd_, buffer, std::min(sizeof buffer, count - bytes.size()));
    // An interrupted read is tried again, and it does not count as a failure.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw IOException("cannot read " + path_, errno);
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  return bytes;
}

void TextInputStream::Close() {
  if (fd_ < 0) return;
  ::close(std::exchange(fd_, -1));
}

}  // namespace mawarin
