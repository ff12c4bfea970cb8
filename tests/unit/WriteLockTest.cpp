#include <gtest/gtest.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "platform/files/FolderItem.h"
#include "platform/files/TextOutputStream.h"
#include "platform/files/WriteLock.h"
#include "tests/support/TempConfigHome.h"

namespace mawarin {
namespace {

namespace fs = std::filesystem;

// Runs the action on a thread of its own where every flock fails with ENOLCK, as on a network
// folder without a lock service; false when the system lets no thread filter its calls.
bool WhereFlockFailsWithNoLocks(const std::function<void()>& action) {
  bool filtered = false;
  std::thread thread([&] {
    sock_filter program[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_flock, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOLCK),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog filter{static_cast<unsigned short>(std::size(program)), program};
    // Both hold for this thread alone and end with it.
    filtered = ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
    if (filtered) action();
  });
  thread.join();
  return filtered;
}

class WriteLockTest : public testing::Test {
 protected:
  // Whether another descriptor of the file can take the lock now.
  bool OthersCanLock() const {
    const int other = ::open(file_.c_str(), O_RDONLY | O_CLOEXEC);
    const bool locked = ::flock(other, LOCK_EX | LOCK_NB) == 0;
    ::close(other);
    return locked;
  }

  test::TempConfigHome home_;
  fs::path file_ = home_.Home() / "being-written";
  Ref<TextOutputStream> out_ = TextOutputStream::CreateNew(New<FolderItem>(file_));
};

TEST_F(WriteLockTest, HoldsTheFileForAsLongAsItLivesEvenAfterTheStreamCloses) {
  Ref<WriteLock> lock = WriteLock::Take(*out_);
  ASSERT_TRUE(lock);
  EXPECT_TRUE(lock->Holds());
  out_->Close();
  EXPECT_FALSE(OthersCanLock());
  lock.Clear();
  EXPECT_TRUE(OthersCanLock());
}

// Another process deletes the file as abandoned while it holds the lock: the file is no longer the
// writer's to write.
TEST_F(WriteLockTest, NoLockWhileAnotherHoldsTheFile) {
  const int other = ::open(file_.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  EXPECT_FALSE(WriteLock::Take(*out_));
  ::close(other);
}

// Only "held by another" takes the file away; where the filesystem keeps no locks the writer goes
// on with a lock that holds nothing.
TEST_F(WriteLockTest, WhereTheFilesystemKeepsNoLocksTheLockHoldsNothing) {
  Ref<WriteLock> lock;
  if (!WhereFlockFailsWithNoLocks([&] { lock = WriteLock::Take(*out_); })) {
    GTEST_SKIP() << "this system lets no thread filter its own calls";
  }
  ASSERT_TRUE(lock);
  EXPECT_FALSE(lock->Holds());
  EXPECT_TRUE(OthersCanLock());
}

TEST_F(WriteLockTest, NoLockOnAFileThatLostItsName) {
  fs::remove(file_);
  EXPECT_FALSE(WriteLock::Take(*out_));
}

}  // namespace
}  // namespace mawarin
