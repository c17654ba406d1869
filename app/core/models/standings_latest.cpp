#include "app/core/models/standings_latest.h"

#include "app/core/utils/strict_fields.h"

#include <future>

namespace qor {

namespace {

// Below this many rows in all, threads cost more than they save.
constexpr qsizetype kRowsReadSideBySide = 2000;

}  // namespace

StandingsLatest StandingsLatest::fromJson(const QJsonObject& json) {
  StandingsLatest s;
  s.season = nestedLeagueSeason(json.value(QStringLiteral("season")));
  const QJsonArray divisions = strict::list(json, QStringLiteral("divisions"));
  s.divisions.reserve(divisions.size());
  for (const QJsonValueConstRef v : divisions) {
    if (!v.isObject()) continue;
    if (auto d = SeasonDivision::fromJson(v.toObject())) s.divisions.append(*std::move(d));
  }
  s.myDivisionId = strict::optText(json, QStringLiteral("my_division_id"));
  s.divisionId = strict::optText(json, QStringLiteral("division_id"));
  const QJsonArray teams = strict::list(json, QStringLiteral("teams"));
  const QJsonArray yellow = strict::list(json, QStringLiteral("yellow"));
  const QJsonArray green = strict::list(json, QStringLiteral("green"));
  const QJsonArray red = strict::list(json, QStringLiteral("red"));
  if (teams.size() + yellow.size() + green.size() + red.size() < kRowsReadSideBySide) {
    s.teams = teamStandingRowsFrom(teams);
    s.yellow = jerseyStandingRowsFrom(yellow);
    s.green = jerseyStandingRowsFrom(green);
    s.red = jerseyStandingRowsFrom(red);
  } else {
    // A busy league's answer holds thousands of rows in four lists that do
    // not depend on each other: the jersey lists are read on other cores
    // while this one reads the teams. The lists are only read (shared data
    // read from several threads), and a list that does not read throws here
    // in the order the lists are read one by one: the teams first.
    auto yellowRows = std::async(std::launch::async, [&yellow] { return jerseyStandingRowsFrom(yellow); });
    auto greenRows = std::async(std::launch::async, [&green] { return jerseyStandingRowsFrom(green); });
    auto redRows = std::async(std::launch::async, [&red] { return jerseyStandingRowsFrom(red); });
    s.teams = teamStandingRowsFrom(teams);
    s.yellow = yellowRows.get();
    s.green = greenRows.get();
    s.red = redRows.get();
  }
  s.teamCount = strict::int32(json, QStringLiteral("team_count"), 0);
  s.riderCount = strict::int32(json, QStringLiteral("rider_count"), 0);
  return s;
}

}  // namespace qor
