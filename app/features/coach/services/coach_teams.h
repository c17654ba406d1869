#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

struct TeamContext;

// The teams the user may coach: those whose capabilities hold
// "availability.view_team", "condition.edit" or "training.view", the
// context's current team first.
QStringList coachTeams(const TeamContext& context);

// The teams' names from "teams"; an empty map when the read fails.
QCoro::Task<QHash<QString, QString>> loadTeamNames(QStringList teamIds);

// "today", "yesterday" or "{n} days ago": whole 24-hour periods from `at` to
// `now`, cut toward zero; anything under one (the future included) is today.
QString coachAgo(const QDateTime& at, const QDateTime& now);

}  // namespace qor
