#pragma once

#include "app/features/economy/models/release_request.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// The backend of release requests: the club's open requests, the rider's own
// pending one, and the rider's ask and withdraw and the staff's decision.
// Each is one procedure call; a backend or network failure reaches the caller
// as it came.
class ReleaseRequestGateway {
 public:
  virtual ~ReleaseRequestGateway() = default;

  // The shared gateway (the backend one unless a test installed another).
  static ReleaseRequestGateway& instance();
  // Installs `gateway` (not owned); nullptr restores the backend one.
  static void setInstanceForTesting(ReleaseRequestGateway* gateway);

  virtual QCoro::Task<QList<ReleaseRequest>> forTeam(QString teamId) = 0;
  virtual QCoro::Task<std::optional<ReleaseRequest>> mine() = 0;
  // The new request's id, or empty when the answer does not name one.
  virtual QCoro::Task<QString> ask(std::optional<QString> reason) = 0;
  virtual QCoro::Task<> cancel(QString requestId) = 0;
  // The status the backend gives ("released", "declined"), or the one asked
  // for when the answer names none.
  virtual QCoro::Task<QString> decide(QString requestId, bool release) = 0;
};

class SupabaseReleaseRequestGateway : public ReleaseRequestGateway {
 public:
  QCoro::Task<QList<ReleaseRequest>> forTeam(QString teamId) override;
  QCoro::Task<std::optional<ReleaseRequest>> mine() override;
  QCoro::Task<QString> ask(std::optional<QString> reason) override;
  QCoro::Task<> cancel(QString requestId) override;
  // A release changes the club's roster: the cached team data is dropped and
  // the team context reloaded (not awaited) before the answer is read.
  QCoro::Task<QString> decide(QString requestId, bool release) override;
};

}  // namespace qor
