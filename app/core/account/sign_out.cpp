#include "app/core/account/sign_out.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/feature/feature_registry.h"
#include "lib/backend/backend_client.h"
#include "lib/base/async.h"
#include "lib/base/log.h"
#include "lib/base/time_limit.h"

namespace qor {

QCoro::Task<> signOutUser() {
  // A step waiting on a lost connection must not keep the user signed in.
  QCoro::Task<> before = withTimeLimit(FeatureRegistry::instance().runBeforeSignOut(), kBeforeSignOutLimit,
                                       QStringLiteral("the steps before the sign-out ran out of time"));
  const Settled<void> done = co_await settle(std::move(before));
  if (done.failure) log(u"SignOut", errorText(done.failure));
  co_await SupabaseService::client().auth().signOut();
}

}  // namespace qor
