// A library that a test loads and unloads: like a GL driver, it keeps a block in its globals for
// the life of the process and never frees it. Unloaded, it takes the block's last reference with
// it, and the leak check at exit reports the block under no module's name.

#include <cstdlib>

namespace {

void* g_kept = std::malloc(128);

}  // namespace

extern "C" void* mawarin_kept_block() { return g_kept; }
