#pragma once

#include "app/core/league/records/league_season.h"
#include "app/core/league/records/team_standing_row.h"
#include "app/features/home/models/home_board_model.h"
#include "app/features/home/models/league_table_rows.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace qor {

// The team monogram: "??" for a blank name, the first three characters of
// one word, else the first characters of the first and the last word;
// upper-cased, cut at characters a user sees.
QString teamReportInitials(const QString& name);

// The league's divisions in tier order.
const QStringList& divisionTiers();
// The tier list's entry named like `divisionName` ignoring case, or none.
std::optional<QString> currentDivision(const QString& divisionName);

enum class DivStatus { current, promotion, relegation };

struct DivChip {
  QString name;
  DivStatus status = DivStatus::current;

  bool operator==(const DivChip&) const = default;
};

// The divisions the team is on course for, by the one zone rule: a
// promotion chip for the division above, the current division, a
// relegation chip for the one below. Empty when the team's division is not
// in the tier list (the row then shows nothing). `rows` is the table's
// length, the field when the rules count no teams.
QList<DivChip> eligibleDivisionChips(const QString& divisionName, std::optional<qint64> position,
                                     const std::optional<DivisionRules>& rules, qint64 rows);

// The board's rules when they are of the summary's division, else none.
std::optional<DivisionRules> teamReportRules(const std::optional<DivisionRules>& board,
                                             const std::optional<QString>& summaryDivisionId);

// The standings panel's title: the final standings of the season, else the
// team's division.
QString teamReportStandingsTitle(const std::optional<LeagueSeason>& season, const QString& divisionName);
// The line of an empty table, by the season's state.
QString teamReportEmptyTableText(const std::optional<LeagueSeason>& season);
// The first five rows of the table for the TV table: the user's team marked,
// each row in its zone.
QList<LeagueTableRow> teamReportRows(const QList<TeamStandingRow>& table, const QString& teamId,
                                     const std::optional<DivisionRules>& rules);

}  // namespace qor
