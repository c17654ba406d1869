#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// The line of an application that had left "pending" before a write reached it.
QString applicationNotPendingText();

// The two writes of a team application. Each changes the row only while its
// status is "pending"; when no row changed, the row is read again: readable
// and no longer pending fails with ApplicationNotPendingException, anything
// else (not readable, still pending: the user may not change it) with a
// refusal of its own.
class ApplicationGateway {
 public:
  virtual ~ApplicationGateway() = default;
  // True when the accepted rider is now on the team's roster, false when
  // accepted but not on it, none for a decline or when that is unknown.
  virtual QCoro::Task<std::optional<bool>> decide(QString applicationId, bool accept) = 0;
  virtual QCoro::Task<> withdraw(QString applicationId) = 0;
};

class SupabaseApplicationGateway : public ApplicationGateway {
 public:
  QCoro::Task<std::optional<bool>> decide(QString applicationId, bool accept) override;
  QCoro::Task<> withdraw(QString applicationId) override;
};

// The gateway the mail's actions take.
ApplicationGateway& applicationGatewayProvider();
void setApplicationGatewayForTesting(ApplicationGateway* gateway);

}  // namespace qor
