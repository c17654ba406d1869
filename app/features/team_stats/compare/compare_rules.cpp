/*
 * Decides which two squads are compared, looks for a rider who could fill a role gap between them
 * and formats the figures shown side by side. `comparePair` turns requested ids into list
 * positions. `swapIdea` matches each squad's first gap with the other's spare riders, and
 * `compareProposal` turns that idea into the input of a move. The functions keep no state between
 * calls, and absent data travels as nullopt until a text function replaces it.
 */
#include "app/features/team_stats/compare/compare_rules.h"

#include "app/core/utils/formatters.h"
#include "app/core/utils/json_readers.h"
#include "app/features/team_stats/models/role_coverage.h"

#include <QJsonObject>

namespace qor {

namespace {

const QString kDash = QStringLiteral("\u2014");

// With duplicate ids the first position wins; a missing or unknown id gives nullopt.
std::optional<int> indexOf(const QList<Squad>& squads, const std::optional<QString>& id) {
  if (!id) return std::nullopt;
  for (int i = 0; i < squads.size(); ++i)
    if (squads[i].id == *id) return i;
  return std::nullopt;
}

// The first role the squad lacks that another squad can give: thin or a gap
// (most needed first, no next round counted), never domestique.
std::optional<SquadRole> firstGap(const QList<RoleDepth>& depth) {
  for (SquadRole role : gapRoles(depth))
    if (role != SquadRole::domestique) return role;
  return std::nullopt;
}

// The first of the squad's first choices for the role, when it has two or more.
std::optional<CoverageRider> spare(const QList<RoleDepth>& depth, std::optional<SquadRole> role) {
  // No role means no spare rider, so a result from here proves that the role was set. `swapIdea`
  // relies on this when it dereferences the gaps.
  if (!role) return std::nullopt;
  // A squad with a single first choice gives nothing, since the move would open the same gap
  // there.
  for (const RoleDepth& d : depth)
    if (d.role == *role) return d.firstChoices.size() >= 2 ? std::optional(d.firstChoices.first()) : std::nullopt;
  return std::nullopt;
}

QString lower(SquadRole role) {
  return squadRoleLabel(role).toLower();
}

// The sentence for one rider going from `giver` to `taker`, which lacks `role`.
QString oneRiderText(const Squad& taker, const Squad& giver, SquadRole role, const CoverageRider& rider) {
  QString text = taker.shortName + QStringLiteral(" has no ") + lower(role) + QStringLiteral("; ") + giver.shortName +
                 QStringLiteral(" has more than one. ");
  // The taker's size picks the advice: with 9 riders there is room to move one in, with 10
  // somebody has to go the other way.
  if (taker.size < 10) return text + QStringLiteral("Move ") + rider.name + QStringLiteral(" to ") + taker.shortName + u'.';
  return text + taker.shortName + QStringLiteral(" is full (10 / 10): swap ") + rider.name +
         QStringLiteral(" for one of its riders.");
}

}  // namespace

// Unknown or missing ids fall back instead of failing: for squads A, B, C no ids give (0, 1), and
// C asked for twice gives (2, 0). The second index can therefore be lower than the first. Fewer
// than two squads give nullopt.
std::optional<ComparePair> comparePair(const QList<Squad>& squads, const std::optional<QString>& firstId,
                                       const std::optional<QString>& secondId) {
  if (squads.size() < 2) return std::nullopt;
  ComparePair pair;
  pair.first = indexOf(squads, firstId).value_or(0);
  const QString& firstSquadId = squads[pair.first].id;
  const std::optional<int> asked = indexOf(squads, secondId);
  // Compares ids, not positions, so two entries with the same id count as one squad.
  if (asked && squads[*asked].id != firstSquadId) {
    pair.second = *asked;
    return pair;
  }
  // The same squad twice compares nothing: take the first other one.
  for (int i = 0; i < squads.size(); ++i)
    if (squads[i].id != firstSquadId) {
      pair.second = i;
      return pair;
    }
  return std::nullopt;  // every squad has the same id
}

// Lists each unordered pair once, lower index first: 3 squads give (0,1), (0,2), (1,2), and 0 or 1
// squad gives an empty list.
QList<ComparePair> comparePairs(int squadCount) {
  QList<ComparePair> pairs;
  for (int i = 0; i < squadCount; ++i)
    for (int j = i + 1; j < squadCount; ++j) pairs << ComparePair{i, j};
  return pairs;
}

QString comparePairLabel(const Squad& earlier, const Squad& later) {
  return earlier.shortName + QStringLiteral(" vs ") + later.shortName;
}

// The number of pairs grows quickly: 3 squads make 3 pairs, but 4 already make 6.
bool compareUsesDropDowns(int squadCount, bool compact) {
  return compact || squadCount > 3;
}

std::optional<SwapIdea> swapIdea(const ClubSquad& a, const ClubSquad& b) {
  const QList<RoleDepth> depthA = roleCoverage(a.riders);
  const QList<RoleDepth> depthB = roleCoverage(b.riders);
  const std::optional<SquadRole> gapA = firstGap(depthA);
  const std::optional<SquadRole> gapB = firstGap(depthB);
  // The roles cross over: A's spare rider is sought for B's gap and B's for A's. Only the first
  // gap of each squad is tried. `fromA` implies that `gapB` is set and `fromB` that `gapA` is,
  // which makes the dereferences in the texts below valid.
  const std::optional<CoverageRider> fromA = spare(depthA, gapB);
  const std::optional<CoverageRider> fromB = spare(depthB, gapA);
  if (!fromA && !fromB) return std::nullopt;

  SwapIdea idea;
  idea.squadA = a.squad;
  idea.squadB = b.squad;
  idea.fromA = fromA;
  idea.fromB = fromB;
  const QString& shortA = a.squad.shortName;
  const QString& shortB = b.squad.shortName;
  if (fromA && fromB)
    idea.text = shortB + QStringLiteral(" has no ") + lower(*gapB) + QStringLiteral(" and ") + shortA +
                QStringLiteral(" has no ") + lower(*gapA) + QStringLiteral(". Swap: ") + fromA->name +
                QStringLiteral(" to ") + shortB + QStringLiteral(", ") + fromB->name + QStringLiteral(" to ") + shortA +
                u'.';
  else if (fromB)
    idea.text = oneRiderText(a.squad, b.squad, *gapA, *fromB);
  else
    idea.text = oneRiderText(b.squad, a.squad, *gapB, *fromA);
  return idea;
}

// Needs an idea with at least one rider, as `swapIdea` returns it; with neither, `*idea.fromB`
// would read an empty optional. A's rider leads when there is one and goes to B, and in a swap B's
// rider becomes the partner.
CompareProposal compareProposal(const SwapIdea& idea) {
  CompareProposal p;
  p.rider = idea.fromA ? *idea.fromA : *idea.fromB;
  p.toSquad = idea.fromA ? idea.squadB : idea.squadA;
  p.kind = idea.isSwap() ? MoveKind::swap : MoveKind::move;
  if (idea.isSwap()) p.swapRiderId = idea.fromB->riderId;
  return p;
}

// Only the verdict `gap` counts as uncovered, so a thin role still counts as covered. With 6 roles
// and 2 gaps the text starts "4 of 6" and names just the first gap.
QString compareCovered(const ClubSquad& squad) {
  const QList<RoleDepth> depth = roleCoverage(squad.riders);
  std::optional<SquadRole> firstGapRole;
  int gaps = 0;
  for (const RoleDepth& d : depth) {
    if (d.verdict() != RoleVerdict::gap) continue;
    ++gaps;
    if (!firstGapRole) firstGapRole = d.role;
  }
  QString text = QString::number(depth.size() - gaps) + QStringLiteral(" of ") + QString::number(depth.size());
  if (firstGapRole) text += QStringLiteral(" \u00b7 no ") + lower(*firstGapRole);
  return text;
}

// Age is the difference of the years, without regard to the birthday. Riders without a birth year
// are left out of both sum and count: for 2025, birth years 1990, 2000 and one unknown give (35 +
// 25) / 2 = 30. If no birth year is known the result is nullopt, which also avoids dividing by
// zero.
std::optional<double> compareAge(const ClubSquad& squad, int year) {
  double sum = 0;
  int counted = 0;
  for (const CoverageRider& r : squad.riders) {
    if (!r.birthYear) continue;
    sum += year - *r.birthYear;
    ++counted;
  }
  if (counted == 0) return std::nullopt;
  return sum / counted;
}

std::optional<double> compareTwentyMin(const PowerProfile& profile) {
  // 1200 seconds are the 20 minutes; the first row with that duration decides and later ones are
  // not looked at.
  for (const QJsonObject& row : readMapList(profile.raw.value(u"durations")))
    if (readIntLoose(row.value(u"secs")) == 1200) return readDouble(row.value(u"ours"));
  return std::nullopt;
}

QString compareRidersText(int size) {
  QString text = QString::number(size) + QStringLiteral(" / 10");
  if (size >= 10) text += QStringLiteral(" \u00b7 full");
  return text;
}

// Without a place the whole text is a dash, even if the division is known; the field size and the
// division are added only when present.
QString comparePlaceText(const ClubSquad& squad) {
  if (!squad.place) return kDash;
  QString text = ordinal(*squad.place);
  if (squad.of) text += QStringLiteral(" of ") + QString::number(*squad.of);
  const QString division = squad.squad.divisionLabel();
  if (!division.isEmpty()) text += QStringLiteral(" \u00b7 ") + division;
  return text;
}

QString comparePercentText(std::optional<int> share) {
  return share ? QString::number(*share) + u'%' : kDash;
}

QString compareAgeText(std::optional<double> age) {
  return age ? QString::number(*age, 'f', 1) : kDash;
}

QString compareTwentyMinText(std::optional<double> wPerKg) {
  return wPerKg ? QString::number(*wPerKg, 'f', 1) + QStringLiteral(" w/kg") : kDash;
}

// A missing value on either side gives no winner, just like a tie. The values are compared as
// given, not as displayed: 4.26 and 4.31 both read 4.3, yet the second is higher.
CompareSide compareHigher(std::optional<double> first, std::optional<double> second) {
  if (!first || !second || *first == *second) return CompareSide::neither;
  return *first > *second ? CompareSide::first : CompareSide::second;
}

QString compareRolesSummary(const ClubSquad& a, const ClubSquad& b) {
  return a.squad.shortName + QStringLiteral(": ") + compareCovered(a) + QStringLiteral(" \u00b7 ") + b.squad.shortName +
         QStringLiteral(": ") + compareCovered(b);
}

QString compareAttendanceSummary(const ClubSquad& a, const ClubSquad& b) {
  auto share = [](std::optional<int> v) -> QString { return (v ? QString::number(*v) : kDash) + u'%'; };
  return a.squad.shortName + QStringLiteral(" rode when picked ") + share(a.rodeWhenPicked) + QStringLiteral(" \u00b7 ") +
         b.squad.shortName + u' ' + share(b.rodeWhenPicked);
}

}  // namespace qor
