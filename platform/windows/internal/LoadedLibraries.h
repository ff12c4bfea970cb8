#pragma once

namespace mawarin {

// Marks every shared object that the process has loaded now so that it stays loaded until the
// process ends: a later dlclose, by whoever opened it, leaves it in place.
//
// The runtime calls it just before Qt's application object goes. Natively on Wayland, Qt
// initialises EGL at the first window it decorates, and Mesa loads a GL driver for it (its
// software one, with LLVM, on a compositor without a GPU) that the program never draws with. Qt's
// teardown terminates EGL, which would unload the driver inside main: blocks that the driver
// keeps in its globals for the life of the process (Mesa's processor details on AMD's Zen
// processors, for one) would then lose their last reference, and the leak check at exit would
// report them under no module's name.
void KeepLoadedLibrariesToTheEnd();

}  // namespace mawarin
