// The career export: the exact layout of the text, and fields that survive
// hostile names (commas, quotes, line breaks, carriage returns, formulas).
#include "app/features/career/models/career_csv.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QStringList>

#include <optional>

namespace qor {
namespace {

// A strict RFC 4180 reader: fields are either bare (no comma, quote, CR or
// LF inside) or wholly quoted with inner quotes doubled; records end with a
// line feed (the export's own line end). Anything else is a failure (none).
std::optional<QList<QStringList>> readStrictCsv(const QString& text) {
  // The reader walks the text once. fieldStarted tells whether the current field already has
  // content, which separates a quote that opens a field from a stray one inside it. For example
  // "a""b",c and a line feed give one record with the fields a"b and c.
  QList<QStringList> records;
  QStringList record;
  QString field;
  qsizetype i = 0;
  const qsizetype n = text.size();
  bool fieldStarted = false;
  while (i < n) {
    const QChar c = text.at(i);
    if (!fieldStarted && c == u'"') {
      ++i;
      for (;;) {
        if (i >= n) return std::nullopt;  // an unterminated quote
        if (text.at(i) == u'"') {
          // Two quotes in a row stand for one quote inside the field; a single one closes it. The
          // bound check comes first because the closing quote may be the last character.
          if (i + 1 < n && text.at(i + 1) == u'"') {
            field += u'"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        field += text.at(i++);
      }
      // After a closing quote only a separator or the record's end may follow.
      if (i < n && text.at(i) != u',' && text.at(i) != u'\n') return std::nullopt;
      // Set even when the quotes held nothing, so a text that ends right after an empty quoted
      // field, without a line feed, is still refused at the end.
      fieldStarted = true;
      continue;
    }
    if (c == u',') {
      record << field;
      field.clear();
      fieldStarted = false;
      ++i;
      continue;
    }
    // A blank line becomes a record with one empty field, not a record without fields, so the
    // lines between the sections count in the record indexes.
    if (c == u'\n') {
      record << field;
      records << record;
      record.clear();
      field.clear();
      fieldStarted = false;
      ++i;
      continue;
    }
    if (c == u'"' || c == u'\r') return std::nullopt;  // a bare field may hold neither
    field += c;
    fieldStarted = true;
    ++i;
  }
  // The second condition catches a text that ends in a comma: the field is empty and not started
  // there, but the record already holds one.
  if (fieldStarted || !record.isEmpty()) return std::nullopt;  // the last record must end with a line feed
  return records;
}

// Undefined leaves the key out of the row, and for the team the whole nested object, while Null
// stays in as an explicit null. The export meets both kinds of missing value.
QJsonObject contract(QJsonValue team, QJsonValue salary, QJsonValue status, QJsonValue signedAt) {
  QJsonObject row{{"id", "c"}};
  if (!team.isUndefined()) row.insert("teams", QJsonObject{{"name", team}});
  if (!salary.isUndefined()) row.insert("annual_salary_credits", salary);
  if (!status.isUndefined()) row.insert("status", status);
  if (!signedAt.isUndefined()) row.insert("signed_at", signedAt);
  return row;
}

QJsonObject result(QJsonValue race, QJsonValue position, QJsonValue when) {
  QJsonObject row{{"id", "r"}, {"finish_position", position}, {"recorded_at", when}};
  if (!race.isUndefined()) row.insert("races", QJsonObject{{"name", race}});
  return row;
}

// Built without a zone, so it is local time and toLocalTime() leaves it alone. The 42 milliseconds
// check the padding: the text ends in 14:07:09.042.
const QDateTime kAt(QDate(2026, 3, 5), QTime(14, 7, 9, 42));

TEST(CareerCsv, EmptyCareerIsTwelveLinesOfHeaders) {
  const QString csv = careerCsv(std::nullopt, {}, {}, {}, kAt);
  const QString generated = kAt.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
  EXPECT_EQ(csv, QStringLiteral("# Qorvane Dizuro \u2014 Career export\n# Generated ") + generated +
                     QStringLiteral("\n# Rider: \n\nContracts\nteam,salary_credits,status,signed_at\n\nRace results\n"
                                    "race,position,when\n\nCredit history\namount,reason,when\n"));
  // Three header lines, a blank one, then a title and a column line for each of three sections
  // with a blank line between them: 3 + 1 + 2 + 1 + 2 + 1 + 2 = 12.
  EXPECT_EQ(csv.count(u'\n'), 12);
  EXPECT_FALSE(csv.contains(u'\r'));
}

TEST(CareerCsv, RowsInLoadedOrderWithRawValues) {
  const QJsonObject profile{{"display_name", "Tomas Reyes"}};
  const QList<QJsonObject> contracts{contract("Harbour Flyers", 900, "active", "2026-01-02T10:00:00+00:00"),
                                     contract(QJsonValue::Undefined, QJsonValue::Undefined, "released",
                                              "2025-12-01T10:00:00.123456+00:00")};
  const QList<QJsonObject> results{result("Thursday Open", 3, "2025-11-30T20:30:00+00:00"),
                                   result(QJsonValue::Undefined, QJsonValue::Null, "2025-11-28T20:30:00+00:00")};
  // The page adds "race_name"; the export keeps the raw reason code only.
  const QList<QJsonObject> ledger{QJsonObject{{"amount_credits", -50},
                                              {"reason", "race_entry"},
                                              {"race_name", "Tuesday Open"},
                                              {"ts", "2025-11-27T18:00:00+00:00"}},
                                  QJsonObject{{"amount_credits", 2.5}, {"reason", "odd"}, {"ts", QJsonValue::Null}}};
  const QStringList lines = careerCsv(profile, contracts, results, ledger, kAt).split(u'\n');
  EXPECT_EQ(lines.at(2), "# Rider: Tomas Reyes");
  EXPECT_EQ(lines.at(6), "Harbour Flyers,900,active,2026-01-02T10:00:00+00:00");
  // Missing values leave their commas in place, so the row still has four fields. The timestamp is
  // copied as it came, fraction and offset included.
  EXPECT_EQ(lines.at(7), ",,released,2025-12-01T10:00:00.123456+00:00");
  EXPECT_EQ(lines.at(11), "Thursday Open,3,2025-11-30T20:30:00+00:00");
  EXPECT_EQ(lines.at(12), ",,2025-11-28T20:30:00+00:00");
  EXPECT_EQ(lines.at(16), "-50,race_entry,2025-11-27T18:00:00+00:00");
  EXPECT_EQ(lines.at(17), "2.5,odd,");
  EXPECT_FALSE(lines.join(u'\n').contains("Tuesday Open"));
}

TEST(CareerCsv, FieldRules) {
  // typedByOthers switches on the guard for spreadsheets, which read a text starting with =, +, -
  // or @ as a formula: such a text gets an apostrophe in front. The apostrophe goes in before the
  // quoting, so it ends up inside the quotes, as the HYPERLINK case shows.
  struct Case {
    QJsonValue value;
    bool typedByOthers;
    QString field;
  };
  const QList<Case> cases{
      {QJsonValue::Undefined, false, ""},
      {QJsonValue::Null, true, ""},
      {900, false, "900"},
      {-50, false, "-50"},  // a number is never neutralised
      {"Smith, Jones & Co", true, "\"Smith, Jones & Co\""},
      {"say \"hi\"", false, "\"say \"\"hi\"\"\""},
      {"two\nlines", true, "\"two\nlines\""},
      {"carriage\rreturn", true, "\"carriage\rreturn\""},
      {"=HYPERLINK(\"x\")", true, "\"'=HYPERLINK(\"\"x\"\")\""},
      {"+1 lap", true, "'+1 lap"},
      {"-Team", true, "'-Team"},
      {"@home", true, "'@home"},
      {"-3", false, "-3"},  // the backend's own codes stay as they are
  };
  for (const Case& c : cases)
    EXPECT_EQ(careerCsvField(c.value, c.typedByOthers), c.field) << c.field.toStdString();
}

TEST(CareerCsv, HostileNamesRoundTripThroughAStrictReader) {
  // The names cover each character that forces quotes, each one that starts a formula, a mix of
  // line break, comma and quote, a plain name and an empty one. Contracts and results are both
  // filled in this order, so index i names the same club in both sections.
  const QStringList clubs{"Smith, Jones & Co", "The \"Flyers\"",     "Line\nbreak", "Carriage\rreturn",
                          "=1+1",              "+SUM(A1:A9)",        "-2",          "@cmd",
                          "\r\n,\"",           "Plain Club",         ""};
  QList<QJsonObject> contracts;
  QList<QJsonObject> results;
  for (const QString& name : clubs) {
    contracts << contract(name, 100, "active", "2026-01-01T00:00:00+00:00");
    results << result(name, 2, "2026-01-01T00:00:00+00:00");
  }
  const QList<QJsonObject> ledger{
      QJsonObject{{"amount_credits", -5}, {"reason", "a,\"b\"\r\nc"}, {"ts", "2026-01-01T00:00:00+00:00"}}};
  const QString csv = careerCsv(QJsonObject{{"display_name", "Evil\nName"}}, contracts, results, ledger, kAt);
  const std::optional<QList<QStringList>> records = readStrictCsv(csv);
  ASSERT_TRUE(records.has_value()) << csv.toStdString();
  // The header lines stay three lines, whatever the name holds.
  EXPECT_EQ(records->at(2), QStringList{"# Rider: Evil Name"});
  // A title is found as a record of just one field. The check is an EXPECT because the ASSERT
  // macros return without a value, which a lambda that returns an index cannot do.
  const auto section = [&](const QString& title) {
    const qsizetype at = records->indexOf(QStringList{title});
    EXPECT_GE(at, 0) << title.toStdString();
    return at;
  };
  const qsizetype c = section("Contracts");
  const qsizetype r = section("Race results");
  const qsizetype l = section("Credit history");
  // The apostrophe is part of the field, so the reader hands it back: =1+1 is read as '=1+1. The
  // name that begins with a carriage return is only quoted and comes back unchanged.
  auto shown = [](const QString& name) {
    return !name.isEmpty() && QStringLiteral("=+-@").contains(name.front()) ? u'\'' + name : name;
  };
  for (qsizetype i = 0; i < clubs.size(); ++i) {
    // The title is at c and the columns at c + 1, so the club with index i is at c + 2 + i.
    const QStringList contractLine = records->at(c + 2 + i);
    ASSERT_EQ(contractLine.size(), 4);
    EXPECT_EQ(contractLine.at(0), shown(clubs.at(i)));
    EXPECT_EQ(contractLine.mid(1), (QStringList{"100", "active", "2026-01-01T00:00:00+00:00"}));
    const QStringList raceLine = records->at(r + 2 + i);
    ASSERT_EQ(raceLine.size(), 3);
    EXPECT_EQ(raceLine.at(0), shown(clubs.at(i)));
    EXPECT_EQ(raceLine.at(1), "2");
  }
  EXPECT_EQ(records->at(l + 2), (QStringList{"-5", "a,\"b\"\r\nc", "2026-01-01T00:00:00+00:00"}));
  // The single ledger row at l + 2 is the last record. A line break that escaped its quotes would
  // raise this count.
  EXPECT_EQ(records->size(), l + 3);
}

TEST(CareerCsv, StrictReaderRefusesLooseQuoting) {
  // The round trip proves something only if the reader does refuse bad text: a bare carriage
  // return, text after a closing quote, a quote inside a bare field, and a quote never closed. The
  // last text shows that a line break within quotes is accepted.
  EXPECT_FALSE(readStrictCsv("a\rb\n").has_value());
  EXPECT_FALSE(readStrictCsv("\"a\"b\n").has_value());
  EXPECT_FALSE(readStrictCsv("a\"b\n").has_value());
  EXPECT_FALSE(readStrictCsv("\"open\n").has_value());
  EXPECT_TRUE(readStrictCsv("\"a\r\nb\",c\n").has_value());
}

}  // namespace
}  // namespace qor
