/*
 * Gathers like trophies into stacks and counts the medals. `cabinetStacks` sorts through
 * `cabinetOrder` first, which is what makes the first trophy of a stack its best placed one and
 * drops the retracted ones.
 */
#include "app/core/honours/trophy_stacks.h"

#include "app/core/honours/trophy_plinth.h"

namespace qor {

namespace {

// Title, date and placement are not compared, so wins of stage 2 and stage 5 in one season can
// share a stack.
bool stacksWith(const Trophy& a, const Trophy& b) {
  return a.kind() == b.kind() && a.trophyForm() == b.trophyForm() && a.metal() == b.metal() && a.jersey == b.jersey &&
         a.season == b.season && a.teamId == b.teamId && a.role == b.role;
}

}  // namespace

QString TrophyStack::id() const {
  return trophies.size() == 1 ? first().id : QStringLiteral("stack-") + first().id;
}

QString TrophyStack::label() const {
  if (trophies.size() == 1) return first().title;
  const auto kind = first().kind();
  QString name = first().title;
  if (kind == u"stage") name = QStringLiteral("Stage wins");
  else if (kind == u"zrl-podium") name = QStringLiteral("ZRL podiums");
  return name + QStringLiteral(" ×") + QString::number(trophies.size());
}

QList<TrophyStack> cabinetStacks(const QList<Trophy>& trophies) {
  QList<TrophyStack> stacks;
  for (const Trophy& t : cabinetOrder(trophies)) {
    bool joined = false;
    if (t.kind()) {
      for (TrophyStack& stack : stacks) {
        // Comparing with the first trophy is enough, because the others in the stack joined by
        // equalling it on the same fields.
        if (!stack.first().kind() || !stacksWith(stack.first(), t)) continue;
        stack.trophies.append(t);
        joined = true;
        break;
      }
    }
    if (!joined) stacks.append(TrophyStack{{t}});
  }
  return stacks;
}

TrophyTally TrophyTally::of(const QList<Trophy>& trophies) {
  TrophyTally tally;
  for (const Trophy& t : trophies) {
    if (t.retracted) continue;
    ++tally.total;
    switch (t.metal()) {
      case TrophyMetal::gold:
        ++tally.gold;
        break;
      case TrophyMetal::silver:
        ++tally.silver;
        break;
      case TrophyMetal::bronze:
        ++tally.bronze;
        break;
      // The remaining metals count in the total alone, so two gold and one pewter give gold 2 and
      // total 3. The medal counts need not add up to the total.
      default:
        break;
    }
  }
  return tally;
}

}  // namespace qor
