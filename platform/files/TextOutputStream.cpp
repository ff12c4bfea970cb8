#include "platform/files/TextOutputStream.h"

#include <utility>

#include "platform/base/internal/UniqueFd.h"

namespace mawarin {

namespace {
constexpr mode_t kNewFileMode = 0666;  // narrowed by the user's umask
}

Ref<TextOutputStream> TextOutputStream::Create(const Ref<FolderItem>& file) {
  const std::string path = file->NativePath();
  // Not truncated on opening: a FIFO or device at the name must be refused untouched first.
  UniqueFd fd = Open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK, kNewFileMode);
  if (!fd.Valid()) throw IOException("cannot create " + path, errno);
  struct stat st {};
  if (::fstat(fd.Get(), &st) != 0) throw IOException("cannot create " + path, errno);
  if (!S_ISREG(st.st_mode)) throw IOException(path + " is not a plain file", EINVAL);
  if (::ftruncate(fd.Get(), 0) != 0) throw IOException("cannot empty " + path, errno);
  return New<TextOutputStream>(Opened(), fd.Release(), path);
}

Ref<TextOutputStream> TextOutputStream::CreateNew(const Ref<FolderItem>& file) {
  const std::string path = file->NativePath();
  UniqueFd fd = Open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, kNewFileMode);
  if (!fd.Valid()) throw IOException("cannot create " + path, errno);
  return New<TextOutputStream>(Opened(), fd.Release(), path);
}

Ref<TextOutputStream> TextOutputStream::CreateReplacement(const Ref<FolderItem>& file,
                                                          const Ref<FolderItem>& model) {
  const std::string path = file->NativePath();
  struct stat like {};
  const bool has_model = ::stat(model->NativePath().c_str(), &like) == 0 && S_ISREG(like.st_mode);
  UniqueFd fd = Open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, has_model ? 0600 : kNewFileMode);
  if (!fd.Valid() && errno == EEXIST) return {};
  if (!fd.Valid()) throw IOException("cannot create " + path, errno);
  if (has_model) {
    // The owner first: a change of owner may clear bits that the mode then sets again. Only
    // root may give a file away; anyone may keep the group where they belong to it.
    if ((like.st_uid != ::geteuid() || like.st_gid != ::getegid()) &&
        ::fchown(fd.Get(), like.st_uid, like.st_gid) != 0) {
      [[maybe_unused]] const int group_only = ::fchown(fd.Get(), static_cast<uid_t>(-1), like.st_gid);
    }
    if (::fchmod(fd.Get(), like.st_mode & 0777) != 0) throw IOException("cannot set the mode of " + path, errno);
  }
  return New<TextOutputStream>(Opened(), fd.Release(), path);
}

TextOutputStream::TextOutputStream(Opened, int fd, std::string path) : fd_(fd), path_(std::move(path)) {}

TextOutputStream::~TextOutputStream() {
  if (fd_ >= 0) ::close(fd_);
}

void TextOutputStream::Write(std::string_view bytes) {
  if (fd_ < 0) throw IOException("write to a closed stream of " + path_, EBADF);
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw IOException("cannot write " + path_, errno);
    if (n == 0) throw IOException("cannot write " + path_, EIO);
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void TextOutputStream::Close() {
  if (fd_ < 0) return;
  const int fd = std::exchange(fd_, -1);
  // The descriptor is gone after close even when it reports an error, so it is never retried;
  // an interruption is no failure of the data.
  if (::close(fd) != 0 && errno != EINTR) throw IOException("cannot close " + path_, errno);
}

}  // namespace mawarin
