#pragma once

#include "app/core/kit/kit_spec.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>

namespace qor {

// The backend has no away kit yet (its "kit_away" column is missing).
class AwayKitUnsupported : public std::exception {
 public:
  const char* what() const noexcept override { return "the backend keeps no away kits"; }
};

// A team's second kit, stored apart from its identity and saved at once.
class AwayKitService {
 public:
  virtual ~AwayKitService() = default;
  static AwayKitService& instance();
  static void setInstanceForTesting(AwayKitService* service);

  // None when the team has no away kit. Throws AwayKitUnsupported when the
  // backend lacks the column; other failures pass on.
  virtual QCoro::Task<std::optional<KitSpec>> fetch(QString teamId) = 0;
  // Saves the kit (none removes it) and answers the stored kit, none when
  // the answer names none. Failures pass on.
  virtual QCoro::Task<std::optional<KitSpec>> save(QString teamId, std::optional<KitSpec> kit) = 0;
};

class SupabaseAwayKitService : public AwayKitService {
 public:
  QCoro::Task<std::optional<KitSpec>> fetch(QString teamId) override;
  QCoro::Task<std::optional<KitSpec>> save(QString teamId, std::optional<KitSpec> kit) override;
};

}  // namespace qor
