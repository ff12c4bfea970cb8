/*
 * Takes a non-blocking exclusive flock on a duplicate of an open stream's descriptor and wraps it
 * in a WriteLock, which closes that descriptor when destroyed.
 */
#include "platform/WriteLock.h"

#include <sys/file.h>

#include "platform/UniqueFd.h"

namespace mawarin {

Ref<WriteLock> WriteLock::Take(const TextOutputStream& stream) {
  const std::string& path = stream.path_;
  if (stream.fd_ < 0) throw IOException("cannot lock the closed stream of " + path, EBADF);
  // A descriptor of its own, so that the lock outlives the stream's Close.
  UniqueFd fd(::fcntl(stream.fd_, F_DUPFD_CLOEXEC, 0));
  if (!fd.Valid()) throw IOException("cannot lock " + path, errno);
  int locked;
  do {
    locked = ::flock(fd.Get(), LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  // Another descriptor holds the lock, so the caller gets an empty reference rather than an
  // exception.
  if (locked != 0 && errno == EWOULDBLOCK) return {};
  struct stat mine {}, named {};
  if (::fstat(fd.Get(), &mine) != 0) throw IOException("cannot lock " + path, errno);
  // A file unlinked or replaced under its path since opening also gives an empty reference.
  if (mine.st_nlink == 0 || ::lstat(path.c_str(), &named) != 0 || named.st_dev != mine.st_dev ||
      named.st_ino != mine.st_ino) {
    return {};
  }
  return New<WriteLock>(Taken(), fd.Release());
}

WriteLock::WriteLock(Taken, int fd) : fd_(fd) {}

WriteLock::~WriteLock() { ::close(fd_); }

}  // namespace mawarin
