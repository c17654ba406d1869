#pragma once

#include "app/core/league/records/jersey_standing_row.h"
#include "app/core/league/records/league_season.h"
#include "app/core/league/records/season_division.h"
#include "app/core/league/records/team_standing_row.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace qor {

// The answer of "fn_standings_latest": one division's team and jersey
// tables with the divisions to choose from.
struct StandingsLatest {
  std::optional<LeagueSeason> season;
  QList<SeasonDivision> divisions;
  std::optional<QString> myDivisionId;
  std::optional<QString> divisionId;  // the division the tables show
  QList<TeamStandingRow> teams;
  QList<JerseyStandingRow> yellow;
  QList<JerseyStandingRow> green;
  QList<JerseyStandingRow> red;
  int teamCount = 0;
  int riderCount = 0;

  // A key whose value is not a list gives an empty list; rows without their
  // identifying text are skipped. Throws RecordFormatError for a field of
  // the wrong JSON type.
  static StandingsLatest fromJson(const QJsonObject& json);
  // The answer as its body's bytes come: what fromJson gives for the JSON
  // object they hold (blanks around it ignored), errors included; empty()
  // when they hold no object (nothing, another value, no JSON at all). An
  // answer as the backend writes it is read straight from the bytes, which
  // costs a fraction of a document; anything else (a field of the wrong type,
  // a repeated key, a text the straight read cannot promise to read as the
  // document parser does) is read through the document and fromJson.
  static StandingsLatest fromJsonBytes(const QByteArray& bytes);
  // The straight read alone: none where it gives up.
  static std::optional<StandingsLatest> fromJsonBytesDirect(QByteArrayView bytes);
  // No season, empty lists, no division ids, both counts 0.
  static StandingsLatest empty() { return {}; }

  bool operator==(const StandingsLatest&) const = default;
};

}  // namespace qor
