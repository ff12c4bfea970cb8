/*
 * Checks MemoryBlock's reads and writes of bytes, 16- and 32-bit integers and length-prefixed
 * strings, its bounds checks, and the empty reference Create gives when allocation is made to
 * fail. It also checks round trips through the MacJapanese text conversion.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/base/MemoryBlock.h"
#include "platform/base/BaseSeams.h"
#include "platform/files/TextEncoding.h"

namespace mawarin {
namespace {

TEST(MemoryBlock, StoresIntegersInTheProcessorsOrderAtAnyOffset) {
  MemoryBlock block(70);
  block.SetShort(0, -3);
  block.SetLong(2, 0x12345678);
  block.SetLong(66, -2);

  std::int16_t s;
  std::int32_t l;
  // Copying the raw bytes out with memcpy shows that the values sit in the host's native byte
  // order.
  std::memcpy(&s, block.Data(), 2);
  std::memcpy(&l, block.Data() + 2, 4);
  EXPECT_EQ(s, -3);
  EXPECT_EQ(l, 0x12345678);
  EXPECT_EQ(block.Short(0), -3);
  EXPECT_EQ(block.Long(2), 0x12345678);
  EXPECT_EQ(block.Long(66), -2);
  // Short fills bytes 0 and 1 and the first Long fills bytes 2 to 5, so byte 6 was never written.
  // The Long at 66 fills the last four bytes of the 70.
  EXPECT_EQ(block.Byte(6), 0) << "a new block is zero-filled";
}

TEST(MemoryBlock, StoresLengthPrefixedStrings) {
  MemoryBlock block(70);
  const std::string name = EncodeMacJapanese("まわりんの設定000001");
  block.SetPString(6, name);
  EXPECT_EQ(block.Byte(6), name.size());
  EXPECT_EQ(block.PString(6), name);
  block.SetPString(6, "");
  EXPECT_EQ(block.PString(6), "");
}

TEST(MemoryBlock, AccessOutsideTheBlockThrows) {
  MemoryBlock block(8);
  EXPECT_THROW(block.Short(7), OutOfBoundsException);
  EXPECT_THROW(block.SetLong(5, 1), OutOfBoundsException);
  EXPECT_THROW(block.Byte(8), OutOfBoundsException);
  EXPECT_THROW(block.SetPString(2, "123456"), OutOfBoundsException);  // 1 + 6 bytes from 2
  // Offset plus four would wrap around size_t here, yet the access must still throw.
  EXPECT_THROW(block.Long(SIZE_MAX - 1), OutOfBoundsException);

  MemoryBlock large(300);
  // A length of 256 cannot be stored in the single length byte, even though the block has room for
  // the text.
  EXPECT_THROW(large.SetPString(0, std::string(256, 'x')), OutOfBoundsException);
  large.SetByte(0, 255);
  // Length 255 at offset 0 reads bytes 1 to 255, inside the 300. At offset 100 it would need bytes
  // up to 355.
  EXPECT_EQ(large.PString(0).size(), 255u);
  large.SetByte(100, 255);  // a length that reaches beyond the block
  EXPECT_THROW(large.PString(100), OutOfBoundsException);
}

TEST(MemoryBlock, CreateGivesAnEmptyReferenceWhenMemoryRunsOut) {
  EXPECT_TRUE(MemoryBlock::Create(70));
  seams::FailMemoryBlocks(true);
  EXPECT_TRUE(MemoryBlock::Create(70).IsNil());
  // Turned off again so that later allocations in the process succeed.
  seams::FailMemoryBlocks(false);
}

TEST(MacJapanese, NamesConvertOnlyWhenTheyComeBackUnchanged) {
  struct Case {
    const char* utf8;
    std::string mac_japanese;  // empty: cannot be converted
  };
  const Case cases[] = {
      {"prefs_1", "prefs_1"},
      {"a\\b~c", "a\\b~c"},
      {"まわりんの設定", "\x82\xdc\x82\xed\x82\xe8\x82\xf1\x82\xcc\x90\xdd\x92\xe8"},
      {"①ｶﾅ", "\x87\x40\xb6\xc5"},
      {"〜", ""},      // only as U+FF5E on the way back
      {"é", ""},       // not in the encoding
      {"\xf0\x9f\x98\x80", ""},
      {"\xff", ""},    // not UTF-8 at all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(EncodeMacJapanese(c.utf8), c.mac_japanese);
    if (!c.mac_japanese.empty()) {
      EXPECT_EQ(DecodeMacJapanese(c.mac_japanese), c.utf8);
    }
  }
  EXPECT_EQ(DecodeMacJapanese("\x82"), "") << "a character cut in half";
}

}  // namespace
}  // namespace mawarin
