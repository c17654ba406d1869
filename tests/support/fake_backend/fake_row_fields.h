#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QLatin1StringView>
#include <QString>

namespace qor::test {

// A stored row's text field ("" when absent or of another type).
inline QString text(const QJsonObject& row, const char* key) {
  return row.value(QLatin1StringView(key)).toString();
}

// Whether a stored row holds a value under `key` (neither absent nor null).
inline bool isSet(const QJsonObject& row, const char* key) {
  const QJsonValue v = row.value(QLatin1StringView(key));
  return !v.isUndefined() && !v.isNull();
}

// Whether a "teams" row races the League: in it, or leaving it at the
// season's end ("league_status" "league" or "leaving").
inline bool racesTheLeague(const QJsonObject& team) {
  const QString status = text(team, "league_status");
  return status == u"league" || status == u"leaving";
}

// Results are matched to riders by their Zwift ID, so a team that races the
// League takes no rider without one: whether the "riders" row of `riderId` has one.
inline bool riderHasZwiftId(const QJsonArray& riders, const QString& riderId) {
  for (const QJsonValue& v : riders)
    if (text(v.toObject(), "id") == riderId) return isSet(v.toObject(), "zwift_id");
  return false;
}

// The refusal (400 P0001) of a way onto a League team for a rider without a Zwift ID.
inline QString noZwiftIdRefusal() {
  return QStringLiteral("Link your Zwift ID before applying to a team that races the League");
}

}  // namespace qor::test
