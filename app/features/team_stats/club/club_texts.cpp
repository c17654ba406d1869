/*
 * Turns squad, move and staff records into the short English lines shown to the user, and picks
 * the address opened for a squad's WTRL page. None of the functions keeps state, so they can be
 * called in any order and again for every new record. Where a record lacks an optional field, the
 * line falls back to neutral wording or leaves that part out.
 */
#include "app/features/team_stats/club/club_texts.h"

#include "app/core/zrl/zrl_round_draft.h"
#include "app/features/team_stats/models/role_coverage.h"

#include <QSet>
#include <QStringList>
#include <QUrl>

#include <algorithm>

namespace qor {

// Division and category return from inside the switch; league breaks out of it and joins its parts
// below. Squads share a group when these texts are equal, so a part added here splits groups.
QString clubGroupKey(const ClubSquad& club, ClubGrouping grouping) {
  const Squad& squad = club.squad;
  switch (grouping) {
    case ClubGrouping::division:
      return squad.divisionNo ? QStringLiteral("Division ") + QString::number(*squad.divisionNo)
                              : QStringLiteral("Division not set");
    case ClubGrouping::category:
      return QStringLiteral("Category ") + squad.category.value_or(QStringLiteral("?"));
    case ClubGrouping::league:
      break;
  }
  QStringList parts{squad.gender == 0 ? QStringLiteral("Womens") : QStringLiteral("Open")};
  // A missing shade leaves a blank after the number, which trimmed() removes: code 2 without a
  // shade gives "2".
  if (squad.leagueCode)
    parts << QString(QString::number(*squad.leagueCode) + QLatin1Char(' ') + squad.shade.value_or(QString())).trimmed();
  // Squads of one league that start at different times race apart.
  if (club.leagueTime) parts << *club.leagueTime + QStringLiteral(" UTC");
  return parts.join(QStringLiteral(" · "));
}

QString clubSquadGapLine(const ClubSquad& squad) {
  // A role gap outranks free places: a squad of 7 with a gap role names that role, not its 3
  // places.
  const QList<SquadRole> roles = gapRoles(roleCoverage(squad.riders));
  if (!roles.isEmpty()) return QStringLiteral("Gap: ") + squadRoleLabel(roles.first()).toLower();
  // With 10 or more riders this is zero or less, which ends in "No gap".
  const int free = 10 - squad.squad.size;
  if (free > 0) return QStringLiteral("Gap: ") + QString::number(free) + QStringLiteral(" places free");
  return QStringLiteral("No gap");
}

QString squadMoveStatusLabel(const SquadMove& move) {
  const QString& status = move.status;
  if (status == u"pending")
    return QStringLiteral("Waiting for ") + move.riderName.value_or(QStringLiteral("the rider"));
  if (status == u"accepted") {
    // Applied is tested first; an accepted move that is not applied yet is shown as waiting for
    // the second rider.
    if (move.applied) return QStringLiteral("Done");
    return QStringLiteral("Accepted · waiting for ") + move.swapRiderName.value_or(QStringLiteral("the other rider"));
  }
  if (status == u"declined") return QStringLiteral("Declined");
  if (status == u"withdrawn") return QStringLiteral("Withdrawn");
  if (status == u"expired") return QStringLiteral("Expired");
  // A status not listed above is shown as it came.
  return status;
}

QString squadMoveSummary(const SquadMove& move) {
  const QString target = move.toName.value_or(QStringLiteral("another squad"));
  const QString fromRound =
      move.fromRound ? QStringLiteral(" from round ") + QString::number(*move.fromRound) : QString();
  switch (move.kind) {
    case MoveKind::move:
      return QStringLiteral("Move to ") + target + fromRound;
    case MoveKind::loan: {
      QString line = QStringLiteral("Loan to ") + target;
      // A loan names its own rounds, in stored order, and leaves fromRound out: a list of only 4
      // gives "in round 4", an empty list adds nothing.
      if (!move.rounds.isEmpty()) {
        QStringList rounds;
        for (int r : move.rounds) rounds << QString::number(r);
        line += QStringLiteral(" in round") + (move.rounds.size() >= 2 ? QStringLiteral("s") : QString()) +
                QLatin1Char(' ') + rounds.join(QStringLiteral(", "));
      }
      return line;
    }
    case MoveKind::swap: {
      QString line = QStringLiteral("Swap");
      if (move.swapRiderName) line += QStringLiteral(" with ") + *move.swapRiderName;
      return line + QStringLiteral(": to ") + target + fromRound;
    }
  }
  return target;
}

bool squadMoveWithdrawable(const SquadMove& move) {
  return move.status == u"pending" || (move.status == u"accepted" && !move.applied);
}

QString wtrlLinkLine(WtrlLinkStatus status) {
  switch (status) {
    case WtrlLinkStatus::none:
      return QStringLiteral("Not linked to a WTRL team");
    case WtrlLinkStatus::typed:
      return QStringLiteral("WTRL team linked by hand");
    case WtrlLinkStatus::captainConfirmed:
      return QStringLiteral("WTRL team linked by hand · captain confirmed");
    case WtrlLinkStatus::verified:
      return QStringLiteral("WTRL team verified");
  }
  return {};
}

int distinctStaffRiders(const QList<StaffEntry>& staff) {
  // The set counts a rider once: three entries held by two riders give 2.
  QSet<QString> ids;
  for (const StaffEntry& entry : staff) ids.insert(entry.riderId);
  return int(ids.size());
}

std::optional<QString> wtrlUri(const std::optional<QString>& text) {
  // The check comes first, so refused text is never parsed. The strict parse takes no blanks,
  // hence the trim.
  if (!text || !isWtrlUrl(*text)) return std::nullopt;
  return QUrl(text->trimmed(), QUrl::StrictMode).toString(QUrl::FullyEncoded);
}

QString wtrlZrlPage() {
  return QStringLiteral("https://www.") + QLatin1String(kWtrlHost) + QStringLiteral("/zrl/");
}

}  // namespace qor
