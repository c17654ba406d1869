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

QString stagePageRoute(const QString& stageId) {
  return QStringLiteral("/stage/") + routing::RouteLocation::encodePathSegment(stageId);
}

bool inRaceDayWindow(const QDateTime& start, const QDateTime& now) {
  const qint64 secs = start.secsTo(now);  // positive after the start
  return secs >= -3600 && secs <= 3 * 3600;
}

}  // namespace qor
