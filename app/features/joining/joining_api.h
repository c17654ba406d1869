#pragma once

#include "lib/base/error.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QtGlobal>

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace qor {

// What other features share of joining a team.

// A team application that was to be withdrawn or decided is no longer pending.
class ApplicationNotPendingException : public Error {
 public:
  ApplicationNotPendingException()
      : Error(QStringLiteral("ApplicationNotPendingException"),
              QStringLiteral("That application is no longer pending. It may have been decided already.")) {}
  QString toString() const override { return message(); }
};

// Checks the rows an update of a pending application changed: none means the
// application had left "pending" before the update reached it.
void ensureWithdrawn(const QJsonArray& changedRows);

// The application of the signed-in rider to a team, for views outside the
// join screen (a team's sheet in the peloton). Both go through the join
// screen's own service, so there is one way an application is filed.
// Whether the rider has an application to the team still waiting for an answer.
QCoro::Task<bool> hasPendingTeamApplication(QString teamId, QString riderId);
// Files the rider's application; `answers` holds the form's answers ({"cover_note": ...})
// or is empty. Fails as the backend refuses (applicationErrorMessage reads it).
QCoro::Task<> fileTeamApplication(QString teamId, QJsonObject answers);

// The invitations and sign-on requests waiting for the signed-in rider, for
// the manager home: a rider on a team sees only the sign-on requests. It
// takes no space while none shows; `spaceBelow` stands under the last card.
QWidget* makeHomeInviteAsks(int spaceBelow, QWidget* parent = nullptr);

// Asks the rider for a Zwift ID before an application (none when dismissed).
QCoro::Task<std::optional<qint64>> askRiderZwiftId(QWidget* context);

}  // namespace qor
