#pragma once

#include <QByteArrayView>
#include <QString>

#include <array>
#include <optional>

namespace qor {

// A JSON number as QJsonDocument keeps it: its double and, for a whole
// number within 64 bits, that integer (exactly as written for an integer
// literal: 9007199254740993 is no double), so the whole-number readers of
// checked_number.h treat both alike.
struct JsonNumber {
  double value = 0;
  std::optional<qint64> integer;
};

// A forward reader over the UTF-8 bytes of one JSON text, for reading a large
// answer into records without building a document first.
//
// It reads a strict part of what QJsonDocument::fromJson accepts and gives
// the same values there. Outside that part it fails instead of guessing: on a
// malformed text, and also on valid texts it cannot promise to read as the
// document parser does (escaped keys, escapes beyond the JSON set, raw
// control characters in texts, noncharacters, integer literals of more than
// 18 digits, numbers past double's range or below its normal range, nesting
// deeper than kMaxDepth, a byte order mark). A caller
// then reads the bytes through the document parser, so the reader never
// decides what a text means on its own.
//
// A failure is sticky: from then on every read gives nothing and every loop
// (nextKey, nextElement) ends, so a caller can read on and ask failed() once.
//
//   JsonPullReader r(bytes);
//   if (r.peek() == JsonPullReader::Kind::object) {
//     r.beginObject();
//     QByteArrayView key;
//     while (r.nextKey(key)) {
//       if (key == "name") name = r.readText(); else r.skipValue();
//     }
//   }
//   if (!r.atEnd() || r.failed()) ...read it as a document instead
class JsonPullReader {
 public:
  static constexpr int kMaxDepth = 64;

  enum class Kind { none, object, array, text, number, boolean, null };

  explicit JsonPullReader(QByteArrayView bytes) : p_(bytes.data()), end_(bytes.data() + bytes.size()) {}

  // The kind of the value that starts here, not read yet; none (and the
  // reader failed) when no value starts here.
  Kind peek();

  // Reads the "{" of an object; then nextKey gives its keys in turn and is
  // false after its closing "}". The key is a view on the bytes (valid
  // UTF-8 without escapes: a key with escapes fails the reader) and the
  // member's value comes next: read or skip it before the next key.
  bool beginObject();
  bool nextKey(QByteArrayView& key);

  // Reads the "[" of a list; then nextElement is true while an element
  // comes next (read or skip it), false after the closing "]".
  bool beginArray();
  bool nextElement();

  std::optional<QString> readText();
  std::optional<JsonNumber> readNumber();
  std::optional<bool> readBoolean();
  bool readNull();

  // Any value, checked as strictly as if it were read.
  bool skipValue();
  // Skips a value and gives its bytes (for a part handed to another reader).
  std::optional<QByteArrayView> skipValueBytes();

  // Only white space is left (call after the top value).
  bool atEnd();

  bool failed() const { return failed_; }
  // For a caller that meets what it does not read: stops the reader as a
  // malformed text would.
  void fail() { failed_ = true; }

 private:
  bool skipSpace();  // false at the end of the bytes
  // Past the white space before the next member of the open object
  // (inObject) or list; false, and failed, where there is none to read.
  bool atNextMember(bool inObject);
  bool expect(char c);
  bool scanText(const char*& start, const char*& stop, bool& plain, bool& ascii);
  bool push(bool object);
  void pop() { --depth_; }

  const char* p_;
  const char* end_;
  bool failed_ = false;
  int depth_ = 0;
  // For the container at each depth: whether it has had no member or
  // element yet, and whether it is an object (else a list).
  std::array<bool, kMaxDepth> first_{};
  std::array<bool, kMaxDepth> object_{};
};

}  // namespace qor
