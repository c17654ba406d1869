/*
 * Turns JSON numbers and text into 64-bit integers, and does arithmetic that clamps at the 64-bit
 * ends. Text is split into a sign and an unsigned magnitude, and bound() applies the caller's rule
 * when the two do not fit. The time helpers run tick counts through the same clamping arithmetic.
 * No state is kept between calls.
 */
#include "lib/base/checked_number.h"

#include <QMetaType>
#include <QVariant>

namespace qor {

namespace {

constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

std::optional<qint64> bound(bool negative, OutOfRange rule) {
  if (rule == OutOfRange::refuse) return std::nullopt;
  return negative ? kMin : kMax;
}

bool isDigitOf(QChar c, int base) {
  if (c >= u'0' && c <= u'9') return true;
  return base == 16 && ((c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'));
}

}  // namespace

std::optional<qint64> jsonExactInteger(const QJsonValue& value) {
  if (!value.isDouble()) return std::nullopt;
  // QJsonValue keeps integers parsed from text as 64-bit integers.
  const QVariant v = value.toVariant();
  if (v.typeId() == QMetaType::LongLong) return v.toLongLong();
  if (v.typeId() == QMetaType::Int) return v.toInt();
  return std::nullopt;
}

std::optional<qint64> integerFromText(QStringView raw, OutOfRange rule) {
  const QStringView text = raw.trimmed();
  qsizetype i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
    negative = text[i] == u'-';
    ++i;
  }
  int base = 10;
  // The prefix is looked for after the sign, so "-0x10" gives -16; a bare "0x" leaves no digits
  // and gives none.
  if (i + 1 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
    base = 16;
    i += 2;
  }
  const QStringView digits = text.mid(i);
  if (digits.isEmpty()) return std::nullopt;
  // Only plain digits of the base: no blanks, signs or separators inside.
  for (const QChar c : digits)
    if (!isDigitOf(c, base)) return std::nullopt;
  bool ok = false;
  const qulonglong magnitude = digits.toULongLong(&ok, base);
  // The digits are valid, so a failure is a magnitude past 64 bits.
  if (!ok) return bound(negative, rule);
  constexpr qulonglong maxPositive = static_cast<qulonglong>(kMax);
  if (negative) {
    if (magnitude > maxPositive + 1) return bound(true, rule);
    // The minimum's magnitude, 2^63, is one more than kMax, so negating it as a qint64 would
    // overflow; kMin is returned directly.
    return magnitude == maxPositive + 1 ? kMin : -static_cast<qint64>(magnitude);
  }
  if (magnitude > maxPositive) return bound(false, rule);
  return static_cast<qint64>(magnitude);
}

qint64 saturatingAdd(qint64 a, qint64 b) {
  qint64 r = 0;
  if (!__builtin_add_overflow(a, b, &r)) return r;
  // A sum overflows only when both operands share a sign, so b's sign alone tells which end was
  // passed.
  return b > 0 ? kMax : kMin;
}

qint64 saturatingSub(qint64 a, qint64 b) {
  qint64 r = 0;
  if (!__builtin_sub_overflow(a, b, &r)) return r;
  // Subtracting a negative can only overflow upwards: 0 - kMin gives kMax.
  return b < 0 ? kMax : kMin;
}

qint64 saturatingMul(qint64 a, qint64 b) {
  qint64 r = 0;
  if (!__builtin_mul_overflow(a, b, &r)) return r;
  // An overflowing product has no zero factor, so differing signs mean it passed the lower end.
  return (a < 0) != (b < 0) ? kMin : kMax;
}

UtcTime utcFromUnixSeconds(qint64 seconds) {
  constexpr qint64 perSecond = std::chrono::duration_cast<Micros>(std::chrono::seconds(1)).count();
  return UtcTime(Micros(saturatingMul(seconds, perSecond)));
}

Micros saturatingDifference(UtcTime a, UtcTime b) {
  return Micros(saturatingSub(a.time_since_epoch().count(), b.time_since_epoch().count()));
}

}  // namespace qor
