/*
 * Collects warnings about a draft in a fixed order: first those about the whole line-up, then
 * those of each starter and each reserve. run() calls forPick() for the riders, and describe()
 * turns the result into texts for the user. Nothing is stored between calls, so a changed draft
 * needs a new run.
 */
#include "app/features/lineup_board/models/lineup_checks.h"

#include "lib/base/checked_number.h"

#include <QStringList>

namespace qor {

namespace {

// A format other than the known one is shown by its raw key.
QString formatName(const std::optional<BoardRules>& rule) {
  if (!rule || !rule->format) return QStringLiteral("this format");
  if (*rule->format == u"race_of_truth") return QStringLiteral("Race of Truth");
  return *rule->format;
}

int countRole(const QList<LineupPick>& picks, RaceRole role) {
  int n = 0;
  for (const LineupPick& p : picks)
    if (p.role == role) ++n;
  return n;
}

}  // namespace

QString LineupWarning::debugText() const {
  // A rider's warning reads like "out(r1): Out", one about the line-up like "no_leader: No
  // leader".
  if (riderId) return code + QStringLiteral("(") + *riderId + QStringLiteral("): ") + text;
  return code + QStringLiteral(": ") + text;
}

QList<LineupWarning> LineupChecks::run(const LineupDraft& draft, BoardKind kind, const std::optional<BoardRules>& rule,
                                       std::optional<qint64> maxStarters, std::optional<ZrlLeague> league) {
  QList<LineupWarning> out;
  const qint64 starters = draft.starters.size();
  // With a minimum of 4, three starters warn and four do not; without a rule or a minimum the test
  // is skipped.
  if (rule && rule->minStarters && starters < *rule->minStarters)
    out.append({QStringLiteral("below_min"),
                QStringLiteral("Below ") + QString::number(*rule->minStarters) + QStringLiteral(" starters (") +
                    formatName(rule) + QStringLiteral(")"),
                std::nullopt, false});
  if (rule)
    for (RaceRole wanted : rule->wantedRoles)
      if (countRole(draft.starters, wanted) == 0)
        out.append({QStringLiteral("missing_role"), QStringLiteral("No ") + raceRoleLabel(wanted).toLower(),
                    std::nullopt, false});
  // When the rule wants a leader, the loop above has already reported a missing one, and a second
  // warning would say the same.
  const bool ruleWantsLeader = rule && rule->wantedRoles.contains(RaceRole::leader);
  const int leaders = countRole(draft.starters, RaceRole::leader);
  if (starters > 0 && leaders == 0 && !ruleWantsLeader)
    out.append({QStringLiteral("no_leader"), QStringLiteral("No leader"), std::nullopt, false});
  if (leaders >= 2) out.append({QStringLiteral("two_leaders"), QStringLiteral("Two leaders"), std::nullopt, false});
  // Captains are counted over starters and reserves together, leaders among the starters only,
  // which matches takenOnce() in the board model.
  if (countRole(draft.starters, RaceRole::roadCaptain) + countRole(draft.reserves, RaceRole::roadCaptain) >= 2)
    out.append({QStringLiteral("two_captains"), QStringLiteral("Two road captains"), std::nullopt, false});
  // Drafts are also built by hand from other records: the difference saturates.
  const qint64 empty = saturatingSub(maxStarters.value_or(draft.starterPlaces), starters);
  if (empty > 0)
    out.append({QStringLiteral("empty_slots"),
                empty == 1 ? QStringLiteral("1 empty starter slot")
                           : QString::number(empty) + QStringLiteral(" empty starter slots"),
                std::nullopt, true});
  for (const QList<LineupPick>* list : {&draft.starters, &draft.reserves})
    for (const LineupPick& p : *list) out.append(forPick(p, kind, league));
  return out;
}

QList<LineupWarning> LineupChecks::forPick(const LineupPick& pick, BoardKind kind, std::optional<ZrlLeague> league) {
  QList<LineupWarning> out;
  const LineupRider& r = pick.rider;
  auto add = [&](const char* code, const char* text) {
    out.append({QString::fromLatin1(code), QString::fromUtf8(text), r.riderId, false});
  };
  // A rider without an availability record gets no warning, whereas a record whose answer is
  // unknown gives "Not answered".
  if (r.availability) switch (r.availability->effective) {
      case StageAvailability::no: add("out", "Out"); break;
      case StageAvailability::maybe: add("maybe", "Maybe"); break;
      case StageAvailability::unknown: add("unanswered", "Not answered"); break;
      case StageAvailability::injured: add("injured", "Injured"); break;
      case StageAvailability::unavailable: add("unavailable", "Unavailable"); break;
      case StageAvailability::yes: break;
    }
  // Compared with false on purpose: only a definite no warns, not a missing answer.
  if (kind == BoardKind::zrl && r.hasZwiftId == false) add("no_zwift_id", "No Zwift ID");
  if (kind == BoardKind::zrl && league == ZrlLeague::women && r.womenCategories == false)
    add("women_categories", "Women's categories not set");
  return out;
}

QStringList LineupChecks::describe(const QList<LineupWarning>& warnings,
                                   const std::function<QString(const QString&)>& nameOf) {
  QStringList out;
  for (const LineupWarning& w : warnings) {
    // Soft warnings are left out, so a draft whose only finding is empty slots gives an empty
    // list.
    if (w.soft) continue;
    // nameOf is called only for warnings that carry a rider id, so it must be set whenever one of
    // those can occur.
    out << (w.riderId ? nameOf(*w.riderId) + QStringLiteral(": ") + w.text : w.text);
  }
  return out;
}

}  // namespace qor
