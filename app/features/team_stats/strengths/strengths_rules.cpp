/*
 * Turns squad data into the sentences shown on the strengths page. The summary functions give one
 * line per section and test for missing data first, so the later steps can count on having values.
 * Category wording rests on a position in a fixed ladder, and the summary and row texts both go
 * through categoryHint. Nothing here keeps state beyond two constant lists, and the year comes in
 * as an argument.
 */
#include "app/features/team_stats/strengths/strengths_rules.h"

#include "app/core/utils/json_readers.h"
#include "app/features/team_stats/models/role_coverage.h"

#include <QStringList>

#include <algorithm>
#include <climits>

namespace qor {

namespace {

// The category ladder, lowest first.
int ladderStep(const QString& category) {
  static const QStringList ladder{QStringLiteral("D"), QStringLiteral("C"), QStringLiteral("B"), QStringLiteral("A"),
                                  QStringLiteral("A+")};
  // The match is exact, and a category off the ladder gives -1, which categoryHint reports as
  // "unknown".
  return int(ladder.indexOf(category));
}

// Lets an A+ rider count as A, so that rider fits an A squad.
QString withoutPlus(QString category) {
  return category.remove(u'+');
}

// Reads a count defensively: an unreadable value gives 0, a negative one is raised to 0, and a
// value above INT_MAX is capped so the cast to int cannot overflow.
int readCount(const QJsonObject& raw, const char* key) {
  const std::optional<qint64> n = readIntTruncating(raw.value(QLatin1String(key)));
  if (!n) return 0;
  return int(std::clamp<qint64>(*n, 0, INT_MAX));
}

}  // namespace

PowerSharing powerSharingOf(const PowerProfile& profile) {
  return {readCount(profile.raw, "sharing"), readCount(profile.raw, "of")};
}

// A median equal to the division's counts as above. The labels are collected in line order, which
// is also their order in the joined text.
QString powerVerdict(const PowerBars& bars) {
  QStringList above;
  for (const PowerBarLine& line : bars.lines)
    if (line.ours && line.division && *line.ours >= *line.division) above << line.label;
  if (above.size() == bars.lines.size()) return QStringLiteral("Above the division median everywhere");
  if (above.isEmpty()) return QStringLiteral("Below the division median");
  return QStringLiteral("Above the division at ") + above.join(QStringLiteral(", "));
}

QString powerSummary(const std::optional<PowerProfile>& profile) {
  if (!profile) return QStringLiteral("Not available");
  const PowerSharing sharing = powerSharingOf(*profile);
  // Tested before the bars are built, so a profile with no sharing riders gets its own message and
  // no verdict.
  if (sharing.sharing <= 0) return QStringLiteral("No rider shares power data yet");
  const PowerBars bars = PowerBars::of(*profile);
  const QString verdict = bars.hasDivision() ? powerVerdict(bars) : QStringLiteral("No comparison yet");
  // One multi-argument call: a duration label is outside text and may hold "%2".
  return QStringLiteral("%1 · %2 of %3 riders share data")
      .arg(verdict, QString::number(sharing.sharing), QString::number(sharing.of));
}

QString categoryHint(const QString& rider, const QString& squad) {
  const int r = ladderStep(rider);
  const int q = ladderStep(squad);
  if (r < 0 || q < 0) return QStringLiteral("unknown");
  // Must come before the step comparison: an A+ rider is one step above an A squad on the ladder,
  // yet fits.
  if (withoutPlus(rider) == squad) return QStringLiteral("fits");
  // The difference is the number of steps the squad sits above the rider. B in an A squad gives 3
  // - 2 = 1 and can ride up; C in an A squad gives 3 - 1 = 2.
  if (q - r == 1) return QStringLiteral("is %1 and can ride up").arg(rider);
  if (q - r >= 2) return QStringLiteral("is %1, two categories below").arg(rider);
  return QStringLiteral("is %1: above the category limit").arg(rider);
}

QString categorySummary(const QList<CoverageRider>& riders, const std::optional<QString>& squadCategory) {
  if (!squadCategory) return QStringLiteral("The squad has no category yet");
  const bool anyKnown = std::any_of(riders.begin(), riders.end(), [](const CoverageRider& r) { return r.category.has_value(); });
  if (!anyKnown) return QStringLiteral("No rider category known yet");
  const QString& q = *squadCategory;
  int fitting = 0;
  // Points at the first rider with a known category that does not match, the only one named in the
  // summary. It refers into the caller's list, which stays unchanged here.
  const CoverageRider* other = nullptr;
  for (const CoverageRider& r : riders) {
    if (!r.category) continue;
    if (withoutPlus(*r.category) == q)
      ++fitting;
    else if (!other)
      other = &r;
  }
  QString line = fitting == 1 ? QStringLiteral("1 rider is %1").arg(q) : QStringLiteral("%1 riders are %2").arg(fitting).arg(q);
  // Name and hint go in with one call, so a "%2" inside a rider's name is not taken for a
  // placeholder.
  if (other) line += QStringLiteral(" · %1 %2").arg(other->name, categoryHint(*other->category, q));
  return line;
}

QString categoryRowText(const CoverageRider& rider, const std::optional<QString>& squadCategory) {
  if (!rider.category) return QStringLiteral("unknown");
  if (squadCategory) return *rider.category + QStringLiteral(" · ") + categoryHint(*rider.category, *squadCategory);
  return *rider.category;
}

// Age is the plain difference of years, whatever the birthday: born in 2001, a rider counts as 25
// throughout 2026.
QList<RiderAge> riderAges(const QList<CoverageRider>& riders, int year) {
  QList<RiderAge> ages;
  for (const CoverageRider& r : riders)
    if (r.birthYear) ages.push_back({r, year - *r.birthYear});
  std::stable_sort(ages.begin(), ages.end(), [](const RiderAge& a, const RiderAge& b) { return a.age < b.age; });
  return ages;
}

QString ageSummary(const TeamStatsOverview& overview, int year) {
  const std::optional<double> average = overview.averageAge(year);
  if (!average) return QStringLiteral("No birth years known yet");
  const QList<RiderAge> ages = riderAges(overview.riders, year);
  // Both conditions are needed: being under 25 is not enough without at least four potential
  // stars.
  const auto young = std::count_if(ages.begin(), ages.end(),
                                   [](const RiderAge& a) { return a.age < 25 && potentialStars(a.age) >= 4; });
  return QStringLiteral("Average %1 · %2 %3 under 25 with high potential")
      .arg(QString::number(*average, 'f', 1))
      .arg(young)
      .arg(young == 1 ? QStringLiteral("rider") : QStringLiteral("riders"));
}

const QStringList& radarAxisNames() {
  static const QStringList names{QStringLiteral("sprint"),     QStringLiteral("climbing"),     QStringLiteral("time trial"),
                                 QStringLiteral("endurance"),  QStringLiteral("acceleration"), QStringLiteral("recovery"),
                                 QStringLiteral("descending"), QStringLiteral("long TT"),      QStringLiteral("resistance")};
  return names;
}

QString radarSummary(const std::optional<RiderAttributes>& radar) {
  if (!radar) return QStringLiteral("Appears with rated riders");
  const QList<int> values = radar->values();
  if (values.isEmpty()) return QStringLiteral("Appears with rated riders");
  qsizetype weakest = 0;
  qsizetype strongest = 0;
  // Bounded by both lists, so no rating without an axis name is considered. The strict comparisons
  // keep the first axis on a tie: 50, 41, 77, 41 gives index 1 as weakest and 2 as strongest.
  for (qsizetype i = 1; i < values.size() && i < radarAxisNames().size(); ++i) {
    if (values[i] < values[weakest]) weakest = i;
    if (values[i] > values[strongest]) strongest = i;
  }
  return QStringLiteral("Weakest: %1 %2 · strongest: %3 %4")
      .arg(radarAxisNames()[weakest])
      .arg(values[weakest])
      .arg(radarAxisNames()[strongest])
      .arg(values[strongest]);
}

}  // namespace qor
