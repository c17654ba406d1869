#pragma once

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

}  // namespace qor::test
