/*
 * Feeds hand-made auth changes to the sign-in tracker and the revision listener and checks what
 * each one raises. The tracker decides whether a change is a fresh sign-in; the listener runs the
 * registry's hooks and moves the process-wide revisions and the recovery flag around them. The
 * order is the point: the recovery flag and the sign-in revision are settled first, then the
 * reload hooks run, then the auth revision rises. As registry and revisions are shared state, the
 * tests clear the registry and compare revisions with values read at their start.
 */
#include "app/core/feature/feature_registry.h"
#include "app/core/backend/auth_revision.h"

#include <gtest/gtest.h>

#include <vector>

namespace qor {
namespace {

using backend::AuthChange;
using backend::AuthEvent;

// The session is default-constructed and has no content: what these tests vary is whether one is
// present, not what it holds.
AuthChange change(AuthEvent event, bool withSession) {
  AuthChange c;
  c.event = event;
  if (withSession) c.session = backend::Session();
  return c;
}

struct TrackerCase {
  const char* name;
  std::vector<AuthChange> changes;
  // How many of the changes make onChange return true, summed over the whole sequence.
  int freshSignIns;
  std::optional<bool> wasSignedIn;
};

// A worked row: a start without session gives "signed out", the recovery session leaves that as it
// is, the sign-out confirms it, and the sign-in then counts as 1. Without the known signed-out
// start the same sign-in counts as 0.
TEST(SignInTrackerTest, AFreshSignInIsOneWithASessionAfterAKnownSignedOutState) {
  const TrackerCase cases[] = {
      {"stored session at start", {change(AuthEvent::InitialSession, true)}, 0, true},
      {"password sign-in after a start without session",
       {change(AuthEvent::InitialSession, false), change(AuthEvent::SignedIn, true)},
       1,
       true},
      {"sign-in while still unknown", {change(AuthEvent::SignedIn, true)}, 0, true},
      {"second sign-in event", {change(AuthEvent::InitialSession, true), change(AuthEvent::SignedIn, true)}, 0, true},
      {"refresh and recovery change nothing",
       {change(AuthEvent::InitialSession, false), change(AuthEvent::TokenRefreshed, true),
        change(AuthEvent::PasswordRecovery, true)},
       0,
       false},
      {"a recovery sign-in, its sign-out, then a real sign-in",
       {change(AuthEvent::InitialSession, false), change(AuthEvent::PasswordRecovery, true),
        change(AuthEvent::SignedOut, false), change(AuthEvent::SignedIn, true)},
       1,
       true},
      {"signed in without a session",
       {change(AuthEvent::InitialSession, false), change(AuthEvent::SignedIn, false)},
       0,
       false},
  };
  for (const TrackerCase& c : cases) {
    // A new tracker for each row, since the answer to one change depends on the changes before it.
    SignInTracker tracker;
    int fresh = 0;
    for (const AuthChange& ch : c.changes) fresh += tracker.onChange(ch) ? 1 : 0;
    EXPECT_EQ(fresh, c.freshSignIns) << c.name;
    EXPECT_EQ(tracker.wasSignedIn(), c.wasSignedIn) << c.name;
  }
}

TEST(AuthStateListenerTest, HooksRunBeforeTheAuthRevisionRisesAndAfterTheSignInRevision) {
  FeatureRegistry& registry = FeatureRegistry::instance();
  // The hooks added below capture locals by reference, so the registry is cleared again at the
  // end, before those locals go.
  registry.clear();
  struct Seen {
    AuthEvent event;
    int auth;
    int signIn;
  };
  std::vector<Seen> seen;
  QStringList resets;
  registry.addUserReset(QStringLiteral("a"), [&] { resets << "a"; });
  registry.addUserReset(QStringLiteral("b"), [&] { resets << "b"; });
  registry.addUserReload(QStringLiteral("r"), [&](AuthEvent event) {
    seen.push_back({event, authRevision().value(), signInRevision().value()});
  });
  AuthRevisionListener listener;  // no backend client: driven by hand
  EXPECT_FALSE(listener.isListening());
  const int auth0 = authRevision().value();
  const int signIn0 = signInRevision().value();

  listener.onChange(change(AuthEvent::InitialSession, false));
  listener.onChange(change(AuthEvent::SignedIn, true));
  listener.onChange(change(AuthEvent::SignedOut, false));
  ASSERT_EQ(seen.size(), 3u);
  // InitialSession has raised the revision to auth0 + 1; the hooks of SignedIn still read that
  // value, and the step to auth0 + 2 follows them.
  EXPECT_EQ(seen[1].auth, auth0 + 1) << "the hooks see the revision of the change before";
  EXPECT_EQ(seen[1].signIn, signIn0 + 1) << "the fresh sign-in is raised first";
  EXPECT_EQ(authRevision().value(), auth0 + 3);
  EXPECT_EQ(signInRevision().value(), signIn0 + 1);
  EXPECT_EQ(resets, (QStringList{"a", "b"})) << "only the sign-out resets, in the order added";
  EXPECT_EQ(listener.wasSignedIn(), false);
  registry.clear();
}

// The reset page's session is told apart before any revision rises, so what
// the revisions wake (the welcome) sees it; it ends with the sign-out.
TEST(AuthStateListenerTest, ARecoverySessionIsKnownUntilItEnds) {
  FeatureRegistry::instance().clear();
  AuthRevisionListener listener;
  std::vector<bool> seenByRevision;
  // Declared after the vector and so destroyed before it, which ends the connection while the
  // captured vector still exists.
  QObject context;
  QObject::connect(&authRevision(), &Notifier::changed, &context,
                   [&] { seenByRevision.push_back(recoverySessionOpen().value()); });
  listener.onChange(change(AuthEvent::InitialSession, false));
  listener.onChange(change(AuthEvent::PasswordRecovery, true));
  listener.onChange(change(AuthEvent::UserUpdated, true));  // the new password
  listener.onChange(change(AuthEvent::SignedOut, false));
  listener.onChange(change(AuthEvent::SignedIn, true));
  EXPECT_EQ(seenByRevision, (std::vector<bool>{false, true, true, false, false}));
  listener.onChange(change(AuthEvent::PasswordRecovery, true));
  listener.onChange(change(AuthEvent::SignedIn, true));  // a real sign-in over it
  EXPECT_FALSE(recoverySessionOpen().value());
  FeatureRegistry::instance().clear();
}

}  // namespace
}  // namespace qor
