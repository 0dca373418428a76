/*
 * Converts text between UTF-8 and the 8-bit code page that a font character set uses, through
 * iconv. codePageOf maps a character set to 1251, 1253 or 1254, and iconvName turns that into an
 * iconv encoding name. convert works through a 256-byte buffer, puts a replacement text where an
 * input character cannot be converted, and carries on.
 */
#include "common/codepage.h"

#include <iconv.h>

#include <cerrno>

namespace lang {

namespace {

const char* iconvName(int charset) {
  switch (codePageOf(charset)) {
    case 1251:
      return "CP1251";
    case 1253:
      return "CP1253";
    default:
      return "CP1254";
  }
}

// Converts with iconv, replacing what cannot be converted by `replacement`
// and going on after it.
std::string convert(const std::string& in, const char* to, const char* from,
                    const std::string& replacement) {
  iconv_t cd = iconv_open(to, from);
  // When iconv cannot open this pair of encodings, the input comes back unchanged.
  if (cd == reinterpret_cast<iconv_t>(-1)) return in;
  std::string out;
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  char buffer[256];
  while (srcLeft > 0) {
    char* dst = buffer;
    size_t dstLeft = sizeof buffer;
    const size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    out.append(buffer, dst - buffer);
    // E2BIG only means the buffer filled up; the loop empties it and calls again. Any other error
    // leaves src on the character that failed.
    if (rc == static_cast<size_t>(-1) && errno != E2BIG) {
      // Skip one unconvertible input character: one byte, or one whole UTF-8 sequence.
      size_t skip = 1;
      if (std::string(from) == "UTF-8") {
        const unsigned char lead = static_cast<unsigned char>(*src);
        // A lead byte of 0xE2 gives 3, so the whole three-byte sequence gets a single replacement.
        skip = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        // A sequence cut short at the end of the input is clamped, so src never steps past it.
        if (skip > srcLeft) skip = srcLeft;
      }
      out += replacement;
      src += skip;
      srcLeft -= skip;
    }
  }
  iconv_close(cd);
  return out;
}

}  // namespace

int codePageOf(int charset) {
  switch (charset) {
    case kCharsetCyrillic:
      return 1251;
    case kCharsetGreek:
      return 1253;
    default:
      return 1254;
  }
}

std::string toUtf8(const std::string& bytes, int charset) {
  return convert(bytes, "UTF-8", iconvName(charset), "\xEF\xBF\xBD");
}

std::string fromUtf8(const std::string& utf8, int charset) {
  return convert(utf8, iconvName(charset), "UTF-8", "?");
}

}  // namespace lang
