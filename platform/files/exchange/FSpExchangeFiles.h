#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/base/MemoryBlock.h"

namespace mawarin {

// Result codes of the file calls below.
using OSErr = std::int16_t;
inline constexpr OSErr noErr = 0;
inline constexpr OSErr unimpErr = -4;      // the filesystem cannot exchange files
inline constexpr OSErr ioErr = -36;
inline constexpr OSErr bdNamErr = -37;     // a name that cannot be (or may not be) the file's
inline constexpr OSErr fnfErr = -43;       // no file of that name
inline constexpr OSErr paramErr = -50;     // a record too small to hold an exchange record
inline constexpr OSErr permErr = -54;
inline constexpr OSErr dirNFErr = -120;    // the record's folder is unknown or has moved
inline constexpr OSErr notAFileErr = -1302;
inline constexpr OSErr diffVolErr = -1303;

// The exchange record of a file, 70 bytes: the volume number (16 bits at 0), the id of the
// folder holding the file (32 bits at 2), both as FolderItem gives them, and the file's name in
// MacJapanese as a length-prefixed string of at most 63 bytes (at 6).
inline constexpr std::size_t kFSSpecSize = 70;
inline constexpr std::size_t kFSSpecVRefNum = 0;
inline constexpr std::size_t kFSSpecParID = 2;
inline constexpr std::size_t kFSSpecName = 6;
inline constexpr std::size_t kFSSpecNameLimit = 63;

// Exchanges the contents of two plain files of one filesystem, each named by an exchange record,
// in one atomic step; each name keeps its place and the type and creator codes go with the
// contents. noErr on success; on any failure neither file has changed.
OSErr FSpExchangeFiles(const MemoryBlock& record1, const MemoryBlock& record2);

}  // namespace mawarin
