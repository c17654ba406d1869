#include "lib/base/json_pull_reader.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace qor {

namespace {

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool isContinuation(uchar c) {
  return (c & 0xC0) == 0x80;
}

// One UTF-8 sequence at p (its first byte at least 0x80), moving p past it:
// the shortest form of a scalar value only (no surrogates, nothing past
// U+10FFFF), as RFC 3629 has it. Noncharacters are refused as well: whether
// the document parser takes them is not ours to promise.
bool decodeUtf8(const char*& p, const char* end, char32_t& out) {
  const auto* s = reinterpret_cast<const uchar*>(p);
  const auto* e = reinterpret_cast<const uchar*>(end);
  const uchar b0 = s[0];
  int extra = 0;
  char32_t cp = 0;
  uchar lo = 0x80;
  uchar hi = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    extra = 1;
    cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    extra = 2;
    cp = b0 & 0x0F;
    if (b0 == 0xE0) lo = 0xA0;  // no overlong forms
    if (b0 == 0xED) hi = 0x9F;  // no surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    extra = 3;
    cp = b0 & 0x07;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;  // nothing past U+10FFFF
  } else {
    return false;
  }
  if (e - s <= extra) return false;
  if (s[1] < lo || s[1] > hi) return false;
  cp = (cp << 6) | (s[1] & 0x3F);
  for (int i = 2; i <= extra; ++i) {
    if (!isContinuation(s[i])) return false;
    cp = (cp << 6) | (s[i] & 0x3F);
  }
  if ((cp >= 0xFDD0 && cp <= 0xFDEF) || (cp & 0xFFFE) == 0xFFFE) return false;
  p += extra + 1;
  out = cp;
  return true;
}

// One escape at p (the byte after the backslash), moving p past it: the
// JSON set only; each \uXXXX is one UTF-16 unit, as the document parser keeps
// it (a pair of them makes one character, a lone one stays as it is).
bool decodeEscape(const char*& p, const char* end, char16_t& out) {
  if (p == end) return false;
  switch (*p++) {
    case '"': out = u'"'; return true;
    case '\\': out = u'\\'; return true;
    case '/': out = u'/'; return true;
    case 'b': out = u'\b'; return true;
    case 'f': out = u'\f'; return true;
    case 'n': out = u'\n'; return true;
    case 'r': out = u'\r'; return true;
    case 't': out = u'\t'; return true;
    case 'u': {
      if (end - p < 4) return false;
      char16_t unit = 0;
      for (int i = 0; i < 4; ++i) {
        const int h = hexValue(p[i]);
        if (h < 0) return false;
        unit = static_cast<char16_t>((unit << 4) | h);
      }
      p += 4;
      out = unit;
      return true;
    }
    default:
      return false;
  }
}

// A byte a text holds as it is: ASCII, no control character, no quote, no backslash.
bool isPlainTextByte(char c) {
  const auto b = static_cast<uchar>(c);
  return b >= 0x20 && b < 0x80 && b != '"' && b != '\\';
}

quint64 loadWord(const char* p) {
  quint64 w = 0;
  std::memcpy(&w, p, sizeof w);
  return w;
}

// Whether any of a word's eight bytes is no plain text byte (the classic
// bit tricks: a byte below 0x20, equal to '"' or '\\', or with its top bit).
// Exact as to whether there is one, not as to which.
bool needsALook(quint64 w) {
  constexpr quint64 ones = 0x0101010101010101ull;
  constexpr quint64 highs = 0x8080808080808080ull;
  const auto hasZero = [](quint64 v) { return (v - ones) & ~v & highs; };
  const quint64 below20 = (w - ones * 0x20) & ~w & highs;
  return (below20 | hasZero(w ^ (ones * '"')) | hasZero(w ^ (ones * '\\')) | (w & highs)) != 0;
}

// The longest number text read here; past it the reader gives up.
constexpr qsizetype kMaxNumberText = 40;
// 2^63: the first magnitude past qint64.
constexpr double kInt64Limit = 9223372036854775808.0;

}  // namespace

bool JsonPullReader::skipSpace() {
  while (p_ != end_ && isSpace(*p_)) ++p_;
  return p_ != end_;
}

bool JsonPullReader::expect(char c) {
  if (failed_ || !skipSpace() || *p_ != c) {
    failed_ = true;
    return false;
  }
  ++p_;
  return true;
}

bool JsonPullReader::push(bool object) {
  if (depth_ == kMaxDepth) {
    failed_ = true;
    return false;
  }
  first_[static_cast<size_t>(depth_)] = true;
  object_[static_cast<size_t>(depth_)] = object;
  ++depth_;
  return true;
}

JsonPullReader::Kind JsonPullReader::peek() {
  if (failed_) return Kind::none;
  if (!skipSpace()) {
    failed_ = true;
    return Kind::none;
  }
  switch (*p_) {
    case '{': return Kind::object;
    case '[': return Kind::array;
    case '"': return Kind::text;
    case 't':
    case 'f': return Kind::boolean;
    case 'n': return Kind::null;
    default:
      if (*p_ == '-' || isDigit(*p_)) return Kind::number;
      failed_ = true;
      return Kind::none;
  }
}

bool JsonPullReader::atNextMember(bool inObject) {
  // Outside a container of that kind (a caller's slip) there is nothing to
  // read; at the end of the bytes the container never closes.
  if (failed_ || depth_ == 0 || object_[static_cast<size_t>(depth_ - 1)] != inObject || !skipSpace()) {
    failed_ = true;
    return false;
  }
  return true;
}

bool JsonPullReader::beginObject() {
  return expect('{') && push(true);
}

bool JsonPullReader::nextKey(QByteArrayView& key) {
  if (!atNextMember(true)) return false;
  bool& first = first_[static_cast<size_t>(depth_ - 1)];
  if (*p_ == '}') {
    ++p_;
    pop();
    return false;
  }
  if (!first) {
    if (*p_ != ',') {
      failed_ = true;
      return false;
    }
    ++p_;
  }
  first = false;
  if (!expect('"')) return false;
  const char* start = nullptr;
  const char* stop = nullptr;
  bool plain = true;
  bool ascii = true;
  if (!scanText(start, stop, plain, ascii)) return false;
  if (!plain || !expect(':')) {
    failed_ = true;
    return false;
  }
  key = QByteArrayView(start, stop - start);
  return true;
}

bool JsonPullReader::beginArray() {
  return expect('[') && push(false);
}

bool JsonPullReader::nextElement() {
  if (!atNextMember(false)) return false;
  bool& first = first_[static_cast<size_t>(depth_ - 1)];
  if (first) {
    first = false;
    if (*p_ != ']') return true;
    ++p_;
    pop();
    return false;
  }
  if (*p_ == ']') {
    ++p_;
    pop();
    return false;
  }
  if (*p_ != ',') {
    failed_ = true;
    return false;
  }
  ++p_;
  return true;
}

// From just past the opening quote to just past the closing one; [start,
// stop) are the bytes between. plain: no escapes; ascii: no byte past 0x7F.
bool JsonPullReader::scanText(const char*& start, const char*& stop, bool& plain, bool& ascii) {
  start = p_;
  const char* p = p_;
  while (true) {
    // Eight plain bytes at a time (most of a large answer is texts), then
    // one by one up to the next byte that needs a look.
    while (end_ - p >= 8 && !needsALook(loadWord(p))) p += 8;
    while (p != end_ && isPlainTextByte(*p)) ++p;
    if (p == end_) break;
    const auto c = static_cast<uchar>(*p);
    if (c == '"') {
      stop = p;
      p_ = p + 1;
      return true;
    }
    if (c == '\\') {
      plain = false;
      ++p;
      char16_t unit = 0;
      if (!decodeEscape(p, end_, unit)) break;
      continue;
    }
    if (c < 0x20) break;  // a raw control character
    ascii = false;
    char32_t cp = 0;
    if (!decodeUtf8(p, end_, cp)) break;
  }
  failed_ = true;
  return false;
}

std::optional<QString> JsonPullReader::readText() {
  if (!expect('"')) return std::nullopt;
  const char* start = nullptr;
  const char* stop = nullptr;
  bool plain = true;
  bool ascii = true;
  if (!scanText(start, stop, plain, ascii)) return std::nullopt;
  const auto size = stop - start;
  if (plain) return ascii ? QString::fromLatin1(start, size) : QString::fromUtf8(start, size);
  // Escapes: the checked bytes once more, unit by unit.
  QString out;
  out.reserve(size);
  const char* p = start;
  while (p != stop) {
    const auto c = static_cast<uchar>(*p);
    if (c == '\\') {
      ++p;
      char16_t unit = 0;
      decodeEscape(p, stop, unit);
      out.append(QChar(unit));
    } else if (c < 0x80) {
      out.append(QLatin1Char(static_cast<char>(c)));
      ++p;
    } else {
      char32_t cp = 0;
      decodeUtf8(p, stop, cp);
      if (QChar::requiresSurrogates(cp)) {
        out.append(QChar(QChar::highSurrogate(cp)));
        out.append(QChar(QChar::lowSurrogate(cp)));
      } else {
        out.append(QChar(static_cast<char16_t>(cp)));
      }
    }
  }
  return out;
}

std::optional<JsonNumber> JsonPullReader::readNumber() {
  if (failed_ || !skipSpace()) {
    failed_ = true;
    return std::nullopt;
  }
  const char* start = p_;
  const char* p = p_;
  const bool negative = *p == '-';
  if (negative) ++p;
  // int = "0" / digit1-9 *digit
  const char* digits = p;
  if (p != end_ && *p == '0') {
    ++p;
  } else {
    while (p != end_ && isDigit(*p)) ++p;
  }
  const qsizetype intDigits = p - digits;
  bool integer = true;
  bool nonZero = false;  // a digit other than 0 anywhere in the mantissa
  for (const char* d = digits; d != p; ++d) nonZero = nonZero || *d != '0';
  if (intDigits == 0) {
    failed_ = true;
    return std::nullopt;
  }
  if (p != end_ && *p == '.') {
    integer = false;
    ++p;
    const char* frac = p;
    while (p != end_ && isDigit(*p)) {
      nonZero = nonZero || *p != '0';
      ++p;
    }
    if (p == frac) {
      failed_ = true;
      return std::nullopt;
    }
  }
  if (p != end_ && (*p == 'e' || *p == 'E')) {
    integer = false;
    ++p;
    if (p != end_ && (*p == '+' || *p == '-')) ++p;
    const char* exp = p;
    while (p != end_ && isDigit(*p)) ++p;
    if (p == exp) {
      failed_ = true;
      return std::nullopt;
    }
  }
  if (p - start > kMaxNumberText) {
    failed_ = true;
    return std::nullopt;
  }
  JsonNumber n;
  if (integer) {
    // Up to 18 digits always fit 64 bits; longer ones are the document
    // parser's to judge (kept as integers or turned into doubles).
    if (intDigits > 18) {
      failed_ = true;
      return std::nullopt;
    }
    qint64 v = 0;
    for (const char* d = digits; d != p; ++d) v = v * 10 + (*d - '0');
    if (negative) v = -v;
    n.integer = v;
    n.value = static_cast<double>(v);
  } else {
    // Correctly rounded, as the document parser's conversion is; the edges
    // where the two might part (overflow, underflow, subnormals) are left to
    // that parser.
    double d = 0;
    const auto [end, ec] = std::from_chars(start, p, d, std::chars_format::general);
    if (ec != std::errc() || end != p || !std::isfinite(d) || (d == 0 ? nonZero : !std::isnormal(d))) {
      failed_ = true;
      return std::nullopt;
    }
    // The document keeps a whole double within 64 bits as that integer (so
    // 2.5e3 is 2500 and -0.0 is 0).
    if (d == std::trunc(d) && d >= -kInt64Limit && d < kInt64Limit) {
      n.integer = static_cast<qint64>(d);
      n.value = static_cast<double>(*n.integer);
    } else {
      n.value = d;
    }
  }
  p_ = p;
  return n;
}

std::optional<bool> JsonPullReader::readBoolean() {
  if (failed_ || !skipSpace()) {
    failed_ = true;
    return std::nullopt;
  }
  const QByteArrayView rest(p_, end_ - p_);
  if (rest.startsWith("true")) {
    p_ += 4;
    return true;
  }
  if (rest.startsWith("false")) {
    p_ += 5;
    return false;
  }
  failed_ = true;
  return std::nullopt;
}

bool JsonPullReader::readNull() {
  if (failed_ || !skipSpace()) {
    failed_ = true;
    return false;
  }
  if (!QByteArrayView(p_, end_ - p_).startsWith("null")) {
    failed_ = true;
    return false;
  }
  p_ += 4;
  return true;
}

bool JsonPullReader::skipValue() {
  switch (peek()) {
    case Kind::object: {
      beginObject();
      QByteArrayView key;
      while (nextKey(key)) skipValue();
      break;
    }
    case Kind::array:
      beginArray();
      while (nextElement()) skipValue();
      break;
    case Kind::text: {
      ++p_;
      const char* start = nullptr;
      const char* stop = nullptr;
      bool plain = true;
      bool ascii = true;
      scanText(start, stop, plain, ascii);
      break;
    }
    case Kind::number:
      readNumber();
      break;
    case Kind::boolean:
      readBoolean();
      break;
    case Kind::null:
      readNull();
      break;
    case Kind::none:
      break;
  }
  return !failed_;
}

std::optional<QByteArrayView> JsonPullReader::skipValueBytes() {
  if (failed_ || !skipSpace()) {
    failed_ = true;
    return std::nullopt;
  }
  const char* start = p_;
  if (!skipValue()) return std::nullopt;
  return QByteArrayView(start, p_ - start);
}

bool JsonPullReader::atEnd() {
  return !failed_ && !skipSpace();
}

}  // namespace qor
