/*
 * Reads a rider's follow and block facts through remote procedures and writes follow and block
 * rows for the signed-in viewer. A load starts its calls together, waits for them all and then
 * either rethrows a failure or fills the facts. The four public writes share one coroutine that
 * picks the table from the kind, marks the rider busy, inserts or deletes, and clears the mark. A
 * generation counter, raised by clear(), keeps a write begun earlier from touching the busy marks
 * set afterwards.
 */
#include "app/features/peloton/services/rider_social_service.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/errors/error_texts.h"
#include "lib/base/async.h"
#include "lib/base/error.h"
#include "lib/base/log.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QPointer>

#include <cmath>
#include <utility>

namespace qor {

namespace {

RiderSocialService* gOverride = nullptr;

const QString kFollows = QStringLiteral("rider_follows");
const QString kBlocks = QStringLiteral("rider_blocks");

// A delete the backend accepted that removed nothing: the row was not the
// viewer's, or it had gone already.
class NothingChanged : public Error {
 public:
  explicit NothingChanged(QString what) : Error(QStringLiteral("NothingChanged"), std::move(what)) {}
  QString toString() const override { return errortext::generic(); }
};

// A count answer: null or anything but a finite number reads 0; fractions
// are cut, and the value is held to what a count can be.
qint64 readCount(const QJsonValue& v) {
  if (!v.isDouble()) return 0;
  const double d = v.toDouble();
  if (!std::isfinite(d) || d <= 0) return 0;
  // The cap is applied before the cast, since converting a double beyond the range of qint64 is
  // undefined. An answer of 3.7 gives 3, and 5e12 gives 1e12.
  constexpr double kMax = 1e12;
  return static_cast<qint64>(std::trunc(std::min(d, kMax)));
}

// Null, numbers and strings all read as false; only a JSON true counts.
bool readFlag(const QJsonValue& v) { return v.isBool() && v.toBool(); }

QCoro::Task<QJsonValue> call(QString procedure, QJsonObject args) {
  co_return co_await SupabaseService::client().rpc(std::move(procedure), std::move(args));
}

// The procedures of a load and their arguments (made outside the coroutine).
struct Reads {
  QString followerCount = QStringLiteral("fn_rider_follower_count");
  QString followingCount = QStringLiteral("fn_rider_following_count");
  QString isFollowing = QStringLiteral("fn_rider_is_following");
  QString isBlocked = QStringLiteral("fn_rider_is_blocked");
  QJsonObject riderArgs;
  QJsonObject followArgs;
  QJsonObject blockArgs;
};

// The follow pair has a direction, with the viewer as follower. Without a viewer both pair
// arguments are still built, but load() sends them only when it has a viewer other than the rider.
Reads readsFor(const QString& riderId, const QString& viewer) {
  Reads r;
  r.riderArgs = {{QStringLiteral("p_rider_id"), riderId}};
  r.followArgs = {{QStringLiteral("p_follower"), viewer}, {QStringLiteral("p_followed"), riderId}};
  r.blockArgs = {{QStringLiteral("p_a"), viewer}, {QStringLiteral("p_b"), riderId}};
  return r;
}

// The table and the viewer's and the rider's columns of a write.
struct WriteTarget {
  QString table;
  QString mine;
  QString theirs;
  QString nothingChanged;
};

WriteTarget targetOf(bool follows) {
  if (follows)
    return {kFollows, QStringLiteral("follower_id"), QStringLiteral("followed_id"),
            QStringLiteral("no rider_follows row of the viewer for the rider")};
  return {kBlocks, QStringLiteral("blocker_id"), QStringLiteral("blocked_id"),
          QStringLiteral("no rider_blocks row of the viewer for the rider")};
}

void logWriteFailure(const WriteTarget& target, const std::exception_ptr& failure) {
  log("Peloton", target.table + QStringLiteral(" write failed: ") + friendlyErrorText(failure));
}

}  // namespace

RiderSocialService::~RiderSocialService() = default;

RiderSocialService& RiderSocialService::instance() {
  // Looked up on each call, so a replacement takes effect at once for new callers, while a
  // reference obtained earlier keeps pointing at the previous object.
  if (gOverride) return *gOverride;
  static RiderSocialService service;
  return service;
}

void RiderSocialService::setInstanceForTesting(RiderSocialService* service) { gOverride = service; }

std::optional<QString> RiderSocialService::viewerId() { return SupabaseService::currentUserId(); }

QCoro::Task<RiderSocialFacts> RiderSocialService::load(QString riderId) {
  const std::optional<QString> viewer = viewerId();
  // False both when signed out and when viewers look at themselves; the two flag reads are then
  // skipped and the flags keep their default of false.
  const bool other = viewer && *viewer != riderId;
  const Reads reads = readsFor(riderId, viewer.value_or(QString()));
  // Started together (tasks run at once), awaited together.
  auto followers = settle(call(reads.followerCount, reads.riderArgs));
  auto following = settle(call(reads.followingCount, reads.riderArgs));
  std::optional<QCoro::Task<Settled<QJsonValue>>> isFollowing;
  std::optional<QCoro::Task<Settled<QJsonValue>>> isBlocked;
  if (other) {
    isFollowing.emplace(settle(call(reads.isFollowing, reads.followArgs)));
    isBlocked.emplace(settle(call(reads.isBlocked, reads.blockArgs)));
  }
  QList<Settled<QJsonValue>> answers;
  answers.append(co_await std::move(followers));
  answers.append(co_await std::move(following));
  if (other) {
    answers.append(co_await std::move(*isFollowing));
    answers.append(co_await std::move(*isBlocked));
  }
  // Failures are looked at only after every call has ended. If several failed, the first in the
  // order followers, following, isFollowing, isBlocked is the one thrown. Past this loop, answers
  // holds four items when other is true and two otherwise, which the indexes below rely on.
  for (const Settled<QJsonValue>& a : std::as_const(answers))
    if (a.failure) std::rethrow_exception(a.failure);
  RiderSocialFacts facts;
  facts.followers = readCount(answers[0].value.value_or(QJsonValue()));
  facts.following = readCount(answers[1].value.value_or(QJsonValue()));
  if (other) {
    facts.isFollowing = readFlag(answers[2].value.value_or(QJsonValue()));
    facts.isBlocked = readFlag(answers[3].value.value_or(QJsonValue()));
  }
  co_return facts;
}

QCoro::Task<RiderSocialWrite> RiderSocialService::follow(QString riderId) {
  return write(Kind::follow, std::move(riderId));
}
QCoro::Task<RiderSocialWrite> RiderSocialService::unfollow(QString riderId) {
  return write(Kind::unfollow, std::move(riderId));
}
QCoro::Task<RiderSocialWrite> RiderSocialService::block(QString riderId) {
  return write(Kind::block, std::move(riderId));
}
QCoro::Task<RiderSocialWrite> RiderSocialService::unblock(QString riderId) {
  return write(Kind::unblock, std::move(riderId));
}

void RiderSocialService::setBusy(const QString& riderId, bool on) {
  const bool was = busy_.contains(riderId);
  // Listeners hear only real changes. The set is updated before the signal, so a slot that asks
  // isBusy() gets the new state.
  if (was == on) return;
  if (on) {
    busy_.insert(riderId);
  } else {
    busy_.remove(riderId);
  }
  Q_EMIT busyChanged(riderId);
}

void RiderSocialService::clear() {
  ++generation_;
  // The set is emptied before any signal goes out, so slots already see every rider as free, and
  // the loop runs over a copy that a slot starting a new write cannot disturb.
  const QSet<QString> was = std::exchange(busy_, {});
  for (const QString& id : was) Q_EMIT busyChanged(id);
}

QCoro::Task<RiderSocialWrite> RiderSocialService::write(Kind kind, QString riderId) {
  const std::optional<QString> viewer = viewerId();
  // A viewer acting on their own id gets the same signedOut answer as having no viewer at all.
  if (!viewer || *viewer == riderId) co_return RiderSocialWrite::signedOut;
  // Nothing is awaited between this check and setBusy(), so a second call on the same thread
  // cannot slip in between them.
  if (isBusy(riderId)) co_return RiderSocialWrite::busy;
  const WriteTarget target = targetOf(kind == Kind::follow || kind == Kind::unfollow);
  const bool inserts = kind == Kind::follow || kind == Kind::block;
  const quint64 generation = generation_;
  // The service may be destroyed while the backend call is awaited. The pointer then turns null,
  // and everything used after the wait apart from the busy mark is a local of the coroutine.
  QPointer<RiderSocialService> self(this);
  setBusy(riderId, true);
  std::exception_ptr failure;
  try {
    auto rows = SupabaseService::client().from(target.table);
    if (inserts) {
      QJsonObject row;
      row.insert(target.mine, *viewer);
      row.insert(target.theirs, riderId);
      co_await rows.insert(row).execute();
    } else {
      // Both filters together limit the delete to the one row of this viewer and this rider. The
      // select returns what was removed, which is how the check below tells a real delete from one
      // that matched nothing.
      const auto result =
          co_await rows.remove().eq(target.mine, *viewer).eq(target.theirs, riderId).select(target.mine).execute();
      if (result.rows().isEmpty()) throw NothingChanged(target.nothingChanged);
    }
  } catch (...) {
    // The exception is kept rather than rethrown here, so that the busy mark is cleared on success
    // and failure alike before the caller learns the outcome.
    failure = std::current_exception();
  }
  // If clear() ran meanwhile, say from generation 0 to 1, a mark now present for this rider
  // belongs to a newer write, and removing it would let a further write start beside that one.
  if (self && generation == generation_) setBusy(riderId, false);
  if (failure) {
    logWriteFailure(target, failure);
    std::rethrow_exception(failure);
  }
  co_return RiderSocialWrite::written;
}

}  // namespace qor
