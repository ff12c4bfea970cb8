#pragma once

// Hooks into the base room, for tests (and the in-process probes in bench/) only.

namespace mawarin::seams {

// How many exceptions the handler boundary has reported so far.
int ReportedExceptionCount();

// MemoryBlock::Create gives empty references, as when memory runs out.
void FailMemoryBlocks(bool fail);

}  // namespace mawarin::seams
