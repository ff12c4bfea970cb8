/*
 * Takes a non-blocking exclusive lock on a duplicate of an open output stream's descriptor. It
 * gives an empty reference when the lock is held elsewhere, or when the file has no links left or
 * StillNamed rejects it.
 */
#include "platform/files/WriteLock.h"

#include "platform/base/internal/UniqueFd.h"

namespace mawarin {

Ref<WriteLock> WriteLock::Take(const TextOutputStream& stream) {
  const std::string& path = stream.path_;
  if (stream.fd_ < 0) throw IOException("cannot lock the closed stream of " + path, EBADF);
  // A descriptor of its own, so that the lock outlives the stream's Close.
  UniqueFd fd(::fcntl(stream.fd_, F_DUPFD_CLOEXEC, 0));
  if (!fd.Valid()) throw IOException("cannot lock " + path, errno);
  const bool held = TryLockExclusive(fd.Get());
  // Any other lock failure does not stop the call: the lock is still returned, with held set to
  // false.
  if (!held && errno == EWOULDBLOCK) return {};
  struct stat mine {};
  if (::fstat(fd.Get(), &mine) != 0) throw IOException("cannot lock " + path, errno);
  if (mine.st_nlink == 0 || !StillNamed(path.c_str(), mine)) return {};
  return New<WriteLock>(Taken(), fd.Release(), held);
}

WriteLock::WriteLock(Taken, int fd, bool held) : fd_(fd), held_(held) {}

WriteLock::~WriteLock() { ::close(fd_); }

}  // namespace mawarin
