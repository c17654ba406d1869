#pragma once

#include <QString>

namespace qor {

// One direct conversation as a picker offers it, named after its other member.
struct DmConversation {
  QString id;
  QString name = QStringLiteral("Unknown");
  quint32 color = 0xFF6B7280;  // ARGB; the other member's avatar colour
  QString initials = QStringLiteral("?");

  bool operator==(const DmConversation&) const = default;
};

}  // namespace qor
