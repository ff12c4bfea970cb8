#pragma once

#include <string>
#include <string_view>

namespace mawarin {

// Conversion between the program's UTF-8 text and the MacJapanese encoding, for which Windows
// code page 932 stands in. A text converts only when it comes back unchanged: a character
// that code page 932 cannot hold, or holds only under another code point (U+301C, say), makes
// the whole result empty, so that a name never turns silently into another name.
std::string EncodeMacJapanese(std::string_view utf8);
std::string DecodeMacJapanese(std::string_view mac_japanese);

}  // namespace mawarin
