#pragma once

#include "app/core/team_identity/team_identity.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// One look the team's kit has had, home or away, with the period it was
// worn in (local times); a look without an end is worn now.
struct KitLook {
  QString id;
  QString variant;  // "home" or "away"
  TeamIdentity identity;
  std::optional<QDateTime> validFrom;
  std::optional<QDateTime> validTo;

  bool isAway() const { return variant == u"away"; }
  // None for an entry without an id, or whose names or identity cannot be read.
  static std::optional<KitLook> fromJson(const QJsonObject& o);
};

class KitHistoryApi {
 public:
  virtual ~KitHistoryApi() = default;
  static KitHistoryApi& instance();
  static void setInstanceForTesting(KitHistoryApi* api);

  // The team's looks in the answer's order; entries that cannot be read are
  // left out. Failures of the call pass on.
  virtual QCoro::Task<QList<KitLook>> forTeam(QString teamId) = 0;
};

class SupabaseKitHistoryApi : public KitHistoryApi {
 public:
  QCoro::Task<QList<KitLook>> forTeam(QString teamId) override;
};

}  // namespace qor
