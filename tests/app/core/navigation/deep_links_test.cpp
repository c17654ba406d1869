/*
 * Follows a deep link from its raw text to the route the app visits. deepLinkTarget and
 * normalizeInviteCode are checked as plain functions with tables of input and result. The service
 * tests then feed links from a fake source through the one DeepLinkService instance, which hands
 * routes to the navigator once that is set and puts invite codes in the prefs. Time is virtual
 * there, because whether a repeated link is dropped depends on how much of it has passed.
 */
#include "app/core/navigation/deep_links.h"

#include "app/core/invites/pending_invite_store.h"
#include "lib/base/log.h"
#include "lib/base/prefs.h"
#include "tests/support/harness/test_helpers.h"

using namespace std::chrono_literals;

namespace qor {
namespace {

QString openLink(const QString& route) {
  return QStringLiteral("qor://open?route=") + QString::fromLatin1(QUrl::toPercentEncoding(route));
}

TEST(DeepLinkTargetTest, Table) {
  // Three outcomes are told apart. A known path with a query that is not accepted keeps the path
  // and loses the query, as with "/mail?case=Bad:1". An open link whose route is missing or
  // refused goes to "/". A link of another form, such as the invite host or an https link, gives
  // nullopt. The "%2E%2E" row is encoded a second time by openLink, so the route still reads
  // "%2E%2E" after one decoding and must be refused just like "..".
  const std::pair<QString, std::optional<QString>> cases[] = {
      {openLink("/mail?thread=abc"), QStringLiteral("/mail?thread=abc")},
      {openLink("/mail?thread=a b&x=1"), QStringLiteral("/mail")},
      {openLink("/mail?folder=inbox&case=ticket_x:ab-12"), QStringLiteral("/mail?folder=inbox&case=ticket_x:ab-12")},
      {openLink("/mail?case=Bad:1"), QStringLiteral("/mail")},
      {openLink("/invite/ABCD2345"), QStringLiteral("/invite/ABCD2345")},
      {openLink("/stage/../admin"), QStringLiteral("/")},
      {openLink("/stage/%2E%2E"), QStringLiteral("/")},
      {openLink("//evil.example/mail"), QStringLiteral("/")},
      {openLink("/mail#x"), QStringLiteral("/")},
      {openLink("/mail\\x"), QStringLiteral("/")},
      {openLink("/" + QString(512, 'a')), QStringLiteral("/")},
      {openLink("/rider-cv/abc-123"), QStringLiteral("/rider-cv/abc-123")},
      {openLink("/rider-cv/" + QString(65, 'a')), QStringLiteral("/")},
      {openLink("/race-day/zrl/r1"), QStringLiteral("/race-day/zrl/r1")},
      {openLink("/race-day/zrl/r1?tab=x"), QStringLiteral("/race-day/zrl/r1")},
      // Three segments only for the race-day and briefing forms.
      {openLink("/briefing/stage/s-9"), QStringLiteral("/briefing/stage/s-9")},
      {openLink("/settings/race-radio/pair-deck"), QStringLiteral("/")},
      {openLink("/race-day/team/r1"), QStringLiteral("/")},
      {openLink("/settings/privacy?tab=x"), QStringLiteral("/settings/privacy")},
      {openLink("/?tab=news"), QStringLiteral("/?tab=news")},
      {openLink("/unknown"), QStringLiteral("/")},
      {openLink("https://evil.example/"), QStringLiteral("/")},
      {QStringLiteral("qor://open"), QStringLiteral("/")},
      {QStringLiteral("qor://open/?route=%2Fcalendar%3Fdate%3D2026-05-01"),
       QStringLiteral("/calendar?date=2026-05-01")},
      {QStringLiteral("QOR://OPEN?route=%2Fstandings"), QStringLiteral("/standings")},
      {QStringLiteral("qor://auth/callback?code=xyz&type=signup"),
       QStringLiteral("/auth/callback?code=xyz&type=signup")},
      {QStringLiteral("qor:/auth/reset-password"), QStringLiteral("/auth/reset-password")},
      {QStringLiteral("qor://invite/ABCD2345"), std::nullopt},
      {QStringLiteral("https://open?route=%2Fmail"), std::nullopt},
  };
  for (const auto& [link, expected] : cases) EXPECT_EQ(deepLinkTarget(QUrl(link)), expected) << link.toStdString();
}

TEST(InviteCodeTest, Normalising) {
  EXPECT_EQ(normalizeInviteCode(QStringLiteral(" abcd-efgh ")), QStringLiteral("ABCDEFGH"));
  EXPECT_EQ(normalizeInviteCode(QStringLiteral("lobo-crib")), QStringLiteral("10B0CR1B"));
  // Eight characters long like the accepted codes, and refused for its U.
  EXPECT_EQ(normalizeInviteCode(QStringLiteral("ABCDEFGU")), std::nullopt);
  EXPECT_EQ(normalizeInviteCode(QStringLiteral("ABC")), std::nullopt);
}

// Answers both questions with the same link, which makes the latest link a repeat of the start-up
// link.
class FakeSource : public DeepLinkSource {
 public:
  QCoro::Task<std::optional<QString>> initialLink() override { co_return std::optional<QString>(initial); }
  QCoro::Task<std::optional<QString>> latestLink() override { co_return std::optional<QString>(initial); }
  std::optional<QString> initial;
};

class DeepLinkServiceTest : public test::VirtualTimeTest {
 protected:
  void SetUp() override {
    VirtualTimeTest::SetUp();
    setPrefsForTesting(&prefs);
    service().resetForTesting();
    service().setSource(&source);
  }
  void TearDown() override {
    // The service outlives the fixture and was given the address of source, so it is reset while
    // source still exists.
    service().resetForTesting();
    setPrefsForTesting(nullptr);
  }
  static DeepLinkService& service() { return DeepLinkService::instance(); }
  MemoryPrefs prefs;
  FakeSource source;
  QStringList visited;
};

TEST_F(DeepLinkServiceTest, TheStartupLinkWaitsForTheRouterAndItsRepeatIsDropped) {
  source.initial = openLink("/mail?thread=abc");
  // No navigator is set yet, so the start-up link has to be held; setNavigator then delivers it
  // during the call.
  test::run(service().init());
  EXPECT_TRUE(visited.isEmpty());
  service().setNavigator([this](const QString& l) { visited << l; });
  EXPECT_EQ(visited, QStringList{"/mail?thread=abc"}) << "the latest link repeated the start-up link";
  // No virtual time has passed since the first delivery, so the same link counts as a repeat. Two
  // seconds later it is a new request and is visited again.
  Q_EMIT source.linkReceived(openLink("/mail?thread=abc"));
  EXPECT_EQ(visited.size(), 1);
  clock.advance(2s);
  Q_EMIT source.linkReceived(openLink("/mail?thread=abc"));
  EXPECT_EQ(visited.size(), 2);
}

TEST_F(DeepLinkServiceTest, RefusedLinksLogAndInviteCodesAreKept) {
  service().setNavigator([this](const QString& l) { visited << l; });
  test::run(service().init());
  LogCapture logs;
  Q_EMIT source.linkReceived(QStringLiteral("qor://invite/ABCD2345?secret=1"));
  EXPECT_TRUE(logs.contains(u"[DeepLink] received: qor://invite/ABCD2345"));
  EXPECT_TRUE(logs.contains(u"[DeepLink] no route handler for qor://invite/ABCD2345"));
  // The log lines stop before the query, so its values stay out of the log.
  EXPECT_FALSE(logs.contains(u"secret"));
  // The navigator receives the code as it was written, while the store receives the normalised
  // form.
  Q_EMIT source.linkReceived(openLink("/invite/abcd-2345"));
  EXPECT_EQ(visited, QStringList{"/invite/abcd-2345"});
  EXPECT_EQ(prefs.getString(SharedPrefsPendingInviteStore::prefsKey()), QStringLiteral("ABCD2345"));
  Q_EMIT source.linkReceived(openLink("/invite/bad"));
  EXPECT_EQ(prefs.getString(SharedPrefsPendingInviteStore::prefsKey()), QStringLiteral("ABCD2345"))
      << "an invalid code keeps the stored one";
}

TEST(ProcessDeepLinkSourceTest, ALinkCanBeReadMoreThanOnce) {
  ProcessDeepLinkSource& source = ProcessDeepLinkSource::instance();
  source.setStartupLink(QStringLiteral("qor://open?route=%2Fmail"));
  source.deliver(QStringLiteral("qor://open?route=%2Fstandings"));
  // The second round shows that reading a link does not use it up, and that deliver leaves the
  // start-up link as it was.
  for (int read = 0; read < 2; ++read) {
    EXPECT_EQ(test::run(source.initialLink()), QStringLiteral("qor://open?route=%2Fmail")) << read;
    EXPECT_EQ(test::run(source.latestLink()), QStringLiteral("qor://open?route=%2Fstandings")) << read;
  }
  // The source is a process-wide instance, so the start-up link is taken back for the tests that
  // follow.
  source.setStartupLink(std::nullopt);
}

}  // namespace
}  // namespace qor
