// Follow and block writes of the rider sheet and the counts it reads,
// through the real HTTP stack against the fake backend's row rules.
#include "app/core/errors/error_texts.h"
#include "app/features/peloton/services/rider_social_service.h"
#include "lib/base/async.h"
#include "tests/app/core/backend/fake_backend_service_fixture.h"
#include "tests/support/fake_backend/fake_peloton_social.h"

#include <gtest/gtest.h>

namespace qor {
namespace {

// The ids are fixed: kRider is the rider the sheet is about, kOther a second rider whose rows must
// stay apart from the viewer's own.
const QString kRider = QStringLiteral("50000000-0000-4000-8000-000000000001");
const QString kOther = QStringLiteral("50000000-0000-4000-8000-000000000002");

class RiderSocialServiceTest : public test::FakeBackendServiceTest {
 protected:
  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    test::installFakePelotonSocial(backend);
  }
  void TearDown() override {
    service.clear();
    FakeBackendServiceTest::TearDown();
  }
  // Counts the recorded requests to one table that used one HTTP method, so a test can tell a
  // write that was sent from one that was held back.
  qsizetype writes(const char* method, const char* table) const {
    qsizetype n = 0;
    for (const test::FakeRequest& r : tableRequests(QString::fromLatin1(table)))
      if (r.method == method) ++n;
    return n;
  }
  RiderSocialFacts load(const QString& rider) { return await(service.load(rider)); }
  // The write's failure text, or empty when it succeeded.
  QString failureOf(QCoro::Task<RiderSocialWrite> task) {
    // settle() hands a thrown failure back as a value, so a refused write can be looked at instead
    // of ending the test.
    const Settled<RiderSocialWrite> s = await(settle(std::move(task)));
    return s.failure ? friendlyErrorText(s.failure) : QString();
  }

  RiderSocialService service;
};

TEST_F(RiderSocialServiceTest, ADoubleTapSendsOneWriteAndTheFactsFollowTheBackend) {
  const QString me = signIn();
  // The table starts with a follow by someone else: the count goes from 1 to 2 and back to 1 while
  // that row stays put.
  backend.setTable("rider_follows", QJsonArray{QJsonObject{{"follower_id", kOther}, {"followed_id", kRider}}});

  RiderSocialFacts before = load(kRider);
  EXPECT_EQ(before.followers, 1);
  EXPECT_EQ(before.following, 0);
  EXPECT_FALSE(before.isFollowing);

  // Two follows started together: the second finds the rider busy and sends nothing.
  QList<QString> busyTold;
  QObject::connect(&service, &RiderSocialService::busyChanged, &service, [&](const QString& id) { busyTold << id; });
  // The task starts running as soon as it is called and is not awaited yet, so the busy flag is
  // already set on the next line. Awaiting it here would finish the write before the second tap.
  QCoro::Task<RiderSocialWrite> first = service.follow(kRider);
  EXPECT_TRUE(service.isBusy(kRider));
  EXPECT_FALSE(service.isBusy(kOther));
  EXPECT_EQ(await(service.follow(kRider)), RiderSocialWrite::busy);
  EXPECT_EQ(await(std::move(first)), RiderSocialWrite::written);
  EXPECT_FALSE(service.isBusy(kRider));
  // One signal when the flag is set and one when it is released. The refused second follow changes
  // nothing and so tells nothing.
  EXPECT_EQ(busyTold, (QList<QString>{kRider, kRider}));
  EXPECT_EQ(writes("POST", "rider_follows"), 1);
  // Read before the next load, whose own requests would become the last ones.
  EXPECT_EQ(backend.lastRequest().json().toObject().value("follower_id").toString(), me);

  RiderSocialFacts after = load(kRider);
  EXPECT_EQ(after.followers, 2);
  EXPECT_TRUE(after.isFollowing);

  // Unfollow twice at once: one delete, filtered to the viewer's own row, asking for the rows back.
  QCoro::Task<RiderSocialWrite> unfollow = service.unfollow(kRider);
  EXPECT_EQ(await(service.unfollow(kRider)), RiderSocialWrite::busy);
  EXPECT_EQ(await(std::move(unfollow)), RiderSocialWrite::written);
  ASSERT_EQ(writes("DELETE", "rider_follows"), 1);
  test::FakeRequest del;
  for (const test::FakeRequest& r : tableRequests("rider_follows"))
    if (r.method == "DELETE") del = r;
  EXPECT_EQ(del.queryValue(u"follower_id"), "eq." + me);
  EXPECT_EQ(del.queryValue(u"followed_id"), "eq." + kRider);
  // With this header PostgREST answers a delete with the rows it removed, which is how a delete
  // that matched nothing can be told from one that worked.
  EXPECT_TRUE(QString::fromUtf8(del.header("Prefer")).contains("return=representation"));
  EXPECT_EQ(load(kRider).followers, 1);
  EXPECT_EQ(backend.table("rider_follows").size(), 1);  // the other rider's follow stays
}

// A delete that matches no row is still a successful answer over HTTP, so success has to be judged
// by the rows that come back. The test covers both ways to match nothing: no row there, and a row
// that belongs to the other rider.
TEST_F(RiderSocialServiceTest, ADeleteThatChangedNoRowIsAFailureNotASuccess) {
  signIn();
  // Not following: the delete matches nothing.
  EXPECT_EQ(failureOf(service.unfollow(kRider)), errortext::generic());
  // The flag is released on the failing path too, otherwise the rider's buttons would stay locked
  // after one refused write.
  EXPECT_FALSE(service.isBusy(kRider));
  // Blocked by the other rider: the viewer's delete cannot lift their block.
  const QString me = SupabaseService::currentUserId().value();
  backend.setTable("rider_blocks", QJsonArray{QJsonObject{{"blocker_id", kRider}, {"blocked_id", me}}});
  // The blocker is the other rider here and the viewer further down, and isBlocked is true for
  // both directions.
  EXPECT_TRUE(load(kRider).isBlocked);
  EXPECT_EQ(failureOf(service.unblock(kRider)), errortext::generic());
  EXPECT_EQ(backend.table("rider_blocks").size(), 1);

  // The viewer's own block comes and goes.
  EXPECT_EQ(failureOf(service.block(kOther)), QString());
  EXPECT_TRUE(load(kOther).isBlocked);
  EXPECT_EQ(failureOf(service.unblock(kOther)), QString());
  EXPECT_FALSE(load(kOther).isBlocked);
}

// The signed-out case has to come first, because the loop signs in for the second case and does
// not sign out again. Looking at one's own sheet counts as having no viewer: the writes answer
// signedOut even though a user is signed in.
TEST_F(RiderSocialServiceTest, WithoutAViewerOnlyTheCountsAreReadAndNothingIsWritten) {
  struct Case {
    const char* name;
    bool signedIn;
    bool self;
  };
  for (const Case c : {Case{"signed out", false, false}, Case{"own rider", true, true}}) {
    SCOPED_TRACE(c.name);
    // Drops the requests of the case before, so the checks for empty lists speak of this case
    // alone.
    backend.clearRequests();
    const QString me = c.signedIn ? signIn() : QString();
    const QString rider = c.self ? me : kRider;
    backend.setTable("rider_follows", QJsonArray{QJsonObject{{"follower_id", kOther}, {"followed_id", rider}}});
    const RiderSocialFacts facts = load(rider);
    EXPECT_EQ(facts.followers, 1);
    EXPECT_EQ(facts.following, 0);
    EXPECT_TRUE(rpcRequests("fn_rider_is_following").isEmpty());
    EXPECT_TRUE(rpcRequests("fn_rider_is_blocked").isEmpty());
    EXPECT_EQ(await(service.follow(rider)), RiderSocialWrite::signedOut);
    EXPECT_EQ(await(service.block(rider)), RiderSocialWrite::signedOut);
    EXPECT_TRUE(tableRequests("rider_follows").isEmpty());
    EXPECT_TRUE(tableRequests("rider_blocks").isEmpty());
  }
}

TEST_F(RiderSocialServiceTest, CountsReadLenientlyAndAFailedReadFailsTheLoad) {
  signIn();
  struct Case {
    QJsonValue answer;
    qint64 count;
  };
  // Null and text count as 0, even the text "7". 12.9 is truncated to 12, -3 is raised to 0 and
  // 1e20 is capped at 1000000000000.
  for (const Case& c : {Case{QJsonValue::Null, 0}, Case{12.9, 12}, Case{-3, 0}, Case{1e20, 1000000000000},
                        Case{QStringLiteral("7"), 0}}) {
    backend.setRpcResult("fn_rider_follower_count", c.answer);
    EXPECT_EQ(load(kRider).followers, c.count) << QJsonDocument(QJsonArray{c.answer}).toJson().toStdString();
  }
  // An odd answer is read as a number, but a failed request is not turned into 0: the whole load
  // fails.
  backend.rpcError("fn_rider_following_count", 500, "XX000", "boom");
  EXPECT_TRUE(await(settle(service.load(kRider))).failure);
}

// Goes straight to the client, past the service, to show that the fake enforces row ownership
// itself; the tests above rely on that.
TEST_F(RiderSocialServiceTest, TheBackendRefusesRowsWrittenForSomeoneElse) {
  signIn();
  const Settled<backend::RestResult> follow = await(settle(
      SupabaseService::client().from("rider_follows").insert(QJsonObject{{"follower_id", kOther}, {"followed_id", kRider}}).execute()));
  EXPECT_TRUE(follow.failure);
  backend.setTable("rider_follows", QJsonArray{QJsonObject{{"follower_id", kOther}, {"followed_id", kRider}}});
  // No settle() here, unlike the insert: a delete of someone else's row raises no error, it just
  // finds nothing to remove.
  const auto removed = await(
      SupabaseService::client().from("rider_follows").remove().eq("follower_id", kOther).select("follower_id").execute());
  EXPECT_TRUE(removed.rows().isEmpty());
  EXPECT_EQ(backend.table("rider_follows").size(), 1);
}

TEST_F(RiderSocialServiceTest, SignOutForgetsTheBusyFlagsOfTheUserWhoLeft) {
  signIn();
  // Holds the reply back, so the follow is still under way when the reset comes.
  backend.stallReplies("/rest/v1/rider_follows");
  QCoro::Task<RiderSocialWrite> stale = service.follow(kRider);
  EXPECT_TRUE(service.isBusy(kRider));
  service.clear();  // the sign-out's per-user reset
  EXPECT_FALSE(service.isBusy(kRider));
  backend.clearFaults();
  backend.releaseStalled();
  // The late reply must run to its end before the last check, which shows that it does not bring
  // the flag back.
  await(settle(std::move(stale)));
  EXPECT_FALSE(service.isBusy(kRider));
}

}  // namespace
}  // namespace qor
