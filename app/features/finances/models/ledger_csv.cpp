/*
 * Writes an account's ledger as CSV text and formats the time of an entry for display. ledgerCsv()
 * builds each line from csvTime() for the timestamp, a plain number for the amount and
 * csvTextField() for the rest, so only text columns pass through the quoting. Nothing is kept
 * between calls apart from the two compiled patterns.
 */
#include "app/features/finances/models/ledger_csv.h"

#include "app/core/utils/time_labels.h"

#include <QLocale>
#include <QRegularExpression>

namespace qor {

QString csvTextField(const QString& value) {
  QString text = value;
  const bool formula = !text.isEmpty() && QStringLiteral("=+-@").contains(text.front());
  // The apostrophe goes in before the quoting and forces it: =a"b becomes "'=a""b".
  if (formula) text.prepend(QLatin1Char('\''));
  static const QRegularExpression splitting(QStringLiteral("[,\"\r\n]"));
  if (!formula && !text.contains(splitting)) return text;
  text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + text + QLatin1Char('"');
}

namespace {

// Three digits of the second's fraction, six when the microseconds are not
// zero, taken from the server's text: a millisecond QDateTime alone would turn
// ".123456" into ".123" (or round it).
QString csvTime(const CreditLedgerEntry& e) {
  QString text = e.ts.toUTC().toString(Qt::ISODateWithMs);
  static const QRegularExpression fraction(QStringLiteral("T\\d{2}:\\d{2}:\\d{2}[.,](\\d+)"));
  const QRegularExpressionMatch m = fraction.match(e.tsText);
  const qsizetype point = text.lastIndexOf(QLatin1Char('.'));
  // Without a fraction in the server's text the milliseconds of the QDateTime stand; an invalid
  // time gives an empty string, which has no point to cut at.
  if (!m.hasMatch() || point < 0 || !text.endsWith(QLatin1Char('Z'))) return text;
  // ".5" is padded to "500000" and shortened to "500"; ".123456" keeps its six digits, and digits
  // beyond the sixth are dropped, not rounded.
  const QString digits = m.captured(1).left(6).leftJustified(6, QLatin1Char('0'));
  const QString kept = digits.endsWith(QStringLiteral("000")) ? digits.left(3) : digits;
  return text.left(point + 1) + kept + QLatin1Char('Z');
}

}  // namespace

QString ledgerCsv(const QList<CreditLedgerEntry>& entries) {
  QString out = QStringLiteral("timestamp,reason,category,amount,account_kind,account_id\n");
  for (const CreditLedgerEntry& e : entries) {
    const QStringList fields{csvTime(e),
                             csvTextField(e.reason),
                             csvTextField(e.category()),
                             QString::number(e.amount),
                             csvTextField(e.accountKind),
                             csvTextField(e.accountId)};
    out += fields.join(QLatin1Char(',')) + QLatin1Char('\n');
  }
  return out;
}

QString ledgerTimeText(const QDateTime& time) {
  if (!time.isValid()) return {};
  return formatDate(time) + QLatin1Char(' ') +
         QLocale(QLocale::English, QLocale::UnitedStates).toString(time.toLocalTime().time(), QStringLiteral("h:mm AP"));
}

}  // namespace qor
