#pragma once

#include "app/core/zwift/zwift_claim_outcome.h"
#include "app/core/zwift/zwift_id_status.h"
#include "lib/base/async.h"
#include "lib/base/clock.h"
#include "lib/base/notifier.h"
#include "lib/base/shared_load.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace qor {

// The app-wide counter that rises by one on every change of the Zwift ID
// status; the views that show the status reload on it.
ValueNotifier<int>& zwiftStatusRevision();

// The one client of the Zwift ID procedures: claims, reports and reads the
// signed-in rider's status with a 120 s cache.
class ZwiftIdApi {
 public:
  using SignedInUserId = std::function<std::optional<QString>()>;
  using Rpc = std::function<QCoro::Task<QJsonValue>(QString procedure, QJsonObject params)>;

  static ZwiftIdApi& instance();

  // The signed-in rider's status: cached for 120 s per user; loads for one
  // user are shared (a forced call starts its own). Never fails: every
  // problem gives none, and so does a load that an invalidate() or another
  // user overtook (which caches nothing).
  QCoro::Task<std::optional<ZwiftIdStatus>> myStatus(bool force = false);
  // Links (or with none removes) the rider's Zwift ID; refusals pass on.
  QCoro::Task<ZwiftClaimOutcome> claim(std::optional<qint64> zwiftId);
  // Says that a Zwift ID someone else holds is the rider's own.
  QCoro::Task<ZwiftClaimOutcome> report(qint64 zwiftId, QString note);
  // Forgets everything cached, drops a running load and raises zwiftStatusRevision.
  void invalidate();

  // The defaults of the replaceable functions.
  static std::optional<QString> signedInUserIdDefault();
  // Calls only the four Zwift ID procedures, each with exactly its own
  // parameters; any other name fails with "not a Zwift ID RPC".
  static QCoro::Task<QJsonValue> supabaseRpc(QString procedure, QJsonObject params);

  // Tests replace who is signed in and the procedure caller.
  void setSignedInUserId(SignedInUserId fn) { signedInUserId_ = std::move(fn); }
  void setRpc(Rpc fn) { rpc_ = std::move(fn); }
  // Back to the defaults, with nothing cached (tests).
  void resetForTesting();

 private:
  ZwiftIdApi();
  using Loaded = std::optional<ZwiftIdStatus>;
  static QCoro::Task<Loaded> fetchStatus(Rpc rpc);
  bool store(const QString& userId, const Loaded& status);

  SignedInUserId signedInUserId_;
  Rpc rpc_;
  std::optional<QString> cachedUserId_;
  std::optional<ZwiftIdStatus> cachedStatus_;
  std::optional<Micros> cachedAt_;     // monotonic time of the fill
  std::optional<QString> loadingFor_;  // the user of the running load
  SharedLoad<Loaded> load_{SharedLoad<Loaded>::Discarded::empty};
};

// Claims through ZwiftIdApi::instance(); completes when the ID was linked or
// removed and fails with ZwiftClaimDisputed (the outcome's message) when the
// claim opened a check.
QCoro::Task<> claimMyZwiftIdOrThrow(std::optional<qint64> zwiftId);

}  // namespace qor
