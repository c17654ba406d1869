#pragma once

#include "app/core/moments/away_item.h"
#include "app/core/moments/qor_big_moment_request.h"
#include "app/core/moments/qor_toast_request.h"
#include "lib/base/async.h"
#include "lib/base/notifier.h"

#include <QList>
#include <QSet>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// The app's one memory of moments. Once-keys are scoped per user
// ("<user>|<once-key>", every user of the device in "qor_moments_seen").
// At most one big moment is shown per run: the first request that finds the
// host mounted and the screen free; later ones become lines of the
// while-away digest (at most 6, per user), and while an opening moment plays
// the requests whose stored form gives them back wait for the next open
// instead. Store writes are started at once and always write the whole
// current value, so the last write wins. Main thread only.
class MomentLedger {
 public:
  static constexpr int kAwayLimit = 6;

  MomentLedger();
  ~MomentLedger();
  MomentLedger(const MomentLedger&) = delete;
  MomentLedger& operator=(const MomentLedger&) = delete;

  static MomentLedger& instance();
  // Installs `ledger` (not owned); nullptr restores the app's own (tests).
  static void setInstanceForTesting(MomentLedger* ledger);

  bool isSeen(const QString& onceKey) const;
  // Adds the key; writes the set when it was new.
  QCoro::Task<> markSeen(QString onceKey);
  // True (and marks it seen) when the key was not seen yet.
  bool claimOnce(const QString& onceKey);

  // Shows, keeps or files the moment. Completes when the moment is dismissed
  // if it is shown now, otherwise at once.
  QCoro::Task<> requestBig(QorBigMomentRequest request);
  // Shows a toast once per key (the one on screen is replaced), or files it
  // in the digest when no host is mounted.
  void showToast(QorToastRequest request);
  // The welcome overlay's logo moment plays: no big moment for the rest of the run.
  void noteOpeningMoment();

  // Reads the signed-in user's ledger back and plays kept moments; never fails.
  QCoro::Task<> reload();
  // Shows the first kept moment and files the rest; needs a mounted host.
  void playKept();
  void dismissCurrent();
  void dismissToast();
  void removeAway(const QString& key);
  void clearAway();
  // The user signed out: what is on screen goes and the digest and kept
  // moments held in memory are dropped unwritten (they stay stored under
  // that user), so nothing of theirs shows to, or is stored for, the next.
  void forgetUser();

  // The big moment on screen; currentChanged() follows it.
  const std::optional<QorBigMomentRequest>& current() const { return current_; }
  Notifier& currentChanged() { return currentChanged_; }
  ValueNotifier<std::optional<QorToastRequest>>& toast() { return toast_; }
  ValueNotifier<QList<AwayItem>>& away() { return away_; }
  const QList<QorBigMomentRequest>& kept() const { return kept_; }

  // Set by the moment host while it is mounted.
  bool hostReady() const { return hostReady_; }
  void setHostReady(bool ready) { hostReady_ = ready; }
  bool bigShown() const { return bigShown_; }
  bool deferToNextOpen() const { return deferToNextOpen_; }

  int reloadCount() const { return reloads_; }

 private:
  QString scoped(const QString& onceKey) const;
  void markSeenNow(const QString& onceKey);
  bool canShowNow() const { return !bigShown_ && hostReady_ && !current_; }
  Completer<> show(QorBigMomentRequest request);
  void addAway(AwayItem item);
  void addAway(const QString& key, const QString& label, const std::optional<QString>& route);
  void writeSeen() const;
  void writeKept() const;
  void writeAway() const;
  void readStored();

  QSet<QString> seen_;
  std::optional<QorBigMomentRequest> current_;
  Notifier currentChanged_;
  ValueNotifier<std::optional<QorToastRequest>> toast_{std::nullopt};
  ValueNotifier<QList<AwayItem>> away_;
  QList<QorBigMomentRequest> kept_;
  std::optional<Completer<>> dismissal_;
  bool bigShown_ = false;
  bool deferToNextOpen_ = false;
  bool hostReady_ = false;
  int reloads_ = 0;
};

}  // namespace qor
