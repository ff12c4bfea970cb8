#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/Object.h"

namespace mawarin {

// A fixed-size, zero-filled buffer of bytes with typed stores at byte offsets. Integers are in
// the processor's byte order. An access that does not fit inside the block throws
// OutOfBoundsException.
class MemoryBlock : public Object {
 public:
  explicit MemoryBlock(std::size_t size);

  // A new block, or an empty reference when the memory cannot be had.
  static Ref<MemoryBlock> Create(std::size_t size);

  std::size_t Size() const { return bytes_.size(); }
  const std::uint8_t* Data() const { return bytes_.data(); }

  std::uint8_t Byte(std::size_t offset) const;
  void SetByte(std::size_t offset, std::uint8_t value);
  std::int16_t Short(std::size_t offset) const;
  void SetShort(std::size_t offset, std::int16_t value);
  std::int32_t Long(std::size_t offset) const;
  void SetLong(std::size_t offset, std::int32_t value);

  // A length-prefixed string: one length byte, then that many bytes (at most 255).
  std::string PString(std::size_t offset) const;
  void SetPString(std::size_t offset, const std::string& value);

 private:
  void Check(std::size_t offset, std::size_t width) const;
  // A whole number stored at the offset in the processor's byte order.
  template <class T>
  T Load(std::size_t offset) const;
  template <class T>
  void Store(std::size_t offset, T value);

  std::vector<std::uint8_t> bytes_;
};

}  // namespace mawarin
