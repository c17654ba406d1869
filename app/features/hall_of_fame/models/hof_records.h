#pragma once

#include "app/core/league/records/season_status.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace qor {

// One season of the league as the hall of fame lists it.
struct HofSeason {
  QString id;
  QString name = QStringLiteral("Season");  // trimmed; "Season" when blank
  SeasonStatus status = SeasonStatus::unknown;
  std::optional<QDateTime> startDate;

  // None when the row's "id" is not a text ("end_date" is read, not kept).
  static std::optional<HofSeason> fromRow(const QJsonObject& row);
  bool finished() const { return status == SeasonStatus::completed || status == SeasonStatus::archived; }
  // Under way: racing, between rounds in its transfer window, or paused
  // after it began.
  bool running() const {
    return status == SeasonStatus::active || status == SeasonStatus::transferWindow || status == SeasonStatus::paused;
  }
};

struct HofChampion {
  QString divisionName;
  int tier = 0;
  QString teamName;
  qint64 points = 0;
  bool operator==(const HofChampion&) const = default;
};

struct HofJerseyWinner {
  QString divisionName;
  QString jersey;  // "yellow", "green" or "red"
  QString riderName;
  bool operator==(const HofJerseyWinner&) const = default;
};

// A finished season's final leaders, by ascending division tier.
struct HofFinal {
  QList<HofChampion> champions;
  QList<HofJerseyWinner> jerseyWinners;  // per division: yellow, green, red
};

// The ids of the pre-launch test seasons: every season named like a first
// season ("Season 1", "season1", not "Season 10"), and every season that
// started on or before the latest start among them. Seasons without a start
// date join only by their name.
QSet<QString> hofPreLaunchIds(const QList<HofSeason>& seasons);

// One load of the hall of fame.
struct HofData {
  QList<HofSeason> seasons;  // oldest first
  QSet<QString> preLaunchIds;
  std::optional<QString> currentSeasonId;

  bool counted(const HofSeason& season) const { return !preLaunchIds.contains(season.id); }
  std::optional<HofSeason> firstCounted() const;
  // Counted and finished, newest first.
  QList<HofSeason> awarded() const;
  // The current season while it is not finished.
  bool isCurrent(const HofSeason& season) const;
  // "pre-launch test · not counted", "finished", "in progress", "not started yet".
  QString statusText(const HofSeason& season) const;
  // The season list's subtitle: "Season 4 in progress · Season 1 not counted", "3 seasons".
  QString archiveSummary() const;
};

}  // namespace qor
