/*
 * Finds the trophies that are new to the user and asks for a moment for each.
 * `requestTrophyMoments` passes the trigger's test to `newAwardedTrophies` and hands each trophy
 * left to `trophyMoment`, which fills in the request.
 */
#include "app/core/honours/trophy_moments.h"

#include "app/core/honours/trophy_art.h"
#include "app/core/moments/moment_ledger.h"
#include "app/core/moments/moment_trigger.h"
#include "app/core/moments/qor_moment_kinds.h"
#include "lib/base/unhandled.h"

#include <algorithm>

namespace qor {

namespace {

// The creation time wins, so a trophy recorded today for a race last month is dated today.
std::optional<QDateTime> momentTime(const Trophy& t) {
  return t.createdAt ? t.createdAt : t.achievedAt;
}

}  // namespace

QList<Trophy> newAwardedTrophies(const QList<Trophy>& trophies, const std::function<bool(const QDateTime&)>& isNew) {
  QList<Trophy> out;
  for (const Trophy& t : trophies) {
    const auto time = momentTime(t);
    if (t.isAwarded() && !t.retracted && time && isNew(*time)) out.append(t);
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const Trophy& a, const Trophy& b) { return *momentTime(a) < *momentTime(b); });
  return out;
}

QorBigMomentRequest trophyMoment(const QColor& colour, const QString& teamName, const Trophy& trophy) {
  QorBigMomentRequest r;
  r.spec = moment::trophyWon;
  r.onceKey = moment::trophyWon.onceKey(trophy.id);
  r.title = trophy.title;
  QStringList parts{trophy.placementLabel()};
  if (trophy.season) parts << *trophy.season;
  parts << teamName;
  r.subtitle = parts.join(QStringLiteral(" · "));
  r.eyebrow = QStringLiteral("Trophy won");
  r.taskLabel = QStringLiteral("See the cabinet");
  r.taskRoute = QStringLiteral("/team-site");
  r.awayLabel = QStringLiteral("Trophy won: ") + trophy.title;
  r.awayRoute = QStringLiteral("/team-site");
  // The trophy and colour are captured by value, since the request may call this after the
  // caller's references have ended.
  r.hero = [trophy, colour](QWidget* parent) -> QWidget* { return new TrophyHero(trophy, colour, parent); };
  return r;
}

void requestTrophyMoments(const QList<Trophy>& trophies, const QColor& colour, const QString& teamName) {
  const MomentTrigger& trigger = MomentTrigger::instance();
  const QList<Trophy> fresh =
      newAwardedTrophies(trophies, [&trigger](const QDateTime& time) { return trigger.isNewSinceLastOpen(time); });
  for (const Trophy& t : fresh) startDetached(MomentLedger::instance().requestBig(trophyMoment(colour, teamName, t)));
}

}  // namespace qor
