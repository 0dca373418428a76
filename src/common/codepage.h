#pragma once

#include <string>

namespace lang {

// Font character sets of the tool and the code pages their texts are in.
inline constexpr int kCharsetTurkish = 162;   // code page 1254, also the default
inline constexpr int kCharsetCyrillic = 204;  // code page 1251
inline constexpr int kCharsetGreek = 161;     // code page 1253

// The code page a font character set draws with (1254 for any other set).
int codePageOf(int charset);

// 8-bit text in the code page of `charset` to UTF-8; a byte the code page
// leaves undefined becomes U+FFFD.
std::string toUtf8(const std::string& bytes, int charset = kCharsetTurkish);

// UTF-8 to the 8-bit code page of `charset`; a character the code page
// cannot hold becomes '?'.
std::string fromUtf8(const std::string& utf8, int charset = kCharsetTurkish);

// Design captions are written in UTF-8 in the source and kept as code page
// 1254 bytes, like every text of the tool.
inline std::string cp1254(const std::string& utf8) {
  return fromUtf8(utf8, kCharsetTurkish);
}

}  // namespace lang
