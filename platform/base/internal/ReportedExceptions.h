#pragma once

namespace mawarin {

// How many exceptions ReportUnhandledException has reported in this run. Used inside the
// platform only.
int ReportedExceptionsSoFar();

}  // namespace mawarin
