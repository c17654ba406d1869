/*
 * Sorts riders into first choices and back-ups for six squad roles, grades each role and words the
 * result. One rule table drives it: roleCoverage runs each rider through each rule and orders the
 * roles by verdict, and its list is what gapRoles, squadVerdict and the next-step text work from.
 * Those functions keep the order they are given, so they expect the list as roleCoverage sorted
 * it. The race counts of the next round can change which role is needed first and add a detail
 * sentence, but they leave the verdicts alone.
 */
#include "app/features/team_stats/models/role_coverage.h"

#include "app/core/rider/rider_attributes.h"
#include "app/core/utils/rounding.h"
#include "app/core/utils/time_labels.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <array>

namespace qor {

namespace {

// One row of the role table: the stored specialty words that make a first
// choice, and the race-role keys (or team roles) that make a back-up.
struct RoleRule {
  SquadRole role;
  std::array<const char*, 2> firstChoice;  // nullptr: unused
  std::array<const char*, 2> backUp;
};

// The row order is the role order: rolesForSpecialty returns roles in it, and roleCoverage falls
// back on it for ties. "classics" stands in two rows on purpose of matching, so one such rider is
// a first choice for both puncheur and rouleur.
constexpr RoleRule kRules[] = {
    {SquadRole::climber, {"climber", "stage_racer"}, {"climber", nullptr}},
    {SquadRole::sprinter, {"sprinter", nullptr}, {"sprinter", nullptr}},
    {SquadRole::timeTrial, {"time_trialist", nullptr}, {nullptr, nullptr}},
    {SquadRole::puncheur, {"puncher", "classics"}, {nullptr, nullptr}},
    {SquadRole::rouleur, {"baroudeur", "classics"}, {"rouleur", "breakaway"}},
    // The domestique's first choices come from how often a rider rode for a leader.
    {SquadRole::domestique, {nullptr, nullptr}, {"domestique", nullptr}},
};

// A domestique first choice has ridden the role this many times.
constexpr int kDomestiqueFirstChoiceRaces = 3;
// A second-best capacity from this score makes a back-up.
constexpr double kSecondaryStrength = 60;

// Unused slots are null and skipped, so a row without words matches nobody.
bool listed(const std::array<const char*, 2>& words, const QString& word) {
  return std::any_of(words.begin(), words.end(), [&](const char* w) { return w && word == QLatin1StringView(w); });
}

// The domestique is settled by race count before the specialty is looked at: two races as
// domestique are not enough, three are, whatever the rider's specialty.
bool isFirstChoice(const RoleRule& rule, const CoverageRider& rider) {
  if (rule.role == SquadRole::domestique)
    return rider.raceRoles.value(QStringLiteral("domestique"), 0) >= kDomestiqueFirstChoiceRaces;
  return rider.specialty && listed(rule.firstChoice, *rider.specialty);
}

// Expects a rider who already failed isFirstChoice for the same rule. Three things qualify, tried
// in turn: one race in a listed role, a listed team role, or a strong second capacity.
bool isBackUp(const RoleRule& rule, const CoverageRider& rider) {
  for (const char* key : rule.backUp)
    if (key && rider.raceRoles.value(QLatin1StringView(key), 0) > 0) return true;
  if (rider.teamRole && listed(rule.backUp, *rider.teamRole)) return true;
  // A rider whose second-best capacity is strong enough can stand in, but
  // nobody becomes a domestique by ratings alone.
  if (rule.role == SquadRole::domestique || !rider.attrs) return false;
  // Index 1 is taken as the second-best, so this depends on riderCapacities listing the strongest
  // capacity first.
  const QList<RiderCapacity> capacities = riderCapacities(*rider.attrs);
  if (capacities.size() < 2) return false;
  const RiderCapacity& second = capacities.at(1);
  // A score of exactly 60 is enough. The capacity's specialty is looked up in the first-choice
  // column, so a rider backs up the roles in which that specialty would make a first choice.
  return second.score >= kSecondaryStrength &&
         rolesForSpecialty(specialtySqlValue(second.specialty)).contains(rule.role);
}

// The sort in roleCoverage needs the enumerators declared from strong down to gap; reordering them
// would reorder the chart.
int verdictRank(RoleVerdict verdict) {
  return static_cast<int>(verdict);
}

// The next-round races that favour a role (none for rouleur and domestique).
int favouringRaces(SquadRole role, const NextRoundShape& next) {
  switch (role) {
    case SquadRole::sprinter: return next.flatRaces;
    case SquadRole::climber: return next.hillyRaces;
    case SquadRole::timeTrial: return next.tttRaces;
    case SquadRole::puncheur: return next.punchyRaces;
    case SquadRole::rouleur:
    case SquadRole::domestique: return 0;
  }
  return 0;
}

QString races(int count) {
  return QString::number(count) + (count == 1 ? QStringLiteral(" race") : QStringLiteral(" races"));
}

QString lowerLabel(SquadRole role) {
  return squadRoleLabel(role).toLower();
}

bool startsLowerCase(const QString& word) {
  if (word.isEmpty()) return false;
  // A letter outside the basic plane takes two UTF-16 units, so the pair is joined before its case
  // is tested.
  const char32_t first = word.at(0).isHighSurrogate() && word.size() > 1
                             ? QChar::surrogateToUcs4(word.at(0), word.at(1))
                             : char32_t(word.at(0).unicode());
  // The second test rules out characters without case: "3" equals its own lower case but also its
  // upper case, so it does not count.
  return QChar::toLower(first) == first && QChar::toUpper(first) != first;
}

QStringList namesOf(const QList<CoverageRider>& riders, bool shortNames) {
  QStringList out;
  for (const CoverageRider& r : riders) out << (shortNames ? riderShortName(r.name) : r.name);
  return out;
}

}  // namespace

// ---- the roles' words and marks ----

QString forWhat(SquadRole role) {
  switch (role) {
    case SquadRole::climber: return QStringLiteral("climbs");
    case SquadRole::sprinter: return QStringLiteral("sprints");
    case SquadRole::timeTrial: return QStringLiteral("the TTT");
    case SquadRole::puncheur: return QStringLiteral("short punchy climbs");
    case SquadRole::rouleur: return QStringLiteral("long flat pulls");
    case SquadRole::domestique: return QStringLiteral("riding for a leader");
  }
  return {};
}

SquadRoleIcon squadRoleIcon(SquadRole role) {
  switch (role) {
    case SquadRole::climber: return {0xe564, true};     // terrain
    case SquadRole::sprinter: return {0xea0b, true};    // bolt
    case SquadRole::timeTrial: return {0xe425, true};   // timer
    case SquadRole::puncheur: return {0xf1a9, true};    // stairs
    case SquadRole::rouleur: return {0xe8e4, false};    // trending_flat
    case SquadRole::domestique: return {0xe9e0, true};  // shield
  }
  return {};
}

RoleVerdictTone roleVerdictTone(RoleVerdict verdict) {
  switch (verdict) {
    case RoleVerdict::strong:
    case RoleVerdict::covered: return RoleVerdictTone::success;
    case RoleVerdict::thin: return RoleVerdictTone::warning;
    case RoleVerdict::gap: return RoleVerdictTone::error;
  }
  return RoleVerdictTone::error;
}

// ---- specialties ----

std::optional<RiderSpecialty> specialtyOf(const QString& word) {
  for (RiderSpecialty s : allRiderSpecialties())
    if (specialtySqlValue(s) == word) return s;
  return std::nullopt;
}

QList<SquadRole> rolesForSpecialty(const std::optional<QString>& specialty) {
  QList<SquadRole> out;
  if (!specialty) return out;
  // The domestique never comes out of this loop, because its first-choice slots are both null.
  for (const RoleRule& rule : kRules)
    if (listed(rule.firstChoice, *specialty)) out << rule.role;
  return out;
}

// ---- coverage ----

RoleVerdict RoleDepth::verdict() const {
  const int first = int(firstChoices.size());
  const int all = riderCount();
  // The strictest grade is tested first. Two first choices without a back-up make 2 riders and so
  // only covered; three back-ups without a first choice stay thin.
  if (first >= 2 && all >= 3) return RoleVerdict::strong;
  if (first >= 1 && all >= 2) return RoleVerdict::covered;
  if (all >= 1) return RoleVerdict::thin;
  return RoleVerdict::gap;
}

QString RoleDepth::namesLine() const {
  if (firstChoices.isEmpty() && backUps.isEmpty()) return QStringLiteral("Nobody");
  if (firstChoices.isEmpty()) return QStringLiteral("Back-ups ") + namesOf(backUps, true).join(QStringLiteral(", "));
  QString line = namesOf(firstChoices, false).join(QStringLiteral(", "));
  // Back-ups are named beside a lone first choice only; with two or more first choices they are
  // left out of the line, though they still count in the verdict.
  if (firstChoices.size() == 1 && !backUps.isEmpty()) {
    line += backUps.size() >= 2 ? QStringLiteral(" · back-ups ") : QStringLiteral(" · back-up ");
    line += namesOf(backUps, true).join(QStringLiteral(", "));
  }
  return line;
}

QList<RoleDepth> roleCoverage(const QList<CoverageRider>& riders) {
  QList<RoleDepth> depths;
  for (const RoleRule& rule : kRules) {
    RoleDepth depth;
    depth.role = rule.role;
    for (const CoverageRider& rider : riders) {
      // The else keeps a rider who meets both tests out of the back-ups, so riderCount does not
      // count anyone twice for one role.
      if (isFirstChoice(rule, rider))
        depth.firstChoices << rider;
      else if (isBackUp(rule, rider))
        depth.backUps << rider;
    }
    depths << std::move(depth);
  }
  // Stability matters: roles with equal verdict and rider count keep the table order. With no
  // riders at all, six gaps come back in that order.
  std::stable_sort(depths.begin(), depths.end(), [](const RoleDepth& a, const RoleDepth& b) {
    const int va = verdictRank(a.verdict()), vb = verdictRank(b.verdict());
    if (va != vb) return va < vb;
    return a.riderCount() > b.riderCount();
  });
  return depths;
}

QList<SquadRole> gapRoles(const QList<RoleDepth>& depths, const std::optional<NextRoundShape>& next) {
  struct Need {
    SquadRole role;
    qint64 score;
  };
  QList<Need> needs;
  for (const RoleDepth& depth : depths) {
    const RoleVerdict verdict = depth.verdict();
    if (verdict != RoleVerdict::thin && verdict != RoleVerdict::gap) continue;
    qint64 score = verdict == RoleVerdict::gap ? 0 : 10;
    // Five favouring races bring a thin role from 10 to 0, level with a gap that no race favours;
    // the stable sort then leaves the thin role first, as it stood in the coverage. The 64-bit
    // score keeps the doubling from overflowing.
    if (next) score -= 2 * qint64(favouringRaces(depth.role, *next));
    needs << Need{depth.role, score};
  }
  std::stable_sort(needs.begin(), needs.end(), [](const Need& a, const Need& b) { return a.score < b.score; });
  QList<SquadRole> out;
  for (const Need& need : needs) out << need.role;
  return out;
}

// ---- ages ----

int potentialStars(int age) {
  if (age >= 28) return 1;
  // The 28.0 keeps the division in floating point. Age 23 gives 5 / 10 x 5 = 2.5, so 3 stars; 18
  // and younger reach the cap of 5.
  const double stars = std::clamp((28.0 - age) / 10 * 5, 1.0, 5.0);
  return int(roundHalfAwayFromZeroToInt(stars));
}

// ---- texts of the role depth views ----

QString riderShortName(const QString& name) {
  const QStringList words = name.trimmed().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
  if (words.size() < 2) return name;
  // The search starts at the second word, so a first name written in lower case is not mistaken
  // for the start of the surname.
  for (int i = 1; i < words.size(); ++i) {
    if (!startsLowerCase(words.at(i))) continue;
    if (i == words.size() - 1) break;
    return words.mid(i).join(u' ');
  }
  return words.last();
}

SquadVerdict squadVerdict(const QList<RoleDepth>& coverage, const std::optional<NextRoundShape>& next) {
  QList<SquadRole> strong, gaps;
  for (const RoleDepth& depth : coverage) {
    if (depth.verdict() == RoleVerdict::strong) strong << depth.role;
    if (depth.verdict() == RoleVerdict::gap) gaps << depth.role;
  }
  QStringList builtFor;
  // At most two strong roles are named, the first two in coverage order.
  for (int i = 0; i < std::min<qsizetype>(2, strong.size()); ++i) builtFor << forWhat(strong.at(i));
  const QString first =
      strong.isEmpty() ? QStringLiteral("An all-round squad") : QStringLiteral("Built for ") + builtFor.join(QStringLiteral(" and "));
  const QString second = gaps.isEmpty() ? QStringLiteral("No gap") : QStringLiteral("No ") + lowerLabel(gaps.first());
  SquadVerdict out{first + QStringLiteral(". ") + second + QLatin1Char('.'), std::nullopt};

  // Without a known round number the headline stands alone, since each detail sentence opens with
  // the round.
  if (!next || !next->round) return out;
  const QString round = QString::number(*next->round);
  // One sentence at most is chosen: a missing sprinter comes before a missing climber, and the
  // reassuring one needs a squad without gaps. Any other gap leaves the detail empty.
  if (gaps.contains(SquadRole::sprinter) && next->flatRaces >= 1) {
    QString detail = QStringLiteral("Round ") + round + QStringLiteral(" has ") + QString::number(next->flatRaces) +
                     (next->flatRaces == 1 ? QStringLiteral(" flat race") : QStringLiteral(" flat races"));
    // The dates can be fewer than the flat races counted, because a race with no readable start
    // adds to the count alone.
    if (!next->flatStarts.isEmpty()) {
      QStringList days;
      for (const QDateTime& at : next->flatStarts) days << formatDayMonth(at);
      detail += QStringLiteral(" (") + days.join(QStringLiteral(" and ")) + QLatin1Char(')');
    }
    out.detail = detail + QStringLiteral(". Nobody on the squad finishes a bunch sprint.");
  } else if (gaps.contains(SquadRole::climber) && next->hillyRaces >= 1) {
    out.detail = QStringLiteral("Round ") + round + QStringLiteral(" has ") + QString::number(next->hillyRaces) +
                 (next->hillyRaces == 1 ? QStringLiteral(" hilly race") : QStringLiteral(" hilly races")) +
                 QStringLiteral(" and no climber is first choice.");
  } else if (gaps.isEmpty()) {
    out.detail = QStringLiteral("Round ") + round + QStringLiteral(": ") + races(next->races) +
                 QStringLiteral(" on the calendar, every role has a rider.");
  }
  return out;
}

QString roleDepthNextStep(const QList<RoleDepth>& coverage, bool squadSelected, int rosterCount) {
  // No round is passed, so race counts play no part here and a gap is listed before a thin role.
  const QList<SquadRole> needed = gapRoles(coverage);
  if (needed.isEmpty()) return QStringLiteral("Every role has two riders or one with a back-up.");
  QStringList labels;
  for (int i = 0; i < std::min<qsizetype>(2, needed.size()); ++i) labels << lowerLabel(needed.at(i));
  QString step = QStringLiteral("Next: ") + labels.join(QStringLiteral(", then ")) + QLatin1Char('.');
  if (!squadSelected) return step;
  if (rosterCount >= 10) return step + QStringLiteral(" The roster is full: think of a swap.");
  // Rosters of 10 or more have already returned, so at least one place is left; 9 riders give "1
  // place".
  const int left = 10 - rosterCount;
  return step + QLatin1Char(' ') + QString::number(left) +
         (left == 1 ? QStringLiteral(" place") : QStringLiteral(" places")) + QStringLiteral(" left on the roster.");
}

bool roleDepthOffersRecruiting(const QList<RoleDepth>& coverage, bool staff) {
  return staff && !gapRoles(coverage).isEmpty();
}

RoleDepthDots roleDepthDots(const RoleDepth& depth) {
  RoleDepthDots dots;
  // First choices take the dots first: 3 with 2 back-ups fill 3 and leave 1 for a back-up, while 5
  // with 2 back-ups fill all 4 and leave none.
  dots.filled = std::clamp(int(depth.firstChoices.size()), 0, dots.total);
  dots.backUps = std::clamp(int(depth.backUps.size()), 0, dots.total - dots.filled);
  return dots;
}

}  // namespace qor
