/*
 * Supplies the team report with its initials, division chips, standings rows and texts. Division
 * rules pass through teamReportRules, which drops those of another division; the chip and row
 * builders don't compare divisions themselves, so they must be given its result. Zones and moves
 * then come from the same rlZonesOf calculation, which keeps chips and row colours in step.
 */
#include "app/features/home/models/team_report_values.h"

#include "app/core/utils/graphemes.h"
#include "app/features/home/views/rl_zone_color.h"

#include <QRegularExpression>

namespace qor {

QString teamReportInitials(const QString& name) {
  static const QRegularExpression blanks(QStringLiteral("\\s+"));
  const QStringList parts = name.trimmed().split(blanks, Qt::SkipEmptyParts);
  if (parts.isEmpty()) return QStringLiteral("??");
  if (parts.size() == 1) return firstGraphemes(parts.first(), 3).toUpper();
  return (firstGraphemes(parts.first(), 1) + firstGraphemes(parts.last(), 1)).toUpper();
}

const QStringList& divisionTiers() {
  static const QStringList tiers{"World Tour", "Pro Tour", "Continental", "A", "B", "C", "D"};
  return tiers;
}

// Returns the spelling of the tier list, not the caller's: "pro tour" comes back as "Pro Tour". A
// name outside the list gives none, and then no chips are made.
std::optional<QString> currentDivision(const QString& divisionName) {
  for (const QString& tier : divisionTiers())
    if (tier.compare(divisionName, Qt::CaseInsensitive) == 0) return tier;
  return std::nullopt;
}

QList<DivChip> eligibleDivisionChips(const QString& divisionName, std::optional<qint64> position,
                                     const std::optional<DivisionRules>& rules, qint64 rows) {
  const std::optional<QString> current = currentDivision(divisionName);
  if (!current) return {};
  // Without a position no move can be told, so only the current division gets a chip.
  const DivisionMove move =
      position ? rlDivisionMove(*position, rlZonesOf(rules, rows)) : DivisionMove::stay;
  QList<DivChip> chips;
  // Reading upName here, and downName below, relies on rlDivisionMove reporting a move only when
  // the rules exist and name that division. The order of the chips is up, current, down.
  if (move == DivisionMove::up) chips << DivChip{*rules->upName, DivStatus::promotion};
  chips << DivChip{*current, DivStatus::current};
  if (move == DivisionMove::down) chips << DivChip{*rules->downName, DivStatus::relegation};
  return chips;
}

// Both ids must be present and equal; when either is missing the answer is no rules rather than a
// guess.
std::optional<DivisionRules> teamReportRules(const std::optional<DivisionRules>& board,
                                             const std::optional<QString>& summaryDivisionId) {
  if (board && summaryDivisionId && board->divisionId == *summaryDivisionId) return board;
  return std::nullopt;
}

QString teamReportStandingsTitle(const std::optional<LeagueSeason>& season, const QString& divisionName) {
  if (season && season->isFinalStandings) return season->name.toUpper() + QStringLiteral(" · FINAL STANDINGS");
  return QStringLiteral("STANDINGS · ") + divisionName.toUpper();
}

QString teamReportEmptyTableText(const std::optional<LeagueSeason>& season) {
  // The hold outranks the phase, as a season can be both paused and still preparing.
  if (season && season->onHold)
    return QStringLiteral("No standings yet — the season is paused while Qorvane Dizuro is in development.");
  if (season && (season->phase == LeagueSeasonPhase::preparing || season->phase == LeagueSeasonPhase::building))
    return QStringLiteral("No standings yet — the season has not started.");
  return QStringLiteral("No standings yet — race a stage to see results.");
}

QList<LeagueTableRow> teamReportRows(const QList<TeamStandingRow>& table, const QString& teamId,
                                     const std::optional<DivisionRules>& rules) {
  // Zones are worked out from the full table before it is cut to five rows. In a table of 12, the
  // fifth row is thus judged as fifth of 12 and not as the last. The move of each row stays empty
  // here.
  const RlZones zones = rlZonesOf(rules, table.size());
  QList<LeagueTableRow> rows;
  for (const TeamStandingRow& standing : table.mid(0, 5)) {
    LeagueTableRow row;
    row.standing = standing;
    row.zone = rlZoneColor(standing.position, zones);
    row.mine = standing.teamId == teamId;
    rows << row;
  }
  return rows;
}

}  // namespace qor
