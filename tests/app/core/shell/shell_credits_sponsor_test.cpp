// The shell's club balance and sponsor badge: newest read only, nothing of
// one user's balance for the next, the viewed team's sponsor, and logos from
// this backend's public storage over https only.
#include "app/core/economy/current_user_id.h"
#include "app/core/league/league_cache.h"
#include "app/core/shell/league_credits_balance.h"
#include "app/core/shell/team_sponsor_badge.h"
#include "app/core/team/team_context_service.h"
#include "app/core/utils/formatters.h"
#include "lib/base/async.h"
#include "lib/base/error.h"
#include "tests/app/core/backend/fake_backend_service_fixture.h"

#include <QJsonArray>
#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace qor::test {
namespace {

// Reads that wait until the test answers them.
struct HeldReads {
  QList<Completer<std::optional<qint64>>> pending;
  LeagueCreditsBalance::Read read() {
    return [this]() -> QCoro::Task<std::optional<qint64>> {
      Completer<std::optional<qint64>> answer;
      pending.append(answer);
      return answer.future();
    };
  }
};

class ShellCreditsSponsorTest : public FakeBackendServiceTest {
 protected:
  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    CurrentUserId::instance().resetForTesting();
    window = std::make_unique<QWidget>();
    new QVBoxLayout(window.get());
    window->resize(280, 200);
    window->show();
  }
  void TearDown() override {
    for (auto& c : reads.pending) c.complete(std::nullopt);
    for (auto& c : sponsors) c.complete(std::nullopt);
    pumpEvents();
    window.reset();
    LeagueCreditsBalance::setReadForTesting({});
    TeamSponsorBadge::setFetchForTesting({});
    TeamContextService::instance().contextNotifier().setValue(std::nullopt);
    CurrentUserId::instance().resetForTesting();
    FakeBackendServiceTest::TearDown();
  }
  LeagueCreditsBalance* balance() {
    LeagueCreditsBalance::setReadForTesting(reads.read());
    auto* b = new LeagueCreditsBalance;
    window->layout()->addWidget(b);
    pumpEvents();
    return b;
  }
  QString amount(LeagueCreditsBalance* b) const {
    auto* label = b->findChild<QLabel*>(QStringLiteral("league-credits-amount"));
    return label && b->isVisible() ? label->text() : QString();
  }
  void signInAs(const char* email) {
    backend.addUser(QString::fromLatin1(email), QStringLiteral("secret-pw"));
    run(SupabaseService::client().auth().signInWithPassword(QString::fromLatin1(email), QStringLiteral("secret-pw")));
    CurrentUserId::instance().value();
    pumpEvents();
  }
  TeamSponsorBadge* badge() {
    TeamSponsorBadge::setFetchForTesting([this](QString team) -> QCoro::Task<std::optional<TeamSponsorBadge::Sponsor>> {
      asked << team;
      Completer<std::optional<TeamSponsorBadge::Sponsor>> answer;
      sponsors.append(answer);
      return answer.future();
    });
    auto* b = new TeamSponsorBadge(16);
    window->layout()->addWidget(b);
    pumpEvents();
    return b;
  }
  static TeamContext contextOf(const char* team, const char* viewAs = nullptr) {
    TeamContext c;
    c.riderId = QStringLiteral("u1");
    c.teamId = QString::fromLatin1(viewAs ? viewAs : team);
    if (viewAs) {
      c.keptOwnTeamId = QString::fromLatin1(team);
      c.viewAsTeamId = QString::fromLatin1(viewAs);
      c.isLeagueAdmin = true;
    }
    return c;
  }

  std::unique_ptr<QWidget> window;
  HeldReads reads;
  QList<Completer<std::optional<TeamSponsorBadge::Sponsor>>> sponsors;
  QStringList asked;
};

TEST_F(ShellCreditsSponsorTest, TheBalanceShowsTheTreasuryOrNothing) {
  struct Case {
    std::optional<qint64> treasury;
    const char* shown;
  };
  for (const Case& c : {Case{0, "0 LC"}, Case{-1500, "-1,500 LC"}, Case{1234567, "1,234,567 LC"}, Case{std::nullopt, ""}}) {
    auto* b = balance();
    reads.pending.last().complete(c.treasury);
    pumpEvents();
    EXPECT_EQ(amount(b), QString::fromUtf8(c.shown)) << c.shown;
    EXPECT_EQ(b->isVisible(), c.treasury.has_value()) << "no club, no block";
    EXPECT_EQ(formatCredits(-1500), QStringLiteral("-1,500 LC"));
    delete b;
  }
}

// Only the newest read lands; one that leaves the balance as it was builds nothing.
TEST_F(ShellCreditsSponsorTest, TheNewestReadWinsAndAnUnchangedOneRebuildsNothing) {
  auto* b = balance();
  LeagueCache::instance().changes().notify();
  ASSERT_EQ(reads.pending.size(), 2);
  reads.pending[1].complete(100);
  reads.pending[0].complete(999);
  pumpEvents();
  EXPECT_EQ(b->balance(), 100);
  const int rebuilds = b->rebuilds();
  LeagueCache::instance().changes().notify();
  reads.pending.last().complete(100);
  pumpEvents();
  EXPECT_EQ(b->rebuilds(), rebuilds);
}

// Before a first good read a failure shows nothing; after one it keeps the
// last balance; a new user starts from nothing, and a read that began for
// the last user never lands.
TEST_F(ShellCreditsSponsorTest, FailuresAndUserChangesNeverShowAnotherUsersBalance) {
  signInAs("ana@example.com");
  auto* b = balance();
  reads.pending.last().fail(std::make_exception_ptr(Error(QStringLiteral("Net"), QStringLiteral("down"))));
  pumpEvents();
  EXPECT_FALSE(b->balance());
  LeagueCache::instance().changes().notify();
  reads.pending.last().complete(5000);
  pumpEvents();
  EXPECT_EQ(amount(b), formatCredits(5000));
  LeagueCache::instance().changes().notify();
  reads.pending.last().fail(std::make_exception_ptr(Error(QStringLiteral("Net"), QStringLiteral("down"))));
  pumpEvents();
  EXPECT_EQ(b->balance(), 5000) << "a failure keeps what was read";

  LeagueCache::instance().changes().notify();
  Completer<std::optional<qint64>> anasLate = reads.pending.last();
  signInAs("ben@example.com");
  EXPECT_FALSE(b->balance()) << "cleared with the user";
  EXPECT_FALSE(b->isVisible());
  anasLate.complete(5000);
  pumpEvents();
  EXPECT_FALSE(b->balance()) << "Ana's read does not land for Ben";
  reads.pending.last().fail(std::make_exception_ptr(Error(QStringLiteral("Net"), QStringLiteral("down"))));
  pumpEvents();
  EXPECT_FALSE(b->balance());
  LeagueCache::instance().changes().notify();
  reads.pending.last().complete(70);
  pumpEvents();
  EXPECT_EQ(amount(b), formatCredits(70));
}

TEST_F(ShellCreditsSponsorTest, TheBadgeFollowsTheViewedTeamAndDropsStaleAnswers) {
  TeamContextService::instance().contextNotifier().setValue(contextOf("own"));
  auto* b = badge();
  ASSERT_EQ(asked, QStringList{QStringLiteral("own")});
  // An admin starts viewing another team before the own team's answer came.
  TeamContextService::instance().contextNotifier().setValue(contextOf("own", "viewed"));
  pumpEvents();
  ASSERT_EQ(asked, (QStringList{"own", "viewed"}));
  sponsors[0].complete(TeamSponsorBadge::Sponsor{QStringLiteral("Own Co"), QString()});
  pumpEvents();
  EXPECT_FALSE(b->sponsor()) << "the own team's answer is stale";
  sponsors[1].complete(TeamSponsorBadge::Sponsor{QString(), QString()});
  pumpEvents();
  ASSERT_TRUE(b->sponsor());
  EXPECT_TRUE(b->isVisible()) << "a sponsor without a name still shows its icon";
  EXPECT_NE(b->findChild<QWidget*>(QStringLiteral("team-sponsor-icon")), nullptr);

  TeamContextService::instance().contextNotifier().setValue(contextOf("own"));
  pumpEvents();
  EXPECT_EQ(asked.last(), QStringLiteral("own")) << "back to the own team, read again";
  sponsors.last().fail(std::make_exception_ptr(Error(QStringLiteral("Net"), QStringLiteral("down"))));
  pumpEvents();
  EXPECT_TRUE(b->isLoaded());
  EXPECT_FALSE(b->isVisible()) << "a failed read shows nothing";

  TeamContextService::instance().contextNotifier().setValue(std::nullopt);
  pumpEvents();
  EXPECT_FALSE(b->isVisible()) << "signed out: no team, no badge";
}

// The backend's read: active sponsors only, the highest display order first.
TEST_F(ShellCreditsSponsorTest, TheBadgeReadsTheHighestActiveSponsor) {
  backend.setTable(QStringLiteral("team_sponsors"),
                   QJsonArray{QJsonObject{{"team_id", "t1"}, {"name", "Low"}, {"display_order", 1}, {"status", "active"}, {"logo_url", ""}, {"link_url", ""}},
                              QJsonObject{{"team_id", "t1"}, {"name", "High"}, {"display_order", 3}, {"status", "active"}, {"logo_url", QJsonValue::Null}, {"link_url", ""}},
                              QJsonObject{{"team_id", "t1"}, {"name", "Gone"}, {"display_order", 9}, {"status", "departed"}, {"logo_url", ""}, {"link_url", ""}},
                              QJsonObject{{"team_id", "t2"}, {"name", "Other"}, {"display_order", 5}, {"status", "active"}, {"logo_url", ""}, {"link_url", ""}}});
  TeamContextService::instance().contextNotifier().setValue(contextOf("t1"));
  TeamSponsorBadge::setFetchForTesting({});
  auto* b = new TeamSponsorBadge(16);
  window->layout()->addWidget(b);
  detail::pumpUntil([b] { return b->isLoaded(); }, &clock, 5000);
  ASSERT_TRUE(b->sponsor());
  EXPECT_EQ(b->sponsor()->name, QStringLiteral("High"));
}

TEST_F(ShellCreditsSponsorTest, LogosLoadOnlyFromThisBackendsPublicStorage) {
  const QString backendUrl = QStringLiteral("https://league.example.co");
  struct Case {
    const char* url;
    bool loads;
  };
  for (const Case& c : {
           Case{"https://league.example.co/storage/v1/object/public/team-assets/t1/logo.png", true},
           Case{"http://league.example.co/storage/v1/object/public/team-assets/t1/logo.png", false},
           Case{"https://evil.example/storage/v1/object/public/team-assets/t1/logo.png", false},
           Case{"https://league.example.co:8443/storage/v1/object/public/x.png", false},
           Case{"https://league.example.co/storage/v1/object/authenticated/x.png", false},
           Case{"https://league.example.co/storage/v1/object/public/../authenticated/x.png", false},
           Case{"https://league.example.co/storage/v1/object/public/%2e%2e/sign/x.png", false},
           Case{"https://user@league.example.co/storage/v1/object/public/x.png", false},
           Case{"https://league.example.co/storage/v1/object/public/", false},
           Case{"javascript:alert(1)", false},
           Case{"", false},
       }) {
    EXPECT_EQ(TeamSponsorBadge::isLoadableLogo(QString::fromLatin1(c.url), backendUrl), c.loads) << c.url;
  }
  // The local backend speaks plain http on loopback: its own storage loads, nobody else's plain http.
  EXPECT_TRUE(TeamSponsorBadge::isLoadableLogo(QStringLiteral("http://127.0.0.1:5400/storage/v1/object/public/a.png"),
                                               QStringLiteral("http://127.0.0.1:5400")));
  EXPECT_FALSE(TeamSponsorBadge::isLoadableLogo(QStringLiteral("http://127.0.0.1:5401/storage/v1/object/public/a.png"),
                                                QStringLiteral("http://127.0.0.1:5400")));
}

}  // namespace
}  // namespace qor::test
