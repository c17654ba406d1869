#pragma once

#include "app/features/race_calls/services/call_key_api.h"

#include <QJsonObject>

#include <functional>

namespace qor {

// The call keys through the app's backend client: the procedures
// "fn_race_call_keys", "fn_race_call_key_create", "fn_race_call_key_pin" and
// "fn_race_call_key_revoke" with named parameters.
class SupabaseCallKeyApi final : public CallKeyApi {
 public:
  QCoro::Task<CallKeyList> list(QString teamId) override;
  QCoro::Task<CallKeyResult> create(QString teamId, QString label, CallKeyKind kind, CallKeyScope scope) override;
  QCoro::Task<CallKeyResult> pin(RaceDayKind kind, QString raceId) override;
  QCoro::Task<CallKeyResult> revoke(QString keyId) override;

 private:
  // Calls the procedure and reads its answer; a request the backend refused
  // is logged by its name and message (never the answer: it may hold a
  // secret) and answered as the standard failure.
  static QCoro::Task<CallKeyResult> guarded(QString procedure, QJsonObject args);
};

}  // namespace qor
