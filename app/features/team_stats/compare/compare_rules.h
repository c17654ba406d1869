#pragma once

#include "app/core/rider/power_profile.h"
#include "app/features/team_stats/models/team_stats_models.h"

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

// What the compare squads page works out of two club squads: which pair it
// shows, the one move or swap that fills a role one squad lacks, and the
// texts of its table. Pure: no backend, no state, no clock (the year is
// passed in).
namespace qor {

// ---- the pair ----

// The squads shown, as indexes into the club's list. Always two different
// squads while the list holds two or more.
struct ComparePair {
  int first = 0;
  int second = 1;
  bool operator==(const ComparePair&) const = default;
};

// The first squad is the one of `firstId` (the id picked on the page, else the
// route's), else the first of the list; the second the one of `secondId`,
// else the first of the list whose id differs from the first squad's. A
// second id equal to the first squad's is no pair and falls back the same
// way. Nothing with fewer than two squads.
std::optional<ComparePair> comparePair(const QList<Squad>& squads, const std::optional<QString>& firstId,
                                       const std::optional<QString>& secondId);

// Every squad with every later one, in list order.
QList<ComparePair> comparePairs(int squadCount);
// "<short of the earlier> vs <short of the later>".
QString comparePairLabel(const Squad& earlier, const Squad& later);
// Whether a club compares with two drop-downs rather than one segment a pair:
// on a compact window, or with more than three squads.
bool compareUsesDropDowns(int squadCount, bool compact);

// ---- the swap idea ----

// One move or swap between the two squads: `fromA` goes from the first
// squad to the second, `fromB` from the second to the first; at least one
// of them is there.
struct SwapIdea {
  QString text;
  std::optional<CoverageRider> fromA;
  std::optional<CoverageRider> fromB;
  Squad squadA;
  Squad squadB;

  bool isSwap() const { return fromA && fromB; }
};

// The first role (not domestique) each squad lacks, filled from the other
// squad when that squad has two or more first choices for it (the first of
// them moves); nothing when neither squad can be helped so.
std::optional<SwapIdea> swapIdea(const ClubSquad& a, const ClubSquad& b);

// What proposing an idea asks of the move sheet.
struct CompareProposal {
  CoverageRider rider;
  Squad toSquad;
  MoveKind kind = MoveKind::move;
  std::optional<QString> swapRiderId;  // the rider coming back, for a swap
};
CompareProposal compareProposal(const SwapIdea& idea);

// ---- the table's texts ----

// "<c> of 6" roles without a gap, with " · no <first gap role>" while one is a gap.
QString compareCovered(const ClubSquad& squad);
// The mean age in `year` of the riders with a birth year; nothing when none has one.
std::optional<double> compareAge(const ClubSquad& squad, int year);
// The squad's median at 20 minutes in w/kg: the "ours" of the profile's
// duration of 1200 s; nothing without one.
std::optional<double> compareTwentyMin(const PowerProfile& profile);

// "5 / 10", "10 / 10 · full".
QString compareRidersText(int size);
// "3rd of 8 · B2" (without " of <n>" when the number of teams is unknown,
// without the division when the squad has none), "—" without a place.
QString comparePlaceText(const ClubSquad& squad);
// "<n>%", "—".
QString comparePercentText(std::optional<int> share);
// One decimal, "—".
QString compareAgeText(std::optional<double> age);
// "<x> w/kg" with one decimal, "—".
QString compareTwentyMinText(std::optional<double> wPerKg);

// Which side a row shows as the better one: only a strictly higher value
// when both are known.
enum class CompareSide { neither, first, second };
CompareSide compareHigher(std::optional<double> first, std::optional<double> second);

// "<first short>: <covered> · <second short>: <covered>".
QString compareRolesSummary(const ClubSquad& a, const ClubSquad& b);
// "<first short> rode when picked <a>% · <second short> <b>%" ("—%" for an unknown share).
QString compareAttendanceSummary(const ClubSquad& a, const ClubSquad& b);

}  // namespace qor
