/*
 * Turns enrolled teams, published entries and a rider's status into the order, lines and texts of
 * the start list. The functions keep no state: whether the list is locked, cancelled or past its
 * deadline comes in as an argument, so the caller must derive these the same way for all of them.
 * divisionTeams() does the main work and calls teamRiders() for each team once the list is locked.
 * The sorts are stable, so ties keep the order of the input.
 */
#include "app/features/stage_page/views/startlist/startlist_model.h"

#include "app/core/lineups/lineup_rule_texts.h"

#include <QHash>

#include <algorithm>

namespace qor {

QList<StartlistEntry> teamRiders(const QList<StartlistEntry>& entries, const QString& teamId) {
  QList<StartlistEntry> out;
  for (const StartlistEntry& e : entries)
    if (e.teamId == teamId) out.append(e);
  std::stable_sort(out.begin(), out.end(), [](const StartlistEntry& a, const StartlistEntry& b) {
    if (a.reserve != b.reserve) return !a.reserve;
    // The 99 serves the sorting only; the entry's slot stays unset. Starters with slots 2, none
    // and 1 and a reserve with slot 1 come out as 1, 2, none, then the reserve.
    return a.slot.value_or(99) < b.slot.value_or(99);
  });
  return out;
}

// Collects the division's teams, sorts them, builds the title, then writes the lines. The enrolled
// teams are read first, so their name wins over the one in the entries, and `known` keeps a team
// that appears in both from being listed twice.
DivisionTeams divisionTeams(const StageDivisionInfo& division, const QList<StartlistTeam>& teams,
                            const QList<StartlistEntry>& entries, bool locked, bool isMine,
                            const std::optional<QString>& myTeamId) {
  QList<QPair<QString, QString>> listed;  // id, name
  QHash<QString, int> known;
  for (const StartlistTeam& t : teams) {
    if (t.divisionId != division.divisionId || known.contains(t.teamId)) continue;
    known.insert(t.teamId, int(listed.size()));
    listed.append({t.teamId, t.name});
  }
  QList<StartlistEntry> mine;
  for (const StartlistEntry& e : entries) {
    if (e.divisionId != division.divisionId) continue;
    // Comes before the check for known teams, because the riders of teams already listed are
    // needed for the starter count and the lines.
    mine.append(e);
    if (known.contains(e.teamId)) continue;
    known.insert(e.teamId, int(listed.size()));
    listed.append({e.teamId, e.teamName});
  }
  // Without a team of the user both flags are false and the name alone decides. With "beta",
  // "Alpha" and the user's "Zed" the order is Zed, Alpha, beta.
  std::stable_sort(listed.begin(), listed.end(), [&](const auto& a, const auto& b) {
    const bool am = myTeamId && a.first == *myTeamId;
    const bool bm = myTeamId && b.first == *myTeamId;
    if (am != bm) return am;
    return a.second.toLower() < b.second.toLower();
  });

  DivisionTeams out;
  out.teamCount = int(listed.size());
  QStringList title{division.name.toUpper()};
  if (division.zpCategory) title << QStringLiteral("CAT ") + *division.zpCategory;
  title << QString::number(listed.size()) + (listed.size() == 1 ? QStringLiteral(" TEAM") : QStringLiteral(" TEAMS"));
  if (locked) {
    // Reserves are left out: five starters and two reserves give "5 STARTERS".
    const auto starters = std::count_if(mine.begin(), mine.end(), [](const StartlistEntry& e) { return !e.reserve; });
    title << QString::number(starters) + QStringLiteral(" STARTERS");
  }
  if (isMine) title << QStringLiteral("YOUR DIVISION");
  out.title = title.join(QStringLiteral(" · "));

  for (const auto& [id, name] : listed) {
    StartlistLine team;
    team.teamId = id;
    team.teamName = name;
    out.lines.append(team);
    // Before the lock a team is its heading only; a "nobody" line here would claim something not
    // yet known.
    if (!locked) continue;
    const QList<StartlistEntry> riders = teamRiders(mine, id);
    // Reserves count as riders here, so a team with reserves but no starter gets its rider lines
    // and not the "nobody" line.
    if (riders.isEmpty()) {
      StartlistLine nobody;
      nobody.kind = StartlistLine::Kind::nobody;
      nobody.teamId = id;
      out.lines.append(nobody);
    }
    for (const StartlistEntry& e : riders) {
      StartlistLine rider;
      rider.kind = StartlistLine::Kind::rider;
      rider.teamId = id;
      rider.teamName = name;
      rider.riderId = e.riderId;
      rider.riderName = e.riderName;
      rider.slot = e.slot;
      rider.reserve = e.reserve;
      out.lines.append(rider);
    }
  }
  return out;
}

QString startlistNote(bool cancelled, bool locked, bool deadlinePassed) {
  if (cancelled) return QStringLiteral("This stage was cancelled: nobody starts it.");
  if (locked) return QStringLiteral("Line-ups are locked: every team's starters are below.");
  if (deadlinePassed)
    return QStringLiteral("Line-ups closed at the deadline: the startlist shows here once the league locks them.");
  return QStringLiteral("Line-ups are private to each team until the deadline.");
}

QList<StageDivisionInfo> startlistDivisionOrder(const QList<StageDivisionInfo>& divisions,
                                                const std::optional<QString>& myDivisionId) {
  QList<StageDivisionInfo> out = divisions;
  // With tiers 1, 2 and 3 and the user in tier 3, the cards come as 3, 1, 2.
  std::stable_sort(out.begin(), out.end(), [&](const StageDivisionInfo& a, const StageDivisionInfo& b) {
    const bool am = myDivisionId && a.divisionId == *myDivisionId;
    const bool bm = myDivisionId && b.divisionId == *myDivisionId;
    if (am != bm) return am;
    return a.tier < b.tier;
  });
  return out;
}

std::optional<QString> myLineupLine(const std::optional<MyStageStatus>& status, bool locked, bool cancelled) {
  // Once locked, the published list shows the line-up itself, so the reminder is dropped.
  if (locked || cancelled || !status || !status->teamId || !status->lineup) return std::nullopt;
  const LineupSummary& s = *status->lineup;
  QString line = lineupStateLabel(s.state) + QStringLiteral(" · ") + QString::number(s.starters) + QStringLiteral("/") +
                 QString::number(s.maxStarters) + QStringLiteral(" starters · ") + QString::number(s.reserves) +
                 QStringLiteral("/") + QString::number(s.maxReserves) + QStringLiteral(" reserves");
  // For any other state the line goes on with the rule for unsubmitted line-ups. Its second
  // argument tells whether anyone is picked at all, and one reserve without starters is enough: 0
  // + 1 > 0.
  if (s.state != LineupState::submitted && s.state != LineupState::locked)
    line += QStringLiteral(" — not submitted: ") + unsubmittedRule(s.autoLineup, s.starters + s.reserves > 0);
  return line;
}

}  // namespace qor
