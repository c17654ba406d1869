#include "app/core/moments/moment_ledger.h"
#include "app/core/moments/moment_user.h"
#include "app/core/moments/pop_up_prefs.h"
#include "app/core/moments/qor_moment_kinds.h"
#include "tests/app/core/backend/fake_backend_service_fixture.h"

namespace qor {
namespace {

// The ledger and the pop-up switches scope by the session's user, through
// the real auth stack against the fake backend.
class MomentUserE2eTest : public test::FakeBackendServiceTest {
 protected:
  void TearDown() override {
    PopUpPrefs::instance().resetForTesting();
    FakeBackendServiceTest::TearDown();
  }
};

TEST_F(MomentUserE2eTest, SignedInKeysCarryTheUserIdAndSignedOutOnesAnon) {
  MomentLedger ledger;
  EXPECT_EQ(momentUser(), QStringLiteral("anon"));
  const QString id = signIn();
  ASSERT_FALSE(id.isEmpty());
  EXPECT_EQ(momentUser(), id);
  EXPECT_TRUE(ledger.claimOnce(moment::podium.onceKey("r1")));
  test::run(PopUpPrefs::instance().set(PopUpKind::results, false));
  EXPECT_FALSE(PopUpPrefs::instance().allowsSpec(moment::podium));
  EXPECT_EQ(prefs.getStringList("qor_moments_seen"), QStringList{id + "|podium:r1"});
  EXPECT_EQ(prefs.getStringList("popups_off:" + id), QStringList{"results"});

  test::run(SupabaseService::client().auth().signOut());
  EXPECT_EQ(momentUser(), QStringLiteral("anon"));
  EXPECT_FALSE(ledger.isSeen(moment::podium.onceKey("r1")));
  EXPECT_TRUE(PopUpPrefs::instance().allowsSpec(moment::podium));  // another user's switches do not apply
}

}  // namespace
}  // namespace qor
