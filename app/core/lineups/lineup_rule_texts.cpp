/*
 * Turns a line-up's summary into the wording shown about its deadline: one function looks back at
 * what locking did, the other says ahead what it will do. Both depend on their arguments alone.
 * Counted parts of a sentence go through one helper, which leaves out zeros and picks singular or
 * plural.
 */
#include "app/core/lineups/lineup_rule_texts.h"

#include "app/core/lineups/lineup_records.h"

#include <QStringList>

namespace qor {

namespace {

// "1 reserve moved up" / "3 reserves moved up"; nothing for a count of 0.
void addCount(QStringList& parts, qint64 count, const QString& one, const QString& many) {
  if (count <= 0) return;
  // The singular text carries its own "1", while the plural one begins with a space because the
  // number is put in front of it: 3 gives "3 reserves moved up".
  parts.append(count == 1 ? one : QString::number(count) + many);
}

}  // namespace

std::optional<QString> lockedRuleText(const LineupSummary& s, bool staff) {
  if (s.state != LineupState::locked) return std::nullopt;
  // This test comes before the draft one, so a line-up with both flags set is reported as set
  // automatically and its counts are not mentioned.
  if (s.autoSet)
    return QStringLiteral("Set automatically at the deadline: nothing was saved, so the best available riders by value start.");
  if (s.fromDraft) {
    QStringList parts;
    addCount(parts, s.removed, QStringLiteral("1 rider who can't race was dropped"),
             QStringLiteral(" riders who can't race were dropped"));
    addCount(parts, s.promoted, QStringLiteral("1 reserve moved up"), QStringLiteral(" reserves moved up"));
    addCount(parts, s.filled, QStringLiteral("1 empty slot was filled automatically (marked Auto)"),
             QStringLiteral(" empty slots were filled automatically (marked Auto)"));
    if (parts.isEmpty()) return QStringLiteral("Locked at the deadline from the saved draft, as it was saved.");
    // With removed 1, promoted 0 and filled 2 this ends in "1 rider who can't race was dropped, 2
    // empty slots were filled automatically (marked Auto)."
    return QStringLiteral("Locked at the deadline from the saved draft: ") + parts.join(QStringLiteral(", ")) +
           QStringLiteral(".");
  }
  // Reached only when neither flag is set. Requiring a count above 0 here guarantees at least one
  // part, so the joined list below is not empty.
  if (staff && (s.warned > 0 || s.lost > 0)) {
    // Only the counts above 0 make a part: a "0 starters can't race now" says nothing.
    QStringList parts;
    addCount(parts, s.warned, QStringLiteral("1 starter can't race now"), QStringLiteral(" starters can't race now"));
    addCount(parts, s.lost, QStringLiteral("1 starter is no longer in it"),
             QStringLiteral(" starters are no longer in it"));
    return QStringLiteral("Locked as submitted, nothing changed: ") + parts.join(QStringLiteral(", ")) +
           QStringLiteral(".");
  }
  return std::nullopt;
}

// Returns a lower-case clause without a full stop, so it has to be placed inside a sentence.
QString unsubmittedRule(bool autoLineup, bool draftExists) {
  if (draftExists)
    return autoLineup ? QStringLiteral("at the deadline this draft is locked: riders who can't race are dropped, reserves "
                                       "move up in order and empty places are filled with the best available riders")
                      : QStringLiteral("at the deadline this draft is locked as it stands");
  return autoLineup ? QStringLiteral("at the deadline the best available riders start")
                    : QStringLiteral("without a line-up nobody starts");
}

}  // namespace qor
