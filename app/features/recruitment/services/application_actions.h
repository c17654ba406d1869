#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace qor {

class ApplicationGateway;

// "{name} declined", "{name} is now on the roster", the accepted-but-not-on-
// the-roster line, or "{name}'s application is accepted".
QString applicationDecisionMessage(const QString& riderName, bool accept, std::optional<bool> onRoster);

// Staff decisions and the applicant's withdrawal of a team application with
// their whole feedback. Each answers true when the application is no longer
// pending afterwards (decided now, or found decided already): the caller reloads.
class ApplicationActions {
 public:
  explicit ApplicationActions(ApplicationGateway& gateway) : gateway_(gateway) {}

  // With `onDecided` a decision the roster shows is announced only (the
  // caller shows it in place) and `onDecided` gets it; otherwise, and for an
  // accepted rider who is not on the roster, a moment line says it.
  QCoro::Task<bool> decide(QWidget* context, bool accept, QString applicationId, QString riderName,
                           std::function<void(bool)> onDecided = nullptr);
  // Asks first ("Withdraw application?"); false when not confirmed.
  QCoro::Task<bool> withdraw(QWidget* context, QString applicationId);

 private:
  static QCoro::Task<bool> runDecide(ApplicationGateway* gateway, QWidget* context, bool accept, QString applicationId,
                                     QString riderName, std::function<void(bool)> onDecided);
  ApplicationGateway& gateway_;
};

}  // namespace qor
