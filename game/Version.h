#pragma once

namespace mawarin {

// The program's version, three numbers joined by points.
const char* ProgramVersion();

}  // namespace mawarin
