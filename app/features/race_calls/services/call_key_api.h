#pragma once

#include "app/core/routing/route_arguments.h"
#include "app/features/race_calls/models/call_key.h"
#include "app/features/race_calls/models/call_key_result.h"

#include <QString>

#include <qcoro/qcorotask.h>

namespace qor {

// The backend calls around call keys, one app-wide instance shared by every
// screen (no state of its own; calls may overlap).
// - list fails as the backend fails.
// - create, pin and revoke answer the backend's refusals as a result that is
//   not ok with its reason, and a request the backend refused as the
//   standard failure (logged); a lost connection or an answer that cannot
//   be read still fails.
class CallKeyApi {
 public:
  virtual ~CallKeyApi() = default;

  static CallKeyApi& instance();
  // Installs `api` (not owned); nullptr restores the backend's (tests).
  static void setInstanceForTesting(CallKeyApi* api);

  virtual QCoro::Task<CallKeyList> list(QString teamId) = 0;
  // The answer carries the secret, once.
  virtual QCoro::Task<CallKeyResult> create(QString teamId, QString label, CallKeyKind kind, CallKeyScope scope) = 0;
  // Makes the user's decks follow the race (no key named).
  virtual QCoro::Task<CallKeyResult> pin(RaceDayKind kind, QString raceId) = 0;
  virtual QCoro::Task<CallKeyResult> revoke(QString keyId) = 0;
};

}  // namespace qor
