/*
 * Recognises the backend's permission refusal by its error code and turns it into a message for an
 * admin who is viewing a team. The overloads for a caught exception and for an exception pointer
 * share one rule each, so both give the same answer.
 */
#include "app/core/utils/permission_errors.h"

#include "lib/backend/backend_errors.h"
#include "lib/base/error.h"

namespace qor {

bool isPermissionDenied(const std::exception& error) {
  // A pointer cast gives null for another kind of exception, so such errors count as "not denied"
  // instead of throwing.
  const auto* rest = dynamic_cast<const backend::RestError*>(&error);
  return rest && rest->code() == u"42501";
}

bool isPermissionDenied(const std::exception_ptr& error) {
  return withException(
      error, [](const std::exception& e) { return isPermissionDenied(e); }, false);
}

namespace {

std::optional<QString> refusalIf(bool denied, std::optional<bool> isAdminViewing) {
  // Both conditions must hold. An unknown viewing state (nullopt) counts as not viewing, so the
  // caller gets no message.
  if (!denied || !isAdminViewing.value_or(false)) return std::nullopt;
  return QStringLiteral(
      "Read-only admin view: this page is kept to the team's own staff, so it stays empty while you view the team.");
}

}  // namespace

std::optional<QString> adminViewRefusal(const std::exception& error, std::optional<bool> isAdminViewing) {
  return refusalIf(isPermissionDenied(error), isAdminViewing);
}

std::optional<QString> adminViewRefusal(const std::exception_ptr& error, std::optional<bool> isAdminViewing) {
  return refusalIf(isPermissionDenied(error), isAdminViewing);
}

}  // namespace qor
