#pragma once

#include "lib/base/error.h"

#include <QJsonArray>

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

}  // namespace qor
