/*
 * Keeps a process-wide count of auth changes; the listener runs the registry's user hooks before
 * each rise, so whoever reacts to the count finds them already called.
 */
#include "app/core/services/auth_revision.h"

#include "app/core/feature/feature_registry.h"
#include "app/core/services/supabase_service.h"

namespace qor {

ValueNotifier<int>& authRevision() {
  static ValueNotifier<int> revision(0);
  return revision;
}

void raiseAuthRevision() {
  authRevision().setValue(authRevision().value() + 1);
}

AuthRevisionListener::AuthRevisionListener(QObject* parent) : QObject(parent) {
  // Checked only here: a listener made before setup stays idle.
  if (!SupabaseService::isInitialized()) return;
  listening_ = true;
  SupabaseService::authStateChanges(this, [](const backend::AuthChange& change) {
    FeatureRegistry::instance().runUserHooks(change.event);
    raiseAuthRevision();
  });
}

AuthRevisionListener::~AuthRevisionListener() = default;

}  // namespace qor
