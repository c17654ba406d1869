#pragma once

#include "app/core/league/records/league_season.h"
#include "app/core/league/records/my_roster_row.h"
#include "app/core/league/records/team_standing_row.h"
#include "app/core/league/records/team_summary.h"

#include <QJsonObject>
#include <QList>
#include <QStringList>

#include <optional>

namespace qor {

// The rider's contract as the home summary gives it.
struct HomeContract {
  int seasonsRemaining = 0;

  bool operator==(const HomeContract&) const = default;
};

// The answer of "fn_my_home_summary": the signed-in rider's board.
struct HomeSummary {
  bool isFreeAgent = true;
  double zrs = 0;
  double marketValue = 0;
  std::optional<QJsonObject> attributes;
  std::optional<QJsonObject> condition;
  std::optional<MyRosterRow> rosterRow;  // without a start date
  QStringList teamRoles;
  std::optional<TeamSummary> team;  // without an identity
  std::optional<qint64> treasury;
  std::optional<HomeContract> contract;
  qint64 pouch = 0;
  qint64 dowry = 0;
  int races = 0;
  int wins = 0;
  std::optional<LeagueSeason> resultsSeason;
  std::optional<QString> divisionId;
  QList<TeamStandingRow> table;

  // Throws RecordFormatError for a field of the wrong JSON type.
  static HomeSummary fromJson(const QJsonObject& json);
  // Signed out, or an answer that is no object: a free agent with nothing else.
  static HomeSummary freeAgent() { return {}; }

  bool operator==(const HomeSummary&) const = default;
};

}  // namespace qor
