#pragma once

#include "app/core/rider/rider_specialty.h"
#include "app/features/team_stats/models/team_stats_models.h"

#include <QList>
#include <QString>

#include <optional>

// The six squad roles of a ZRL squad and how well its riders cover them:
// for each role the first choices, the back-ups and one verdict, the roles
// to recruit for, and the words every team stats view shows for them. All
// of it is pure: no backend, no state, no clock (the year is passed in).
namespace qor {

// ---- the roles' words and marks ----

// What a role is good for: "climbs", "sprints", "the TTT", ...
QString forWhat(SquadRole role);

// A role's Material icon: its code point and whether the outlined face is meant.
struct SquadRoleIcon {
  char16_t codePoint = 0;
  bool outlined = false;
};
SquadRoleIcon squadRoleIcon(SquadRole role);

// The semantic colour a verdict is drawn in: strong and covered read as a
// success, thin as a warning, a gap as an error. Views turn it into the
// palette's colour (QorColors::success, warning, error).
enum class RoleVerdictTone { success, warning, error };
RoleVerdictTone roleVerdictTone(RoleVerdict verdict);

// ---- specialties ----

// The specialty whose stored word equals the word exactly: only the seven
// stored words, no aliases, no case folding.
std::optional<RiderSpecialty> specialtyOf(const QString& word);
// The roles for which a rider of this stored specialty word is a first
// choice, in role order ("classics": puncheur and rouleur); empty for an
// unknown word or none.
QList<SquadRole> rolesForSpecialty(const std::optional<QString>& specialty);

// ---- coverage ----

// One role of the depth chart. A rider is at most once in one role's lists
// but may count for several roles.
struct RoleDepth {
  SquadRole role = SquadRole::climber;
  QList<CoverageRider> firstChoices;  // in input order
  QList<CoverageRider> backUps;       // in input order

  int riderCount() const { return int(firstChoices.size() + backUps.size()); }
  // strong: 2+ first choices and 3+ riders; covered: 1+ first choice and 2+
  // riders; thin: any rider; gap: nobody.
  RoleVerdict verdict() const;
  // "Nobody"; "Back-ups <short names>"; or the first choices' full names,
  // with " · back-up(s) <short names>" after a single first choice.
  QString namesLine() const;
};

// The six roles of the riders, strongest first: by verdict (strong, covered,
// thin, gap), then by riders in all (more first), then in role order.
QList<RoleDepth> roleCoverage(const QList<CoverageRider>& riders);

// The thin and gap roles, most needed first: a gap scores 0, a thin role 10,
// less 2 for every race of the next round that favours the role (flat for
// the sprinter, hilly for the climber, TTT for the time trial, punchy for
// the puncheur); equal scores keep the coverage order.
QList<SquadRole> gapRoles(const QList<RoleDepth>& depths, const std::optional<NextRoundShape>& next = std::nullopt);

// ---- ages ----

// 1 from 28 years on; younger riders (28 - age) / 10 x 5, clamped to 1..5
// and rounded half away from zero.
int potentialStars(int age);

// ---- texts of the role depth views ----

// How a rider is named among back-ups: "van den Heuvel" of "Rik van den
// Heuvel", "Smith" of "Tom Smith", a one-word name as it came.
QString riderShortName(const QString& name);

// The squad in one line, and a sentence on its next round where there is one.
struct SquadVerdict {
  QString headline;               // "Built for climbs and sprints. No time trial."
  std::optional<QString> detail;  // "Round 4: 3 races on the calendar, every role has a rider."
};
SquadVerdict squadVerdict(const QList<RoleDepth>& coverage, const std::optional<NextRoundShape>& next);

// What the role depth card suggests next: "Next: climber, then rouleur."
// with, for a selected squad, how many roster places are left ("1 place
// left on the roster.", "The roster is full: think of a swap."); or
// "Every role has two riders or one with a back-up." when no role is thin
// or a gap.
QString roleDepthNextStep(const QList<RoleDepth>& coverage, bool squadSelected, int rosterCount);
// Whether the card offers "Recruiting ideas": for staff, while a role is thin or a gap.
bool roleDepthOffersRecruiting(const QList<RoleDepth>& coverage, bool staff);

// The depth dots of one role row: four dots, the first choices filled (at
// most four), then the back-ups (at most the dots left).
struct RoleDepthDots {
  int filled = 0;
  int backUps = 0;
  int total = 4;
};
RoleDepthDots roleDepthDots(const RoleDepth& depth);

}  // namespace qor
