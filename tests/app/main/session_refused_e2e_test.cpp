// A local backend started anew (as every tools/run does) meets an app that
// comes back with the session the last one gave: the whole app (its router,
// redirect rule, shell, pages and moments) over its HTTP stack against the
// demo league. The refused token is refreshed once, the refused refresh ends
// the session and the sign-in page says why; no page on the way tells a
// story from the refused reads, and signing in again greets no new team.
#include "app/core/account/onboarding_status_service.h"
#include "app/core/economy/current_user_id.h"
#include "app/core/league/league_settings_service.h"
#include "app/core/league/season_progress_loader.h"
#include "app/core/moments/moment_ledger.h"
#include "app/core/moments/moment_trigger.h"
#include "app/core/widgets/qor_skeleton.h"
#include "app/core/widgets/step_row.h"
#include "app/main/qor_app.h"
#include "lib/base/unhandled.h"
#include "lib/net/curl_http_client.h"
#include "tests/app/features/module_app_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace qor::test {
namespace {

using namespace std::chrono_literals;

// What pages said when their reads were refused and taken for answers.
const QStringList kStories = {QStringLiteral("Free Agent"), QStringLiteral("Find a team"),
                              QStringLiteral("No season running"), QStringLiteral("Thank you for riding for")};

class SessionRefusedE2eTest : public ModuleAppTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    ModuleAppTest::SetUp();
    startApp();
  }

  // The app's window as a start builds it: its router with the real redirect rule.
  void startApp() {
    useAppRouter();
    run(testTrigger->start());
    openWindow({1400, 900});
    place(new QorApp);
    settle();
  }
  // The app quits: what it stored (the session in the credential store, the
  // preferences) stays on the device, what it held in memory goes.
  void quitApp() {
    closeApp();
    SupabaseService::resetForTesting();
    pumpEvents();
  }
  // The app starts again on this device, over what it stored.
  void restartApp() {
    TeamContextService::instance().clear();
    LeagueCache::instance().clear();
    CurrentUserId::instance().resetForTesting();
    OnboardingStatusService::instance().clear();
    seasonProgressNotifier().setValue(SeasonProgress::unknown());
    MomentTrigger::setInstanceForTesting(nullptr);
    MomentLedger::setInstanceForTesting(nullptr);
    testTrigger = std::make_unique<MomentTrigger>();
    testLedger = std::make_unique<MomentLedger>();
    MomentLedger::setInstanceForTesting(testLedger.get());
    MomentTrigger::setInstanceForTesting(testTrigger.get());
    LeagueSettingsService::instance().resetForTesting();
    SupabaseService::Options options;
    options.projectUrl = backend.url();
    options.publishableKey = QStringLiteral("sb_publishable_test");
    options.secrets = &secrets;
    run(SupabaseService::initializeWith(std::move(options)));
    // The start's own reads go out under the stored session, as the app's start sends them.
    startDetached(LeagueSettingsService::instance().load());
    startApp();
  }

  QString path() const { return appRouter().currentLocation().section(QLatin1Char('?'), 0, 0); }
  // Waits, noting every story a page shows on the way.
  bool waitNoting(const std::function<bool()>& done) {
    return waitFor([&] {
      for (const QString& story : storiesShown())
        if (!stories.contains(story)) stories << story;
      return done();
    });
  }
  // A step of the get-started list that is done ("Find a team", ticked) tells
  // what the account did, not a story; nor does a loading placeholder, whose
  // rows name the steps before the reads answer.
  static bool tellsNoStory(QWidget* w) {
    for (QWidget* p = w; p; p = p->parentWidget()) {
      if (qobject_cast<QorSkeleton*>(p)) return true;
      if (auto* step = qobject_cast<StepRow*>(p)) return step->isDone();
    }
    return false;
  }
  QStringList storiesShown() const {
    QStringList out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
      if (!w->isVisible() || tellsNoStory(w)) continue;
      QString text = textOfView(w);
      if (auto* button = qobject_cast<QAbstractButton*>(w)) text = button->text();
      for (const QString& story : kStories)
        if (text.contains(story, Qt::CaseInsensitive)) out << story + QStringLiteral(" (") + w->objectName() + u')';
    }
    return out;
  }

  // Signs in on the sign-in page as a user does; true once the team context knows the team.
  bool signInOnPage(const QString& email) {
    if (!waitNoting([&] { return shown<QLineEdit>(QStringLiteral("login-password-input")) != nullptr; })) return false;
    auto* address = shown<QLineEdit>(QStringLiteral("login-email-input"));
    address->setFocus();
    QTest::keyClicks(address, email);
    auto* password = shown<QLineEdit>(QStringLiteral("login-password-input"));
    password->setFocus();
    QTest::keyClicks(password, QStringLiteral("demo-league"));
    settle();
    QTest::keyClick(password, Qt::Key_Return);
    return waitNoting([&] {
      const auto& context = TeamContextService::instance().contextNotifier().value();
      return path() != u"/login" && context && context->capabilitiesLoaded && context->ownTeamId();
    });
  }
  // Lets the pages load and the moments of the sign-in come: half a second
  // of virtual time at a step, and after each step the app runs until no
  // read is on its way (what a step starts, it also finishes).
  void letPagesLoad() {
    for (int i = 0; i < 10; ++i) {
      clock.advance(500ms);
      pumpEvents();
      waitNoting([] { return net::transfersInProgress() == 0; });
    }
  }
  std::optional<QString> team() const {
    const auto& context = TeamContextService::instance().contextNotifier().value();
    return context ? context->ownTeamId() : std::nullopt;
  }
  // The big moments and digest lines that greet a new team.
  static QStringList newTeamMoments() {
    QStringList out;
    MomentLedger& ledger = MomentLedger::instance();
    if (ledger.current() && ledger.current()->title.startsWith(u"Welcome to")) out << ledger.current()->title;
    for (const QorBigMomentRequest& kept : ledger.kept())
      if (kept.title.startsWith(u"Welcome to")) out << kept.title;
    for (const AwayItem& line : ledger.away().value())
      if (line.label.startsWith(u"Welcome to")) out << line.label;
    return out;
  }
  QString loginError() const {
    auto* label = shown<QLabel>(QStringLiteral("login-error-text"));
    return label ? label->text() : QString();
  }
  int refreshes() const {
    int n = 0;
    for (const FakeRequest& r : backend.requestsTo(QStringLiteral("/auth/v1/token")))
      n += r.queryValue(u"grant_type") == u"refresh_token";
    return n;
  }

  QStringList stories;
};

TEST_P(SessionRefusedE2eTest, TheRefusedSessionEndsWithItsReasonAndNoStoryOrNewTeamMoment) {
  const QString email = QString::fromLatin1(GetParam());
  // The run before: the account signs in and the app learns its team.
  ASSERT_TRUE(signInOnPage(email));
  letPagesLoad();
  const std::optional<QString> before = team();
  ASSERT_TRUE(before);
  ASSERT_TRUE(newTeamMoments().isEmpty()) << "the app's first sight of the team is no change";
  ASSERT_TRUE(stories.isEmpty()) << stories.join(u", ").toStdString();

  // tools/run again: the app quits, a new local backend starts, and the app
  // comes back with the session the last one gave.
  quitApp();
  backend.restartAuth();
  backend.clearRequests();
  restartApp();
  ASSERT_TRUE(waitNoting([&] { return path() == u"/login" && !loginError().isEmpty(); })) << path().toStdString();
  EXPECT_EQ(loginError(), "Your session has expired. Sign in again, then try once more.");
  grabAsShown(QStringLiteral("session_expired_sign_in_") + email.section(u'@', 0, 0));
  EXPECT_EQ(refreshes(), 1) << "the refused token is refreshed once, for every refused read";
  EXPECT_FALSE(SupabaseService::isAuthenticated());
  EXPECT_FALSE(secrets.contents().contains(SupabaseService::client().config().sessionKey()))
      << "the refused session is not kept";
  letPagesLoad();
  EXPECT_EQ(path(), "/login");

  // Signed in again on the same team: nothing changed, nothing greets it.
  ASSERT_TRUE(signInOnPage(email));
  // The season's read and the team's go out together; either may come first.
  EXPECT_TRUE(waitNoting([] { return seasonProgressNotifier().value().isKnown; }))
      << "the pages read again for the new session";
  letPagesLoad();
  EXPECT_EQ(team(), before);
  EXPECT_EQ(newTeamMoments(), QStringList());
  EXPECT_EQ(stories, QStringList());
}

// The start's read of the league settings goes out under the stored session
// the new backend refuses: it fails, and the pages run on the defaults until
// the user signs in; then the settings are read again and the shell's season
// bar says the transfer window is open, as the league's row has it.
TEST_P(SessionRefusedE2eTest, TheLeagueSettingsRefusedWithTheOldSessionAreReadAgainOnceSignedIn) {
  const QString email = QString::fromLatin1(GetParam());
  ASSERT_TRUE(signInOnPage(email));
  letPagesLoad();
  ASSERT_TRUE(LeagueSettingsService::instance().settings().value().transferWindowOpen);

  // What the backend answered each read of the settings.
  QList<int> reads;
  backend.setAnswerObserver([&reads](const FakeRequest& request, const FakeReply& reply) {
    if (request.path == u"/rest/v1/league_settings") reads << reply.status;
  });
  struct ObserverBack {
    FakeBackend& backend;
    ~ObserverBack() { backend.setAnswerObserver({}); }
  } observerBack{backend};
  quitApp();
  backend.restartAuth();
  backend.clearRequests();
  restartApp();
  ASSERT_TRUE(waitNoting([&] { return path() == u"/login" && !loginError().isEmpty(); })) << path().toStdString();
  letPagesLoad();
  const auto settingsReads = [&reads] { return reads; };
  ASSERT_FALSE(settingsReads().isEmpty()) << "the start read the settings";
  EXPECT_GE(settingsReads().first(), 400) << "under the refused session";
  EXPECT_FALSE(LeagueSettingsService::instance().settings().value().loaded) << "the defaults stand meanwhile";

  ASSERT_TRUE(signInOnPage(email));
  EXPECT_TRUE(waitNoting([] { return LeagueSettingsService::instance().settings().value().loaded; }))
      << "the settings are read again for the new session";
  EXPECT_TRUE(LeagueSettingsService::instance().transferWindowOpen());
  letPagesLoad();
  // The season bar's transfer-window pill shows only over settings read from the backend.
  EXPECT_TRUE(waitNoting([this] { return shown(QStringLiteral("season-bar-transfer")) != nullptr; }));
}

INSTANTIATE_TEST_SUITE_P(DemoAccounts, SessionRefusedE2eTest,
                         ::testing::Values("manager@demo.qorvane.test", "rider@demo.qorvane.test"),
                         [](const auto& info) { return info.index == 0 ? "manager" : "rider"; });

}  // namespace
}  // namespace qor::test
