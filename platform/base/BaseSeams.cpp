/*
 * Test hooks that read the count of reported exceptions and make MemoryBlock::Create fail by
 * swapping its block source.
 */
#include "platform/base/BaseSeams.h"

#include "platform/base/MemoryBlock.h"
#include "platform/base/internal/MemoryBlockSource.h"
#include "platform/base/internal/ReportedExceptions.h"

namespace mawarin::seams {

namespace {
Ref<MemoryBlock> NoMemory(std::size_t) { return {}; }
}  // namespace

int ReportedExceptionCount() { return ReportedExceptionsSoFar(); }

// false passes nullptr, which puts the heap back.
void FailMemoryBlocks(bool fail) { UseMemoryBlockSource(fail ? NoMemory : nullptr); }

}  // namespace mawarin::seams
