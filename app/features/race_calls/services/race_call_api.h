#pragma once

#include "app/core/routing/route_arguments.h"
#include "app/features/race_calls/models/race_call_records.h"

#include <QJsonObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor::backend {
class BackendClient;
}

namespace qor {

// The race-call requests: a race's call context, sending a call, answering
// one. A refusal the backend reports comes back as a result with ok false;
// only unexpected failures (no connection) are raised.
class RaceCallApi {
 public:
  virtual ~RaceCallApi();
  static RaceCallApi& instance();
  static void setInstanceForTesting(RaceCallApi* api);

  // None when the race has no call context for this user.
  virtual QCoro::Task<std::optional<RaceCallContext>> context(RaceDayKind kind, QString raceId) = 0;
  // `target` is one of {"rk"}, {"slot"}, {"role"}, {"all": true}; the empty
  // map takes the call for the sender with the word "handover".
  virtual QCoro::Task<RaceCallResult> send(RaceDayKind kind, QString raceId, QString call, QJsonObject target) = 0;
  virtual QCoro::Task<RaceCallResult> answer(QString callId, RaceCallAnswer answer) = 0;
};

// Over the backend: the procedure "fn_race_call_context" and the edge
// functions "race-call" and "race-call/answer".
class SupabaseRaceCallApi : public RaceCallApi {
 public:
  // `client` (not owned): another signed-in client; the app's when none.
  explicit SupabaseRaceCallApi(backend::BackendClient* client = nullptr) : client_(client) {}

  QCoro::Task<std::optional<RaceCallContext>> context(RaceDayKind kind, QString raceId) override;
  QCoro::Task<RaceCallResult> send(RaceDayKind kind, QString raceId, QString call, QJsonObject target) override;
  QCoro::Task<RaceCallResult> answer(QString callId, RaceCallAnswer answer) override;

 private:
  backend::BackendClient& client() const;
  QCoro::Task<RaceCallResult> invoke(QString function, QJsonObject body);

  backend::BackendClient* client_;
};

}  // namespace qor
