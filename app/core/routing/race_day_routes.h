#pragma once

#include "app/core/routing/route_arguments.h"

#include <QDateTime>
#include <QString>

namespace qor {

// "/race-day/<kind>/<id>" and "/briefing/<kind>/<id>", the id encoded as one path segment.
QString raceDayRoute(RaceDayKind kind, const QString& id);
QString briefingRoute(RaceDayKind kind, const QString& id);
// The live race of a race day: "/race-live/<kind>/<id>", the id encoded as one
// path segment, and "/me" after it for the rider's own view.
QString raceLiveRoute(RaceDayKind kind, const QString& id, bool rider = false);
// "/stage/<id>", the id encoded.
QString stagePageRoute(const QString& stageId);
// From 1 hour before the start to 3 hours after it, both ends included.
bool inRaceDayWindow(const QDateTime& start, const QDateTime& now);

}  // namespace qor
