#pragma once

#include "app/core/moments/qor_big_moment_request.h"

#include <QList>
#include <QString>

#include <optional>

namespace qor {

struct SeasonObjective;

struct WelcomeMomentOptions {
  std::optional<QString> competition;
  bool founding = false;
  std::optional<int> seasons;
};

// The big welcome to a team. A founding rider and an ordinary welcome share
// one once-key ("welcome:<team>"), so only the first of them ever shows; the
// hero is described by the team, so the request can wait for the next open.
QorBigMomentRequest welcomeMoment(const QString& teamId, const QString& teamName, WelcomeMomentOptions options = {});

// The season report of a team ("season_report:<team>:<season>"). Its hero
// cannot be rebuilt from the stored form.
QorBigMomentRequest seasonReportMoment(const QString& seasonId, const QString& seasonLabel,
                                       const QList<SeasonObjective>& objectives, const QString& teamId,
                                       const QString& teamName);

}  // namespace qor
