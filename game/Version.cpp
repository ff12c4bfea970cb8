/*
 * Gives the program's version as a fixed string that lasts for the whole run.
 */
#include "game/Version.h"

namespace mawarin {

// The three numbers are part of the string itself, so the same string comes back on each call.
const char* ProgramVersion() { return "1.0.0"; }

}  // namespace mawarin
