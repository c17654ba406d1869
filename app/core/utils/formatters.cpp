/*
 * Turns numbers into display text: grouped whole numbers, credits, short credits and ordinals. The
 * formatters that take a double first read non-finite values as 0 and round to a whole number,
 * then take the sign from the rounded value and format the magnitude separately.
 */
#include "app/core/utils/formatters.h"

#include "app/core/utils/rounding.h"

#include <cmath>

namespace qor {

namespace {

const QString& unit() {
  static const QString lc = QStringLiteral(" LC");
  return lc;
}

double finiteOrZero(double v) {
  return std::isfinite(v) ? v : 0.0;
}

// A non-negative whole number with "," between groups of three digits.
QString groupDigits(double wholeMagnitude) {
  const QString digits = QString::number(wholeMagnitude, 'f', 0);
  QString out;
  out.reserve(digits.size() + digits.size() / 3);
  for (qsizetype i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits left are a multiple of three: "1234567" gets one with 6
    // left and one with 3 left, giving "1,234,567".
    if (i > 0 && (digits.size() - i) % 3 == 0) out += u',';
    out += digits[i];
  }
  return out;
}

}  // namespace

QString formatWholeNumber(double value) {
  const double r = roundHalfAwayFromZero(finiteOrZero(value));
  if (r == 0) return QStringLiteral("0");  // also -0
  return (r < 0 ? QStringLiteral("-") : QString()) + groupDigits(std::fabs(r));
}

QString formatCount(qint64 count, const QString& one, const QString& many) {
  // Only exactly 1 takes the singular; 0 and -1 take `many`.
  return formatWholeNumber(double(count)) + QLatin1Char(' ') + (count == 1 ? one : many);
}

QString formatCredits(double amount, bool signedAmount) {
  const double r = roundHalfAwayFromZero(finiteOrZero(amount));
  QString sign;
  // Tests the rounded value, so 0.3 with signedAmount gives "0 LC" and not "+0 LC".
  if (r < 0)
    sign = QStringLiteral("-");
  else if (signedAmount && r > 0)
    sign = QStringLiteral("+");
  return sign + groupDigits(std::fabs(r)) + unit();
}

QString formatCreditsCompact(double amount) {
  const double r = roundHalfAwayFromZero(finiteOrZero(amount));
  const QString sign = r < 0 ? QStringLiteral("-") : QString();
  const double m = std::fabs(r);
  if (m < 1000) return sign + QString::number(m, 'f', 0) + unit();
  // m is a whole number; within 2^53 the divisions below are done in exact
  // integers so that halves round away from zero on the true value.
  constexpr double exactLimit = 9007199254740992.0;
  // From 999,500 the thousands branch would round up to "1000k", so millions start here with
  // "1.0M".
  if (m >= 999500) {
    if (m < exactLimit) {
      // Adding half a step before the division rounds to tenths: 2,345,678 + 50,000 over 100,000
      // is 23, giving "2.3M".
      const qint64 tenths = (static_cast<qint64>(m) + 50000) / 100000;
      return sign + QString::number(tenths / 10) + u'.' + QString::number(tenths % 10) + QStringLiteral("M") + unit();
    }
    return sign + QString::number(roundHalfAwayFromZero(m / 100000) / 10, 'f', 1) + QStringLiteral("M") + unit();
  }
  // 1,500 + 500 over 1,000 is 2, giving "2k"; 1,499 gives "1k".
  const qint64 thousands = (static_cast<qint64>(m) + 500) / 1000;
  return sign + QString::number(thousands) + QStringLiteral("k") + unit();
}

QString formatCreditsOrDash(std::optional<double> amount) {
  return amount ? formatCredits(*amount) : QStringLiteral("\u2014");
}

QString ordinal(qint64 number) {
  // The magnitude in unsigned arithmetic, so the most negative number is fine too.
  const quint64 magnitude = number < 0 ? quint64(0) - static_cast<quint64>(number) : static_cast<quint64>(number);
  const int lastTwo = static_cast<int>(magnitude % 100);
  QString suffix = QStringLiteral("th");
  // 11, 12 and 13 keep "th" in any hundred: 111 leaves 11 and stays "111th", while 121 leaves 21
  // and gets "st".
  if (lastTwo < 11 || lastTwo > 13) {
    switch (lastTwo % 10) {
      case 1:
        suffix = QStringLiteral("st");
        break;
      case 2:
        suffix = QStringLiteral("nd");
        break;
      case 3:
        suffix = QStringLiteral("rd");
        break;
      default:
        break;
    }
  }
  return QString::number(number) + suffix;
}

}  // namespace qor
