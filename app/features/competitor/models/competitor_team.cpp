/*
 * Turns the answer of "fn_competitor_teams" into rival teams and words a few facts about them.
 * listFromAnswer() goes through the bytes twice: Qt's JSON document supplies the values, and
 * countOrders() walks the same bytes for the order of the specialty keys, which the document does
 * not keep. The two are matched by position in the list when fromJson() reads each rival. That
 * order later decides ties in topSpecialties().
 */
#include "app/features/competitor/models/competitor_team.h"

#include "app/core/utils/record_format_error.h"
#include "app/core/utils/strict_fields.h"
#include "lib/base/json_pull_reader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QSet>

#include <algorithm>

namespace qor {

namespace {

// The keys of each rival's "specialty_counts" in the order the answer's bytes
// hold them, by the rival's place in the list; empty when the bytes cannot be
// read that way (the document's order is used then).
QList<QStringList> countOrders(const QByteArray& answer) {
  QList<QStringList> out;
  JsonPullReader r(answer);
  if (r.peek() != JsonPullReader::Kind::array) return {};
  r.beginArray();
  while (r.nextElement()) {
    QStringList keys;
    if (r.peek() == JsonPullReader::Kind::object) {
      r.beginObject();
      QByteArrayView key;
      while (r.nextKey(key)) {
        if (key == "specialty_counts" && r.peek() == JsonPullReader::Kind::object) {
          keys.clear();  // a repeated key: the last one counts, as in the document
          r.beginObject();
          QByteArrayView inner;
          while (r.nextKey(inner)) {
            keys.append(QString::fromUtf8(inner));
            r.skipValue();
          }
        } else {
          r.skipValue();
        }
      }
    } else {
      r.skipValue();
    }
    // Each element adds an entry, an empty one if it is no object or has no counts, so that places
    // match the document's rows.
    out.append(keys);
  }
  // One fault or trailing text discards the orders of all rivals, as places after a misread could
  // be off.
  if (r.failed() || !r.atEnd()) return {};
  return out;
}

}  // namespace

CompetitorTeam CompetitorTeam::fromJson(const QJsonObject& row, const QStringList& countOrder) {
  CompetitorTeam team;
  const QJsonValue id = row.value(u"team_id");
  if (!id.isString()) throw RecordFormatError(QStringLiteral("fn_competitor_teams: a rival without a team_id"));
  team.teamId = id.toString();
  team.teamName = strict::text(row, u"team_name", QStringLiteral("Unknown"));
  team.divisionName = strict::optText(row, u"division_name");
  team.divisionTier = strict::optInt(row, u"division_tier");
  team.rosterSize = strict::int32(row, u"roster_size", 0);
  team.classifiedCount = strict::int32(row, u"classified_count", 0);
  if (const std::optional<QJsonObject> counts = strict::object(row, u"specialty_counts")) {
    QStringList keys;
    QSet<QString> seen;
    // countOrder may name a key twice or one the object lacks; both are passed over. With
    // sprinter, climber, sprinter as the order and climber, gc, sprinter in the object, the result
    // is sprinter, climber, gc.
    for (const QString& key : countOrder)
      if (counts->contains(key) && !seen.contains(key)) {
        keys.append(key);
        seen.insert(key);
      }
    for (const QString& key : counts->keys())
      if (!seen.contains(key)) keys.append(key);
    for (const QString& key : std::as_const(keys)) {
      const QJsonValue value = counts->value(key);
      if (!value.isDouble()) continue;
      team.specialtyCounts.append({key, strict::saturatedInt(strict::truncatedInteger(value))});
    }
  }
  return team;
}

QList<CompetitorTeam> CompetitorTeam::listFromAnswer(const QByteArray& answer) {
  QJsonParseError error;
  // A bare null is no document to Qt; wrapped, it reads as any value does.
  const QJsonDocument doc = QJsonDocument::fromJson("[" + answer + "]", &error);
  // The brackets also let "1,2" parse, as two elements, and an empty answer, as none; the size
  // test rejects both.
  if (error.error != QJsonParseError::NoError || doc.array().size() != 1)
    throw RecordFormatError(QStringLiteral("fn_competitor_teams: an answer that is no JSON"));
  const QJsonValue value = doc.array().first();
  if (value.isNull()) return {};
  if (!value.isArray()) throw RecordFormatError(QStringLiteral("fn_competitor_teams: expected a list"));
  const QJsonArray rows = value.toArray();
  const QList<QStringList> orders = countOrders(answer);
  QList<CompetitorTeam> out;
  out.reserve(rows.size());
  for (qsizetype i = 0; i < rows.size(); ++i) {
    if (!rows.at(i).isObject()) throw RecordFormatError(QStringLiteral("fn_competitor_teams: a rival is no object"));
    // An empty order list leaves fromJson() with the object's own key order; the rivals are still
    // read.
    out.append(fromJson(rows.at(i).toObject(), i < orders.size() ? orders.at(i) : QStringList()));
  }
  return out;
}

QList<std::pair<QString, int>> CompetitorTeam::topSpecialties() const {
  QList<std::pair<QString, int>> sorted = specialtyCounts;
  // Stable sorting is what keeps ties in order: counts of 2, 5, 2 and 1 for a, b, c and d give b,
  // a, c.
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  // Guarded because resize() on a shorter list would add blank entries.
  if (sorted.size() > 3) sorted.resize(3);
  return sorted;
}

QString CompetitorTeam::divisionLine() const {
  if (!divisionName) return QStringLiteral("Unassigned");
  return *divisionName + QStringLiteral(" (tier ") +
         (divisionTier ? QString::number(*divisionTier) : QStringLiteral("?")) + QStringLiteral(")");
}

}  // namespace qor
