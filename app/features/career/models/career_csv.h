#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace qor {

// One CSV field of a backend value: an absent or null value is empty,
// numbers are written in plain decimal, texts as they are. A field holding
// a comma, a double quote, a line feed or a carriage return is quoted with
// its quotes doubled (RFC 4180). `typedByOthers` marks text that other users
// wrote (club and race names): one that begins with "=", "+", "-" or "@" is
// led by an apostrophe, so a spreadsheet shows it instead of running it.
QString careerCsvField(const QJsonValue& value, bool typedByOthers = false);

// The rider's career as CSV text, every line ending in a line feed: three
// "# " header lines (title, the local time it was made, the rider's name),
// then the "Contracts", "Race results" and "Credit history" sections, each
// after an empty line, with its column line and one line per row in the
// loaded order. The ledger exports its raw reason codes.
QString careerCsv(const std::optional<QJsonObject>& profile, const QList<QJsonObject>& contracts,
                  const QList<QJsonObject>& results, const QList<QJsonObject>& ledger, const QDateTime& generatedAt);

}  // namespace qor
