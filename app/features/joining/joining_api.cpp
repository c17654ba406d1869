#include "app/features/joining/joining_api.h"

namespace qor {

void ensureWithdrawn(const QJsonArray& changedRows) {
  if (changedRows.isEmpty()) throw ApplicationNotPendingException();
}

}  // namespace qor
