/*
 * Converts between UTF-8 and code page 932 with iconv. A result is accepted only when converting
 * it back gives the exact input; any other outcome, as well as empty input, gives the caller an
 * empty string.
 */
#include "platform/files/TextEncoding.h"

#include <iconv.h>

#include <cerrno>
#include <optional>

namespace mawarin {

namespace {

constexpr const char* kMacJapanese = "CP932";
constexpr const char* kUtf8 = "UTF-8";

// The whole text in the other encoding, or nothing when any byte of it does not convert.
std::optional<std::string> Convert(std::string_view text, const char* to, const char* from) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out;
  std::string in(text);
  char* in_ptr = in.data();
  std::size_t in_left = in.size();
  char buffer[256];
  bool ok = true;
  while (in_left > 0) {
    char* out_ptr = buffer;
    std::size_t out_left = sizeof buffer;
    // E2BIG only means the 256-byte buffer filled, so its output is appended and the loop goes on.
    // Any other error, such as an invalid or incomplete sequence, fails the whole text.
    const std::size_t r = iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
    out.append(buffer, static_cast<std::size_t>(out_ptr - buffer));
    if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
      ok = false;
      break;
    }
  }
  if (ok) {
    char* out_ptr = buffer;
    std::size_t out_left = sizeof buffer;
    // The call with null input writes out any shift state still pending in the converter.
    ok = iconv(cd, nullptr, nullptr, &out_ptr, &out_left) != static_cast<std::size_t>(-1);
    out.append(buffer, static_cast<std::size_t>(out_ptr - buffer));
  }
  iconv_close(cd);
  if (!ok) return std::nullopt;
  return out;
}

std::string RoundTrip(std::string_view text, const char* to, const char* from) {
  const std::optional<std::string> there = Convert(text, to, from);
  if (!there) return {};
  const std::optional<std::string> back = Convert(*there, from, to);
  // A mismatch means the target holds the text only under other characters, so it is refused like
  // text that does not convert.
  if (!back || *back != text) return {};
  return *there;
}

}  // namespace

std::string EncodeMacJapanese(std::string_view utf8) { return RoundTrip(utf8, kMacJapanese, kUtf8); }

std::string DecodeMacJapanese(std::string_view mac_japanese) {
  return RoundTrip(mac_japanese, kUtf8, kMacJapanese);
}

}  // namespace mawarin
