#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// What the rider sheet shows of a rider's social ties, as the backend
// answered it for the signed-in viewer. Counts that were never read are
// none (shown as "—"), never zero.
struct RiderSocialFacts {
  std::optional<qint64> followers;  // riders following the rider
  std::optional<qint64> following;  // riders the rider follows
  bool isFollowing = false;         // the viewer follows the rider
  bool isBlocked = false;           // the pair is blocked, one way or the other

  bool operator==(const RiderSocialFacts&) const = default;
};

// How a follow or block write ended when it did not fail.
enum class RiderSocialWrite {
  written,    // the backend changed the rows
  busy,       // a write for this rider was already on its way: nothing sent
  signedOut,  // no viewer to write for: nothing sent
};

// Follow, unfollow, block and unblock of one rider by the signed-in rider,
// and the counts and flags the sheet shows, over "rider_follows",
// "rider_blocks" and the four "fn_rider_*" reads.
//
// Writes are one at a time per rider id: while one runs, isBusy(riderId) is
// true, busyChanged(riderId) told the views, and a second write for that
// rider sends nothing (answers busy). Deletes ask for the changed rows back
// and carry the viewer as the follower or blocker; a delete that changed no
// row fails with the generic error text. Nothing is updated locally: the
// caller reloads the facts after a write. A load or write that started for
// one viewer ends without effect for the next one (clear() on sign-out).
class RiderSocialService : public QObject {
  Q_OBJECT
 public:
  RiderSocialService() = default;
  ~RiderSocialService() override;

  static RiderSocialService& instance();
  // Installs `service` (not owned); nullptr restores the app's one (tests).
  static void setInstanceForTesting(RiderSocialService* service);

  // The facts for the viewer: both counts always; whether the viewer
  // follows and blocks only for a signed-in viewer looking at someone else.
  // Fails when any of the reads fails.
  QCoro::Task<RiderSocialFacts> load(QString riderId);

  QCoro::Task<RiderSocialWrite> follow(QString riderId);
  QCoro::Task<RiderSocialWrite> unfollow(QString riderId);
  QCoro::Task<RiderSocialWrite> block(QString riderId);
  // Only the viewer's own block row can go: a delete that finds none (the
  // other rider is the blocker) fails with the generic error text.
  QCoro::Task<RiderSocialWrite> unblock(QString riderId);

  bool isBusy(const QString& riderId) const { return busy_.contains(riderId); }
  // The signed-in viewer's rider id; none when signed out.
  static std::optional<QString> viewerId();

  // Forgets the busy flags of the user who signed out; writes still running
  // for them end without telling anyone.
  void clear();

 Q_SIGNALS:
  void busyChanged(const QString& riderId);

 private:
  enum class Kind { follow, unfollow, block, unblock };
  QCoro::Task<RiderSocialWrite> write(Kind kind, QString riderId);
  void setBusy(const QString& riderId, bool on);

  QSet<QString> busy_;
  quint64 generation_ = 0;
};

}  // namespace qor
