#pragma once

#include "app/features/joining/models/join_records.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// What the join screen reads and writes. Reads fail as the backend fails;
// the screen decides which failures matter.
class JoinApi {
 public:
  virtual ~JoinApi() = default;

  virtual QCoro::Task<QList<JoinTeam>> recruitingTeams() = 0;
  virtual QCoro::Task<std::optional<MyApplication>> myPendingApplication() = 0;
  virtual QCoro::Task<QList<JoinOffer>> myOpenOffers() = 0;
  virtual QCoro::Task<std::optional<MyDecision>> myLatestDecision() = 0;
  // The server refuses with a message (no Zwift ID, a recent departure, ...).
  // `answers`, when given, is stored as the application's form answers (the
  // cover note; an empty object for a quiet application).
  virtual QCoro::Task<> apply(QString teamId, std::optional<QJsonObject> answers) = 0;
  // Whether the rider has an application to the team still waiting for an answer.
  virtual QCoro::Task<bool> hasPendingApplicationTo(QString teamId, QString riderId) = 0;
  // Fails with ApplicationNotPendingException when the team decided first.
  virtual QCoro::Task<> withdraw(QString applicationId) = 0;
};

}  // namespace qor
