#include "app/core/account/sign_out.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/feature/feature_registry.h"
#include "lib/backend/backend_client.h"
#include "lib/base/async.h"
#include "lib/base/log.h"
#include "lib/base/time_limit.h"
#include "lib/base/unhandled.h"

#include <optional>

namespace qor {

namespace {

// The outcome of the sign-out that runs now; none between sign-outs.
std::optional<Completer<>>& runningSignOut() {
  static std::optional<Completer<>> running;
  return running;
}

QCoro::Task<> endSession(quint64 generation) {
  backend::AuthClient& auth = SupabaseService::client().auth();
  // The session this sign-out was asked to end has ended another way while
  // the steps ran (and someone may have signed in since): that one stays.
  if (auth.sessionGeneration() != generation) {
    log(u"SignOut", u"the session ended while the steps before the sign-out ran; nothing more to end");
    co_return;
  }
  co_await auth.signOut();
}

QCoro::Task<> runSignOut(Completer<> done) {
  const quint64 generation = SupabaseService::client().auth().sessionGeneration();
  // A step waiting on a lost connection must not keep the user signed in;
  // the steps run together, so a slow one holds back none of the others.
  QCoro::Task<> before = withTimeLimit(FeatureRegistry::instance().runBeforeSignOut(), kBeforeSignOutLimit,
                                       QStringLiteral("the steps before the sign-out ran out of time"));
  const Settled<void> steps = co_await settle(std::move(before));
  if (steps.failure) log(u"SignOut", errorText(steps.failure));
  const Settled<void> ended = co_await settle(endSession(generation));
  // Over before the callers hear of it: a caller may sign out again at once.
  runningSignOut().reset();
  signOutRunning().setValue(false);
  if (ended.failure)
    done.fail(ended.failure);
  else
    done.complete();
}

}  // namespace

QString signingOutText() {
  return QStringLiteral("Signing out…");
}

ValueNotifier<bool>& signOutRunning() {
  static ValueNotifier<bool> running{false};
  return running;
}

QCoro::Task<> signOutUser() {
  Completer<> done;
  if (runningSignOut()) {
    done = *runningSignOut();
  } else {
    runningSignOut() = done;
    signOutRunning().setValue(true);
    startDetached(runSignOut(done));
  }
  QCoro::Task<> outcome = done.future();
  co_await std::move(outcome);
}

}  // namespace qor
