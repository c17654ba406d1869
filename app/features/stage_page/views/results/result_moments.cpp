/*
 * Picks out what is worth celebrating in a list of stage results. One path finds a podium place
 * for the user, or else for a teammate, asks the moment ledger whether it was seen, and after a
 * short delay hands the ledger a big moment request. The other path turns the same rows into the
 * data of the result reveal. Both read a row's place through `resultPlace`, so the division view
 * and the whole stage follow the same code with different positions.
 */
#include "app/features/stage_page/views/results/result_moments.h"

#include "app/core/feedback/broadcast/broadcast_look.h"
#include "app/core/feedback/qor_flip_number.h"
#include "app/core/feedback/welcome_hero.h"
#include "app/core/moments/moment_ledger.h"
#include "app/core/moments/qor_big_moment_request.h"
#include "app/core/moments/qor_moment_spec.h"
#include "app/core/backend/supabase_service.h"
#include "app/core/team_identity/team_badge_cache.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/utils/formatters.h"
#include "lib/base/clock.h"
#include "lib/base/unhandled.h"

#include <QPointer>

#include <algorithm>
#include <list>
#include <memory>

namespace qor {

namespace {

// 604800 seconds. The comparison in `resultsAreFresh` is strict, so a race 604799 seconds ago is
// still fresh and one exactly seven days ago is not.
constexpr qint64 kFreshSeconds = 7 * 24 * 3600;
// Shared by the placed and the unplaced rows of the reveal: 8 placed and 5 unplaced riders give 8
// places and 2 "DNF" rows.
constexpr int kRevealRows = 10;

// A key without a spec falls back to a default-built spec, so callers can use the result without
// testing an optional.
QorMomentSpec podiumSpec() { return QorMomentSpec::byKey(QStringLiteral("podium")).value_or(QorMomentSpec{}); }

// `maybePodium` checks this key and `requestPodiumMoment` sends it. Both must build it here, or
// the seen check would look for a different key than the one requested.
QString podiumOnceKey(const QString& stageId, const QString& riderId) {
  return podiumSpec().onceKey(stageId + QStringLiteral(":") + riderId);
}

std::optional<QString> signedInUser() {
  if (const auto user = SupabaseService::currentUser()) return user->id;
  return std::nullopt;
}

// Scheduled podiums outlive the page that asked for them; each removes itself when it fires.
std::list<TimerHandle>& pendingPodiums() {
  // Static, so a scheduled podium does not depend on the lifetime of the panel that scheduled it.
  static std::list<TimerHandle> pending;
  return pending;
}

}  // namespace

// A division position is passed on as it stands, even 0 or less, while a finish position must be
// above 0. That is why the podium and reveal code below also test for a place of at least 1.
std::optional<qint64> resultPlace(const StageResult& row, bool divisionView) {
  if (divisionView) return row.divisionPosition;
  return row.finishPosition > 0 ? std::optional<qint64>(row.finishPosition) : std::nullopt;
}

// A missing, invalid or future race date counts as not fresh.
bool resultsAreFresh(const std::optional<QDateTime>& raceDate) {
  if (!raceDate || !raceDate->isValid()) return false;
  const QDateTime now = clock().nowDateTime();
  if (*raceDate > now) return false;
  return raceDate->secsTo(now) < kFreshSeconds;
}

std::optional<StageResult> ResultMomentsContext::myResult(const QList<StageResult>& rows) const {
  if (!myRiderId) return std::nullopt;
  for (const StageResult& r : rows)
    if (r.riderId == *myRiderId) return r;
  return std::nullopt;
}

// The user's own podium wins even over a better teammate: a user in 3rd with a teammate in 1st
// gets the moment for 3rd. If the user is 5th and teammates are 2nd and 3rd, the 2nd is chosen.
void ResultMomentsContext::maybePodium(const QList<StageResult>& rows, bool divisionView) const {
  const auto onPodium = [divisionView](const StageResult& r) {
    const auto place = resultPlace(r, divisionView);
    return place && *place >= 1 && *place <= 3;
  };
  std::optional<StageResult> chosen;
  bool own = false;
  if (const auto mine = myResult(rows); mine && onPodium(*mine)) {
    chosen = mine;
    own = true;
  } else if (myTeamId) {
    for (const StageResult& r : rows) {
      // Rows without a rider id are passed over, since the id is part of the once key. A row
      // without a team differs from any team id and drops out as well.
      if (r.teamId != *myTeamId || r.riderId.isEmpty() || !onPodium(r)) continue;
      // Strictly smaller, so of two teammates on the same place the one earlier in the list stays.
      // Both dereferences hold because `onPodium` has already found a place.
      if (!chosen || *resultPlace(r, divisionView) < *resultPlace(*chosen, divisionView)) chosen = r;
    }
  }
  if (!chosen) return;
  if (MomentLedger::instance().isSeen(podiumOnceKey(stageId, chosen->riderId))) return;
  const qint64 place = *resultPlace(*chosen, divisionView);
  // The action runs after the delay, when this context and the rows may be gone, so everything it
  // needs is copied into the lambda.
  const StageResult row = *chosen;
  const QString id = stageId, name = stageName;
  schedulePodium([own, place, row, id, name] {
    requestPodiumMoment(MomentLedger::instance(), own, place, row.riderId, row.riderName, id, name, row.teamId,
                        row.teamName);
  });
}

void schedulePodium(std::function<void()> action) {
  // Read now, not in the timer, so that the later check compares the user at scheduling time with
  // the user at firing time. Two empty ids compare equal: a request made while signed out still
  // runs if nobody has signed in since.
  const std::optional<QString> user = signedInUser();
  auto& pending = pendingPodiums();
  // Handles that are no longer active are cleared out on each new request, which keeps the list
  // from growing through a long session.
  pending.remove_if([](const TimerHandle& h) { return !h.isActive(); });
  pending.push_back(clock().singleShot(std::chrono::milliseconds(1200), [user, action = std::move(action)] {
    if (signedInUser() != user) return;  // another user since: not theirs to see
    action();
  }));
}

void requestPodiumMoment(MomentLedger& ledger, bool own, qint64 place, const QString& riderId,
                         const QString& riderName, const QString& stageId, const QString& stageName,
                         const std::optional<QString>& teamId, const std::optional<QString>& teamName) {
  QorBigMomentRequest r;
  r.spec = podiumSpec();
  r.onceKey = podiumOnceKey(stageId, riderId);
  // Own place 2 on a stage named Alpe gives the ordinal of 2 followed by " on Alpe"; for a
  // teammate the rider's name goes in front. The user's own name moves to the subtitle instead.
  const QString where = ordinal(place) + QStringLiteral(" on ") + stageName;
  r.title = own ? where : riderName + QStringLiteral(" ") + where;
  QStringList sub;
  if (own) sub << riderName;
  if (teamName) sub << *teamName;
  r.subtitle = sub.join(QStringLiteral(" · "));
  r.eyebrow = QStringLiteral("Podium");
  r.awayLabel = r.title;
  // Without a team id there is no hero; the request then carries its texts alone.
  if (teamId) {
    const QString id = *teamId, name = teamName.value_or(QString());
    // The hero is built later by whoever calls this function, so it holds copies of the id, name
    // and place and no references to the arguments.
    r.hero = [id, name, place](QWidget* parent) -> QWidget* {
      auto* hero = new WelcomeHero(id, name, std::nullopt, parent);
      auto* flip = new QorFlipNumber(QString::number(place), QStringLiteral("Place ") + ordinal(place),
                                     std::nullopt, QStringLiteral("–"), hero);
      flip->setObjectName(QStringLiteral("podium-place"));
      // Must come before the move, which uses the number's height to keep its lower edge 16 pixels
      // above the bottom of the hero.
      flip->adjustSize();
      flip->move(24, WelcomeHero::kHeight - 16 - flip->height());
      return hero;
    };
    r.heroTeamId = id;
    r.heroTeamName = name;
  }
  auto pending = ledger.requestBig(std::move(r));
  startDetached(std::move(pending));
}

QString stageRevealKey(const QString& stageId, const std::optional<QString>& divisionId) {
  return QStringLiteral("result_reveal:stage:") + stageId + QStringLiteral(":") +
         divisionId.value_or(QStringLiteral("all"));
}

// Splits the rows into placed and unplaced, sorts only the placed ones and fills the reveal from
// the first group and then the second. Unplaced riders keep the order they came in.
std::optional<RevealData> stageRevealData(const std::optional<QString>& divisionId,
                                          const std::optional<QString>& divisionName, bool divisionView,
                                          const std::optional<QString>& myRiderId,
                                          const std::optional<QString>& myTeamId, const QList<StageResult>& rows,
                                          const QString& stageId, const QString& stageName) {
  if (rows.isEmpty()) return std::nullopt;
  QList<StageResult> placed, unplaced;
  for (const StageResult& r : rows) {
    const auto place = resultPlace(r, divisionView);
    (place && *place >= 1 ? placed : unplaced).append(r);
  }
  std::stable_sort(placed.begin(), placed.end(), [divisionView](const StageResult& a, const StageResult& b) {
    // Dereferenced without a test because `placed` holds only rows whose place is at least 1.
    const qint64 pa = *resultPlace(a, divisionView), pb = *resultPlace(b, divisionView);
    if (pa != pb) return pa < pb;
    if (a.finishTimeMs && b.finishTimeMs && *a.finishTimeMs != *b.finishTimeMs) return *a.finishTimeMs < *b.finishTimeMs;
    return a.riderName < b.riderName;
  });
  const auto revealRow = [&](const StageResult& r, const QString& placeText, bool dnf) {
    RevealRow row;
    row.place = placeText;
    row.name = r.riderName;
    row.teamName = r.teamName;
    row.teamId = r.teamId;
    if (r.teamId) {
      const TeamIdentity identity = TeamBadgeCache::instance().identityOf(*r.teamId, r.teamName);
      row.teamColor = broadcastTeamColor(identity);
      row.teamTag = identity.tag();
    } else {
      row.teamColor = QorColors::textMuted();
    }
    // An unplaced rider may still carry a finish time; it is left out so that the row does not
    // show "DNF" beside a time.
    if (!dnf) row.timeMs = r.finishTimeMs;
    if (r.stagePoints) row.extra = QString::number(*r.stagePoints) + QStringLiteral(" pts");
    // Marks the user's row and also those of the whole team.
    row.highlight = (myRiderId && r.riderId == *myRiderId) || (myTeamId && r.teamId == *myTeamId);
    return row;
  };
  RevealData data;
  for (const StageResult& r : placed) {
    if (data.rows.size() >= kRevealRows) break;
    data.rows.append(revealRow(r, QString::number(*resultPlace(r, divisionView)), false));
  }
  for (const StageResult& r : unplaced) {
    if (data.rows.size() >= kRevealRows) break;
    data.rows.append(revealRow(r, QStringLiteral("DNF"), true));
  }
  // The division id counts only in a division view; otherwise the key ends in "all", even when the
  // caller passed an id.
  data.onceKey = stageRevealKey(stageId, divisionView ? divisionId : std::nullopt);
  data.eyebrow = divisionName ? QStringLiteral("League · ") + *divisionName : QStringLiteral("League");
  data.title = stageName;
  // Counts all placed riders and not just the rows shown: with 37 placed the line reads "37
  // finishers" above ten rows.
  data.countLine = placed.size() == 1 ? QStringLiteral("1 finisher")
                                      : QString::number(placed.size()) + QStringLiteral(" finishers");
  data.winnerCaption = QStringLiteral("Stage winner");
  // The points line belongs to place 1 only. If the best row in the list is a 2nd place, no points
  // are shown.
  if (!placed.isEmpty() && *resultPlace(placed.first(), divisionView) == 1 && placed.first().stagePoints)
    data.pointsLine = QStringLiteral("+") + QString::number(*placed.first().stagePoints) + QStringLiteral(" pts");
  data.hasWinner = true;
  return data;
}

}  // namespace qor
