#pragma once

#include "app/core/team_identity/team_identity.h"
#include "lib/base/notifier.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// Where kit views find a team's identity from its id alone. The team badge
// cache installs itself here (start-up's core installs); without a source a
// view draws the fallback identity of the name and tag it was given.
// changed() fires when the identities were read again.
class KitTeamSource : public Notifier {
 public:
  using Notifier::Notifier;
  static KitTeamSource* installed();
  // Not owned; null removes it.
  static void install(KitTeamSource* source);

  virtual QCoro::Task<> ensureLoaded() = 0;
  virtual TeamIdentity identityOf(const QString& teamId, const std::optional<QString>& fallbackName,
                                  const std::optional<QString>& fallbackTag) const = 0;
};

}  // namespace qor
