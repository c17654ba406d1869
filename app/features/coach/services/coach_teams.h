#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

struct TeamContext;

// The teams for which the user holds any of `keys`: none without a context;
// only the viewed team while an administrator views a team; else every team
// of the capability map holding a key, in the map's order, or the context's
// team alone when none was found because the capabilities could not be
// read. The context's team comes first, the others keep their order.
QStringList teamsWithCapabilities(const TeamContext* context, const QStringList& keys);

// The teams the user may coach: teamsWithCapabilities of
// "availability.view_team", "condition.edit" and "training.view".
QStringList coachTeams(const TeamContext* context);
inline QStringList coachTeams(const TeamContext& context) {
  return coachTeams(&context);
}

// The teams' names from "teams" ("id" to "name", rows whose id or name is no
// text left out). Fewer than two teams need no names: an empty map, nothing
// read. An empty map when the read fails.
QCoro::Task<QHash<QString, QString>> loadTeamNames(QStringList teamIds);

// "today", "yesterday" or "{n} days ago": whole 24-hour periods from `at` to
// `now`, cut toward zero; anything under one (the future included) is today.
QString coachAgo(const QDateTime& at, const QDateTime& now);

}  // namespace qor
