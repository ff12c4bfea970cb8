// A library that one end-to-end test puts in front of the program (LD_PRELOAD), never the
// program itself: it leaks one block as the program starts, so that the leak check at the
// program's exit has a report to write, as it has where a library unloaded during the teardown
// takes the last reference to a block with it.

#include <cstdlib>

namespace {

void* volatile g_block = nullptr;

[[gnu::constructor]] void LeakABlock() {
  g_block = std::malloc(128);
  g_block = nullptr;
}

}  // namespace
