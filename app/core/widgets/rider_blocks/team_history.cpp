/*
 * Reads a team's past seasons from JSON and drops repeated ones. TeamHistoryRow::fromJson()
 * accepts missing or mistyped fields but not a row of the wrong shape, and oneRowPerSeason() then
 * works on the parsed rows.
 */
#include "app/core/widgets/rider_blocks/team_history.h"

#include "lib/base/checked_number.h"
#include "lib/base/error.h"

#include <QJsonObject>
#include <QSet>

namespace qor {

namespace {

QString textOrEmpty(const QJsonValue& v) {
  return v.isString() ? v.toString() : QString();
}

int wholeOrZero(const QJsonValue& v) {
  // Numbers beyond the range of int stop at its limits; a 0 may therefore also mean that no number
  // was sent.
  return jsonInteger<int>(v, OutOfRange::saturate).value_or(0);
}

}  // namespace

TeamHistoryRow TeamHistoryRow::fromJson(const QJsonValue& value) {
  if (!value.isObject()) throw Error(QStringLiteral("StateError"), QStringLiteral("team history row is not an object"));
  const QJsonObject o = value.toObject();
  TeamHistoryRow row;
  row.seasonId = textOrEmpty(o.value(QStringLiteral("season_id")));
  row.seasonName = textOrEmpty(o.value(QStringLiteral("season_name")));
  // Unlike the season texts, a missing division stays nullopt, apart from an empty name.
  if (const QJsonValue d = o.value(QStringLiteral("division_name")); d.isString()) row.divisionName = d.toString();
  row.finalPosition = wholeOrZero(o.value(QStringLiteral("final_position")));
  row.totalPoints = wholeOrZero(o.value(QStringLiteral("total_points")));
  return row;
}

QList<TeamHistoryRow> oneRowPerSeason(const QList<TeamHistoryRow>& rows) {
  QList<TeamHistoryRow> out;
  QSet<QString> seen;
  for (const TeamHistoryRow& row : rows) {
    // Season ids A, B, A, empty, empty give A, B, empty, empty.
    if (!row.seasonId.isEmpty()) {
      if (seen.contains(row.seasonId)) continue;
      seen.insert(row.seasonId);
    }
    out.append(row);
  }
  return out;
}

}  // namespace qor
