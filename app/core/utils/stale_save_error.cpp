/*
 * Recognises a save refused as outdated by its backend error code; the exception pointer overload
 * unwraps the error and applies the same test.
 */
#include "app/core/utils/stale_save_error.h"

#include "lib/backend/backend_errors.h"
#include "lib/base/error.h"

namespace qor {

bool isStaleTacticsError(const std::exception& error) {
  const auto* rest = dynamic_cast<const backend::RestError*>(&error);
  return rest && rest->code() == u"40001";
}

bool isStaleTacticsError(const std::exception_ptr& error) {
  return withException(
      error, [](const std::exception& e) { return isStaleTacticsError(e); }, false);
}

}  // namespace qor
