#pragma once

#include <cstddef>

#include "platform/base/Object.h"

namespace mawarin {

class MemoryBlock;

// Where MemoryBlock::Create gets its blocks: the heap, unless a test makes memory run out
// (BaseSeams.h). Used inside the platform only.
using MemoryBlockSource = Ref<MemoryBlock> (*)(std::size_t size);

// nullptr puts the heap back.
void UseMemoryBlockSource(MemoryBlockSource source);

}  // namespace mawarin
