/*
 * Blocks come from a replaceable source, the heap by default. Every read or write passes Check
 * against the block's size first. Typed loads and stores copy through memcpy, so an offset needs
 * no alignment.
 */
#include "platform/base/MemoryBlock.h"

#include <cstring>
#include <new>

#include "platform/base/internal/MemoryBlockSource.h"

namespace mawarin {

namespace {

Ref<MemoryBlock> FromHeap(std::size_t size) {
  try {
    // A failed allocation becomes an empty reference, as Create promises when memory runs out.
    return New<MemoryBlock>(size);
  } catch (const std::bad_alloc&) {
    return {};
  }
}

MemoryBlockSource g_source = FromHeap;

}  // namespace

void UseMemoryBlockSource(MemoryBlockSource source) { g_source = source != nullptr ? source : FromHeap; }

MemoryBlock::MemoryBlock(std::size_t size) : bytes_(size, 0) {}

Ref<MemoryBlock> MemoryBlock::Create(std::size_t size) { return g_source(size); }

void MemoryBlock::Check(std::size_t offset, std::size_t width) const {
  // Compares width with size minus offset rather than adding, so nothing wraps. In a block of 8,
  // offset 6 and width 4 throw because 4 > 2, and offset 9 throws at the first test before the
  // subtraction.
  if (offset > bytes_.size() || width > bytes_.size() - offset) {
    throw OutOfBoundsException("memory block access of " + std::to_string(width) +
                               " bytes at offset " + std::to_string(offset) + " in a block of " +
                               std::to_string(bytes_.size()));
  }
}

std::uint8_t MemoryBlock::Byte(std::size_t offset) const {
  Check(offset, 1);
  return bytes_[offset];
}

void MemoryBlock::SetByte(std::size_t offset, std::uint8_t value) {
  Check(offset, 1);
  bytes_[offset] = value;
}

template <class T>
T MemoryBlock::Load(std::size_t offset) const {
  Check(offset, sizeof(T));
  T value;
  std::memcpy(&value, bytes_.data() + offset, sizeof value);
  return value;
}

template <class T>
void MemoryBlock::Store(std::size_t offset, T value) {
  Check(offset, sizeof value);
  std::memcpy(bytes_.data() + offset, &value, sizeof value);
}

std::int16_t MemoryBlock::Short(std::size_t offset) const { return Load<std::int16_t>(offset); }
void MemoryBlock::SetShort(std::size_t offset, std::int16_t value) { Store(offset, value); }
std::int32_t MemoryBlock::Long(std::size_t offset) const { return Load<std::int32_t>(offset); }
void MemoryBlock::SetLong(std::size_t offset, std::int32_t value) { Store(offset, value); }

std::string MemoryBlock::PString(std::size_t offset) const {
  const std::size_t length = Byte(offset);
  // Byte has already proved offset < size, so offset + 1 cannot wrap; in a block of 4, a length
  // byte of 5 at offset 0 fails Check(1, 5).
  Check(offset + 1, length);
  return std::string(reinterpret_cast<const char*>(bytes_.data() + offset + 1), length);
}

void MemoryBlock::SetPString(std::size_t offset, const std::string& value) {
  if (value.size() > 255) throw OutOfBoundsException("a length-prefixed string holds 255 bytes");
  // The whole string is checked before the length byte is written, so a throw leaves the block
  // unchanged.
  Check(offset, 1 + value.size());
  bytes_[offset] = static_cast<std::uint8_t>(value.size());
  std::memcpy(bytes_.data() + offset + 1, value.data(), value.size());
}

}  // namespace mawarin
