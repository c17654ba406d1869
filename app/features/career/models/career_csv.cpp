/*
 * Writes a rider's career as one CSV text with a commented heading and three tables for contracts,
 * results and credits. careerCsv lays out the sections, and each table cell passes through
 * careerCsvField, which flattens the JSON value with plainText and then escapes it. An empty list
 * still leaves its title and column line, and a missing profile leaves the rider name blank.
 */
#include "app/features/career/models/career_csv.h"

#include "app/features/career/services/career_reads.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

#include <cmath>

namespace qor {

namespace {

// Null and undefined values match no branch and give an empty cell; objects and arrays become
// compact JSON.
QString plainText(const QJsonValue& value) {
  if (value.isString()) return value.toString();
  if (value.isBool()) return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
  if (value.isDouble()) {
    const double d = value.toDouble();
    // Below 2^53 a double holds every whole number exactly, so the cast loses nothing and 1500.0
    // is written as 1500.
    if (std::isfinite(d) && d == std::trunc(d) && std::abs(d) < 9007199254740992.0)
      return QString::number(static_cast<qint64>(d));
    // 17 significant digits are enough to read back the very same double.
    return QString::number(d, 'g', 17);
  }
  if (value.isObject()) return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
  if (value.isArray()) return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
  return {};
}

// Fields must already be escaped, as they are joined here unchanged.
QString line(const QStringList& fields) {
  return fields.join(QLatin1Char(',')) + QLatin1Char('\n');
}

}  // namespace

QString careerCsvField(const QJsonValue& value, bool typedByOthers) {
  QString text = plainText(value);
  // Spreadsheets take text starting with one of these signs as a formula, and the apostrophe makes
  // them show it as text: =A1 becomes '=A1. Numeric values are left alone, so -5 stays a number.
  // The empty check must come before front().
  if (typedByOthers && value.isString() && !text.isEmpty() && QStringLiteral("=+-@").contains(text.front()))
    text.prepend(QLatin1Char('\''));
  const bool quote = text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"')) ||
                     text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
  if (!quote) return text;
  // Inner quotes are doubled before the outer pair is added, otherwise the outer ones would be
  // doubled too. The text A "B", C becomes "A ""B"", C".
  text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + text + QLatin1Char('"');
}

QString careerCsv(const std::optional<QJsonObject>& profile, const QList<QJsonObject>& contracts,
                  const QList<QJsonObject>& results, const QList<QJsonObject>& ledger, const QDateTime& generatedAt) {
  // The name goes into a comment line, not a cell, so it skips the CSV quoting.
  const QString name = profile ? plainText(profile->value(QStringLiteral("display_name"))) : QString();
  QString out;
  out += QStringLiteral("# Qorvane Dizuro \u2014 Career export\n");
  out += QStringLiteral("# Generated ") + generatedAt.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) +
         QLatin1Char('\n');
  // A comment line ends at its line feed: a name's line breaks must not start a new line.
  QString shownName = name;
  // Each break character becomes its own space, so a CR LF pair leaves two.
  shownName.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
  out += QStringLiteral("# Rider: ") + shownName + QLatin1Char('\n');
  out += QLatin1Char('\n');
  out += QStringLiteral("Contracts\nteam,salary_credits,status,signed_at\n");
  // The order of the fields has to match the column line above. The team name is flagged as typed
  // by others, so it gets the formula guard.
  for (const QJsonObject& c : contracts)
    out += line({careerCsvField(careerEmbedded(c, QStringLiteral("teams"), QStringLiteral("name")), true),
                 careerCsvField(c.value(QStringLiteral("annual_salary_credits"))),
                 careerCsvField(c.value(QStringLiteral("status"))),
                 careerCsvField(c.value(QStringLiteral("signed_at")))});
  // The leading line feed leaves a blank line that separates this table from the one before.
  out += QStringLiteral("\nRace results\nrace,position,when\n");
  for (const QJsonObject& r : results)
    out += line({careerCsvField(careerEmbedded(r, QStringLiteral("races"), QStringLiteral("name")), true),
                 careerCsvField(r.value(QStringLiteral("finish_position"))),
                 careerCsvField(r.value(QStringLiteral("recorded_at")))});
  out += QStringLiteral("\nCredit history\namount,reason,when\n");
  // No cell here is flagged as typed by others, so these get quoting without the apostrophe.
  for (const QJsonObject& l : ledger)
    out += line({careerCsvField(l.value(QStringLiteral("amount_credits"))),
                 careerCsvField(l.value(QStringLiteral("reason"))), careerCsvField(l.value(QStringLiteral("ts")))});
  return out;
}

}  // namespace qor
