#pragma once

// Conversions between UTF-16 (the Windows command line and window texts) and
// UTF-8 (what the app module takes). Plain C++, so both platforms share them.

#include <string>
#include <string_view>

namespace qor::host {

// Strict: the UTF-8 form of `text`, or the empty text when `text` is null,
// empty or not valid UTF-16 (a lone or reversed surrogate).
std::string utf8FromUtf16(std::u16string_view text);
std::string utf8FromUtf16(const char16_t* text);

// Lenient: invalid UTF-16 units become U+FFFD; never fails.
std::string utf8FromUtf16Replacing(std::u16string_view text);

// UTF-8 to UTF-16 where every byte that is not part of a valid sequence
// becomes the lone surrogate U+DC80 + byte, so the strict conversion back
// rejects it instead of silently changing it (used for Linux's byte argv).
std::u16string utf16FromUtf8Escaping(std::string_view text);

}  // namespace qor::host
