/*
 * Builds the links and texts for registering a round on WTRL by hand. WtrlHandoff::forRound
 * chooses the link, writes the checklist and keeps a copy of the round with the viewer's right to
 * mark it; steps, draftNote and registeredLine then read what it stored, so a changed round needs
 * a new hand-off. zrlLineupText stands apart and writes the line-up with roles for the clipboard.
 */
#include "app/core/zrl/wtrl_handoff.h"

#include "app/core/utils/league_time.h"
#include "app/core/zrl/zrl_round_draft.h"

#include <QStringList>
#include <QUrl>

namespace qor {

namespace {

QStringList names(const QList<ZrlPick>& picks) {
  QStringList out;
  for (const ZrlPick& p : picks) out << p.name;
  return out;
}

// "1. Mia": a pick the server sent without its number is listed by name alone.
QString numbered(const ZrlPick& pick, const std::optional<qint64>& number) {
  return number ? QString::number(*number) + QStringLiteral(". ") + pick.name : pick.name;
}

QString withRole(const ZrlPick& pick) {
  return pick.raceRole ? pick.name + QStringLiteral(" (") + raceRoleLabel(*pick.raceRole) + QLatin1Char(')')
                       : pick.name;
}

}  // namespace

QString wtrlHomeUrl() {
  return QStringLiteral("https://www.") + QLatin1String(kWtrlHost) + QLatin1Char('/');
}

QString wtrlLaunchUri(const QString& link) {
  return isWtrlUrl(link) ? link.trimmed() : wtrlHomeUrl();
}

QString wtrlChecklistText(const ZrlRound& round, const QString& teamName, const QString& zoneLabel) {
  QStringList lines;
  lines << teamName + QStringLiteral(" — ") + round.season + QStringLiteral(" · ") + round.roundLabel();
  // Collected first so that the separator appears only between two parts, and the line is left out
  // when both are missing.
  QStringList when;
  if (round.startsAtLeague) when << *round.startsAtLeague + QLatin1Char(' ') + zoneLabel;
  if (const QString category = round.categoryLine(); !category.isEmpty()) when << category;
  if (!when.isEmpty()) lines << when.join(QStringLiteral(" · "));
  QStringList starters;
  QStringList reserves;
  if (round.lineup) {
    // The order is that of the line-up lists; slot and rank only supply the printed numbers and do
    // not sort.
    for (const ZrlPick& p : round.lineup->starters) starters << numbered(p, p.slot);
    for (const ZrlPick& p : round.lineup->reserves) reserves << numbered(p, p.rank);
  }
  // The starters line is written even without a line-up, then with a dash; reserves get a line
  // only when there are some.
  lines << QStringLiteral("Starters: ") + (starters.isEmpty() ? QStringLiteral("—") : starters.join(QStringLiteral(", ")));
  if (!reserves.isEmpty()) lines << QStringLiteral("Reserves: ") + reserves.join(QStringLiteral(", "));
  return lines.join(QLatin1Char('\n'));
}

QString zrlLineupText(const ZrlRound& round, const QString& zoneLabel) {
  QStringList heading{round.season + QLatin1Char(' ') + round.columnLabel()};
  if (round.squad) heading << *round.squad;
  if (round.category) heading << *round.category;
  if (round.startsAtLeague) heading << *round.startsAtLeague + QLatin1Char(' ') + zoneLabel;
  QStringList starters;
  QStringList reserves;
  if (round.lineup) {
    // Unlike in the checklist, the slot has no full stop, roles are added and reserves carry no
    // number: "1 Mia (Leader)", then plain "Vik".
    for (const ZrlPick& p : round.lineup->starters)
      starters << (p.slot ? QString::number(*p.slot) + QLatin1Char(' ') : QString()) + withRole(p);
    for (const ZrlPick& p : round.lineup->reserves) reserves << withRole(p);
  }
  QStringList lines{heading.join(QStringLiteral(" · "))};
  lines << QStringLiteral("Starters: ") + (starters.isEmpty() ? QStringLiteral("—") : starters.join(QStringLiteral(" · ")));
  if (!reserves.isEmpty()) lines << QStringLiteral("Reserves: ") + reserves.join(QStringLiteral(" · "));
  return lines.join(QLatin1Char('\n'));
}

WtrlHandoff WtrlHandoff::forRound(const ZrlRound& round, const ZrlBoard& board) {
  WtrlHandoff h;
  // Presence decides which link is used: a round link that is set but is not a WTRL link leads to
  // the home page, and the team's link is not tried.
  if (round.wtrlUrl) h.link = wtrlLaunchUri(*round.wtrlUrl);
  else if (board.teamWtrlUrl) h.link = wtrlLaunchUri(*board.teamWtrlUrl);
  else h.link = wtrlHomeUrl();
  h.checklist = wtrlChecklistText(round, board.teamName.value_or(QStringLiteral("Your team")),
                                  leagueZoneLabel(board.timezone));
  h.round = round;
  h.canMark = board.caps.lineupEdit || board.caps.zrlLineup;
  return h;
}

QString WtrlHandoff::heading() {
  return QStringLiteral("Finish on WTRL");
}

QString WtrlHandoff::intro() {
  return QStringLiteral("Qorvane Dizuro does not register for you: do these on ") + QLatin1String(kWtrlHost) +
         QLatin1Char('.');
}

QList<WtrlHandoffStep> WtrlHandoff::steps() const {
  // There are four steps whatever the round holds; missing data becomes a placeholder text, so the
  // numbering stays the same.
  const QStringList starters = round.lineup ? names(round.lineup->starters) : QStringList();
  const QStringList reserves = round.lineup ? names(round.lineup->reserves) : QStringList();
  const QString category = round.categoryLine();
  return {
      {1, QStringLiteral("Open the team page on WTRL"), QUrl(link).host()},
      {2, QStringLiteral("Register the starters"),
       starters.isEmpty() ? QStringLiteral("No starters picked yet") : starters.join(QStringLiteral(", "))},
      {3, QStringLiteral("Add the reserves"), reserves.isEmpty() ? QStringLiteral("None") : reserves.join(QStringLiteral(", "))},
      {4, QStringLiteral("Check the category and division"),
       category.isEmpty() ? QStringLiteral("Not set in Qorvane Dizuro") : category},
  };
}

std::optional<QString> WtrlHandoff::draftNote() const {
  if (round.published) return std::nullopt;
  return QStringLiteral("The line-up is still a draft in Qorvane Dizuro — publish it so the riders know.");
}

// For a viewer who may mark, wtrlRegistered decides between this line and the offer from
// offersMark; other viewers get neither.
std::optional<QString> WtrlHandoff::registeredLine(const QDateTime& now) const {
  if (!canMark || !round.wtrlRegistered) return std::nullopt;
  return round.wtrlLine(now);
}

}  // namespace qor
