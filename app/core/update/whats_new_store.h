#pragma once

#include <QSet>
#include <QString>

#include <optional>

namespace qor {

// Which release notes this installation has recorded as seen, and the
// release the check last ran for.
class WhatsNewStore {
 public:
  std::optional<QSet<QString>> seenIds() const;
  std::optional<QString> lastShownVersion() const;
  void recordSeen(const QSet<QString>& ids);
  void recordShown();
};

}  // namespace qor
