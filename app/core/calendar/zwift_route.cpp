#include "app/core/calendar/zwift_route.h"

namespace qor {

std::optional<QString> ZwiftRoute::zwiftInsiderUrl() const {
  if (!slug || slug->trimmed().isEmpty()) return std::nullopt;
  return QStringLiteral("https://zwiftinsider.com/route/") + slug->trimmed() + QStringLiteral("/");
}

}  // namespace qor
