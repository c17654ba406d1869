#include "app/core/routing/race_day_routes.h"

#include "lib/routing/route_location.h"

namespace qor {

namespace {

QString kindPath(const char* root, RaceDayKind kind, const QString& id) {
  return QString::fromLatin1(root) + raceDayKindName(kind) + QLatin1Char('/') +
         routing::RouteLocation::encodePathSegment(id);
}

}  // namespace

QString raceDayRoute(RaceDayKind kind, const QString& id) {
  return kindPath("/race-day/", kind, id);
}

QString briefingRoute(RaceDayKind kind, const QString& id) {
  return kindPath("/briefing/", kind, id);
}

QString raceLiveRoute(RaceDayKind kind, const QString& id, bool rider) {
  return kindPath("/race-live/", kind, id) + (rider ? QStringLiteral("/me") : QString());
}

QString stagePageRoute(const QString& stageId) {
  return QStringLiteral("/stage/") + routing::RouteLocation::encodePathSegment(stageId);
}

bool inRaceDayWindow(const QDateTime& start, const QDateTime& now) {
  // To the millisecond: a moment a fraction of a second past either end is outside.
  const qint64 ms = start.msecsTo(now);  // positive after the start
  return ms >= -3600 * 1000 && ms <= 3 * 3600 * 1000;
}

}  // namespace qor
