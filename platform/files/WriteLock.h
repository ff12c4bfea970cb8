#pragma once

#include "platform/base/Object.h"
#include "platform/files/TextOutputStream.h"

namespace mawarin {

// Marks a file that this process has just made and is writing, for as long as the lock lives:
// FolderItem::DeleteUnlessInUse, in this process or any other, leaves the file alone. The lock
// sits on the open file itself, so it goes with the process however that ends.
class WriteLock : public Object {
 public:
  // Locks the file that the stream writes. An empty reference when the file was taken away first:
  // another process is deleting it as abandoned, or it is no longer at its name. Where the
  // filesystem keeps no locks the lock holds nothing, and nobody deletes such files as abandoned.
  static Ref<WriteLock> Take(const TextOutputStream& stream);

  // Made only by Take.
  class Taken {
    friend class WriteLock;
    Taken() = default;
  };
  WriteLock(Taken, int fd, bool held);
  ~WriteLock() override;

  // False where the filesystem keeps no locks (ENOLCK: a network folder without a lock service):
  // then nobody else can tell the file is in use, nor remove it as abandoned.
  bool Holds() const { return held_; }

 private:
  int fd_;
  bool held_;
};

}  // namespace mawarin
