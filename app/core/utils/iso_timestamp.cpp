/*
 * Reads ISO-8601 timestamps field by field and rewrites a backend timestamp as UTC text. The
 * parser moves a cursor once from left to right and gives up at the first thing that does not fit.
 * Where the text ends decides the kind of result: after the day local midnight, after the time a
 * local wall time, after a zone an instant in UTC. The rewriting function leaves the whole seconds
 * to that parser and handles the fraction as text.
 */
#include "app/core/utils/iso_timestamp.h"

#include <QRegularExpression>

namespace qor {

namespace {

// A small cursor over the text; every reader advances only on success.
class Cursor {
 public:
  explicit Cursor(QStringView text) : text_(text) {}

  bool atEnd() const { return pos_ >= text_.size(); }
  // At the end this gives a null QChar, which equals none of the characters the parser asks for,
  // so take() fails there without a bounds check of its own.
  QChar peek() const { return atEnd() ? QChar() : text_[pos_]; }

  bool take(QChar c) {
    if (peek() != c) return false;
    ++pos_;
    return true;
  }

  // Exactly `count` ASCII digits.
  std::optional<int> digits(int count) {
    // Checked before the loop, which therefore cannot read past the end: a lone "7" where two
    // digits are due gives nothing.
    if (pos_ + count > text_.size()) return std::nullopt;
    int value = 0;
    for (int i = 0; i < count; ++i) {
      const QChar c = text_[pos_ + i];
      if (c < u'0' || c > u'9') return std::nullopt;
      value = value * 10 + (c.unicode() - u'0');
    }
    pos_ += count;
    return value;
  }

  // A run of ASCII digits (possibly empty); returns the run.
  QStringView digitRun() {
    const qsizetype start = pos_;
    while (!atEnd() && peek() >= u'0' && peek() <= u'9') ++pos_;
    return text_.mid(start, pos_ - start);
  }

 private:
  QStringView text_;
  qsizetype pos_ = 0;
};

}  // namespace

std::optional<QDateTime> parseIsoTimestamp(QStringView text) {
  Cursor in(text);
  const auto year = in.digits(4);
  if (!year || !in.take(u'-')) return std::nullopt;
  const auto month = in.digits(2);
  if (!month || !in.take(u'-')) return std::nullopt;
  const auto day = in.digits(2);
  if (!day) return std::nullopt;
  const QDate date(*year, *month, *day);
  // The digits alone allow days such as 2023-02-29; QDate knows the month lengths and turns them
  // down.
  if (!date.isValid()) return std::nullopt;

  if (in.atEnd()) return QDateTime(date, QTime(0, 0), Qt::LocalTime);
  if (!in.take(u'T') && !in.take(u' ')) return std::nullopt;

  const auto hour = in.digits(2);
  if (!hour || !in.take(u':')) return std::nullopt;
  const auto minute = in.digits(2);
  if (!minute) return std::nullopt;
  int second = 0;
  int millis = 0;
  if (in.take(u':')) {
    const auto s = in.digits(2);
    if (!s) return std::nullopt;
    second = *s;
    if (in.take(u'.')) {
      const QStringView fraction = in.digitRun();
      // A point needs one to six digits after it. "5" then gives 500 ms, because missing places
      // count as 0, and "123456" gives 123.
      if (fraction.isEmpty() || fraction.size() > 6) return std::nullopt;
      // Milliseconds from the first three digits; finer digits are dropped.
      for (int i = 0; i < 3; ++i) millis = millis * 10 + (i < fraction.size() ? fraction[i].unicode() - u'0' : 0);
    }
  }
  // Hour 24 and a leap second written as :60 are refused here.
  if (*hour > 23 || *minute > 59 || second > 59) return std::nullopt;
  const QTime time(*hour, *minute, second, millis);

  if (in.atEnd()) return QDateTime(date, time, Qt::LocalTime);

  int offsetSeconds = 0;
  if (!in.take(u'Z')) {
    int sign = 0;
    if (in.take(u'+'))
      sign = 1;
    else if (in.take(u'-'))
      sign = -1;
    else
      return std::nullopt;
    const auto offHours = in.digits(2);
    if (!offHours) return std::nullopt;
    int offMinutes = 0;
    if (!in.atEnd()) {
      in.take(u':');  // ±hh:mm and ±hhmm alike
      const auto m = in.digits(2);
      if (!m) return std::nullopt;
      offMinutes = *m;
    }
    if (*offHours > 23 || offMinutes > 59) return std::nullopt;
    // The sign covers the minutes too: -03:30 is -12600 seconds, so 10:00-03:30 becomes 13:30 UTC
    // below.
    offsetSeconds = sign * (*offHours * 3600 + offMinutes * 60);
  }
  // Anything after the zone, even a blank, refuses the whole text.
  if (!in.atEnd()) return std::nullopt;

  // The fields are the wall clock at the given offset: UTC = wall - offset.
  return QDateTime(date, time, Qt::UTC).addSecs(-offsetSeconds);
}

QString utcBaseText(const QString& updatedAt) {
  static const QRegularExpression shape(QRegularExpression::anchoredPattern(
      QStringLiteral(R"((\d{4}-\d\d-\d\d[T ]\d\d:\d\d:\d\d)(?:\.(\d{1,6}))?(Z|[+-]\d\d(?::?\d\d)?))")));
  // The trimming serves the match alone; a text that fails goes back with its blanks.
  const QRegularExpressionMatch m = shape.match(updatedAt.trimmed());
  if (!m.hasMatch()) return updatedAt;
  // The whole seconds carry the zone; the fraction is carried over as written.
  const std::optional<QDateTime> whole = parseIsoTimestamp(QString(m.captured(1) + m.captured(3)));
  // The pattern checks the shape, not the values: month 13 matches it and is caught here.
  if (!whole) return updatedAt;
  // Zeros beyond the third digit go first, then the rest is filled to three or six digits:
  // "120000" becomes "120", "1234" becomes "123400", and no fraction becomes "000".
  QString fraction = m.captured(2);
  while (fraction.size() > 3 && fraction.endsWith(QLatin1Char('0'))) fraction.chop(1);
  if (fraction.size() > 3) fraction = fraction.leftJustified(6, QLatin1Char('0'));
  fraction = fraction.leftJustified(3, QLatin1Char('0'));
  return whole->toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QLatin1Char('.') + fraction +
         QLatin1Char('Z');
}

}  // namespace qor
