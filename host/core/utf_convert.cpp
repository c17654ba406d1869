/*
 * Converts text between UTF-16 and UTF-8 one code point at a time: a sequence is decoded, then
 * appended in the other form. The strict and lenient ways to UTF-8 share one loop and differ in
 * what a broken surrogate does. The way to UTF-16 does not reject input: a byte that does not
 * decode becomes a lone low surrogate, which the strict way back refuses.
 */
#include "host/core/utf_convert.h"

#include <cstdint>
#include <optional>

namespace qor::host {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isHighSurrogate(char16_t u) {
  return u >= 0xD800 && u <= 0xDBFF;
}
bool isLowSurrogate(char16_t u) {
  return u >= 0xDC00 && u <= 0xDFFF;
}

// `cp` must not be a surrogate; the callers see to that. U+20AC takes the three-byte branch and
// gives E2 82 AC.
void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

void appendUtf16(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out += static_cast<char16_t>(cp);
  } else {
    cp -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (cp >> 10));
    out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
  }
}

// Converts; invalid units are replaced when `replace`, else the result is nullopt.
std::optional<std::string> convert(std::u16string_view text, bool replace) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t u = text[i];
    char32_t cp = u;
    if (isHighSurrogate(u)) {
      if (i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
        // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
        cp = 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (static_cast<char32_t>(text[i + 1]) - 0xDC00);
        ++i;
      } else if (replace) {
        cp = kReplacement;
      } else {
        return std::nullopt;
      }
    } else if (isLowSurrogate(u)) {
      if (!replace) return std::nullopt;
      cp = kReplacement;
    }
    appendUtf8(out, cp);
  }
  return out;
}

// Length of the valid UTF-8 sequence at the start of `s` and its code point; 0 when invalid.
std::size_t decodeOne(std::string_view s, char32_t& cp) {
  const auto b0 = static_cast<unsigned char>(s[0]);
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  }
  std::size_t len = 0;
  char32_t min = 0;
  if ((b0 & 0xE0) == 0xC0) {
    len = 2, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (s.size() < len) return 0;
  for (std::size_t k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[k]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  // `min` rejects overlong forms: C0 80 decodes to 0, below 0x80. Surrogates are refused too,
  // since appendUtf16 would write them as lone units.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

}  // namespace

std::string utf8FromUtf16(std::u16string_view text) {
  return convert(text, false).value_or(std::string());
}

std::string utf8FromUtf16(const char16_t* text) {
  // A view built from null would read through it in search of the terminator.
  if (!text) return {};
  return utf8FromUtf16(std::u16string_view(text));
}

std::string utf8FromUtf16Replacing(std::u16string_view text) {
  // With `replace` set, convert has no path to nullopt, so the result is dereferenced unchecked.
  return *convert(text, true);
}

std::u16string utf16FromUtf8Escaping(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  while (!text.empty()) {
    char32_t cp = 0;
    const std::size_t len = decodeOne(text, cp);
    if (len == 0) {
      // ASCII always decodes, so the byte here is 0x80 or above; 0xFF becomes U+DCFF. Dropping a
      // single byte lets decoding resume at the next one: E2 82 41 gives DCE2, DC82, 'A'.
      out += static_cast<char16_t>(0xDC00 + static_cast<unsigned char>(text[0]));
      text.remove_prefix(1);
    } else {
      appendUtf16(out, cp);
      text.remove_prefix(len);
    }
  }
  return out;
}

}  // namespace qor::host
