#pragma once

#include "lib/base/error.h"

namespace qor {

// A Zwift ID claim that opened a check instead of linking the ID: the
// outcome's message says what happens next. Thrown by the claim flow; the
// callers show the message as it is.
class ZwiftClaimDisputed : public Error {
 public:
  explicit ZwiftClaimDisputed(QString message) : Error(QStringLiteral("ZwiftClaimDisputed"), std::move(message)) {}
  QString toString() const override { return message(); }
};

}  // namespace qor
