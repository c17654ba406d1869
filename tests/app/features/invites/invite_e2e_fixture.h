/*
 * Gives tests a running app window over a fake backend, with helpers to click, read labels and
 * count backend calls. A test usually signs in, adjusts the backend tables if it needs to, calls
 * openApp and then works with widgets by object name. Time comes from the fixture's clock, so
 * waiting means pumping events or advancing that clock. The registry, router, ledger and
 * announcement recorder are shared by the whole program; SetUp and openApp put test versions in
 * place, and TearDown takes them out again.
 */
#pragma once

#include "app/core/account/account_install.h"
#include "app/core/backend/supabase_service.h"
#include "app/core/feature/feature_registry.h"
#include "app/core/invites/pending_invite_store.h"
#include "app/core/moments/moment_ledger.h"
#include "app/core/routing/app_router.h"
#include "app/core/theme/qor_palette_scope.h"
#include "app/core/theme/qor_theme_mode.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/zwift/zwift_id_api.h"
#include "app/core/zwift/zwift_install.h"
#include "app/features/peloton/v2/rider_contact_actions.h"
#include "lib/base/prefs.h"
#include "lib/routing/router.h"
#include "lib/routing/router_view.h"
#include "lib/ui/a11y/live_region.h"
#include "tests/app/core/backend/fake_backend_service_fixture.h"
#include "tests/app/core/routing/app_routing_test_support.h"
#include "tests/app/features/view_window_fixture.h"
#include "tests/support/fake_backend/fake_procedures.h"
#include "tests/support/fake_backend/fake_seed.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace qor {
void installInvitesFeature(FeatureRegistry& registry);
void installJoiningFeature(FeatureRegistry& registry);
}  // namespace qor

namespace qor::test {

// These ids have to match rows of the demo league that SetUp loads.
inline const QString kNewcomer = QStringLiteral("60000000-0000-4000-8000-000000000003");
inline const QString kTuesdayClub = QStringLiteral("30000000-0000-4000-8000-000000000009");
inline const QString kCopperValley = QStringLiteral("30000000-0000-4000-8000-000000000005");
inline const QString kCoastlineVelo = QStringLiteral("30000000-0000-4000-8000-000000000003");

// The invite side end to end: the demo league on the fake backend behind the
// app's HTTP stack, the app's router and redirect rule over the real
// session, the features' own registrations, in an offscreen window.
class InviteE2eTest : public FakeBackendServiceTest {
 protected:
  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    // The registry outlives a single test, so it is emptied before the features are installed;
    // otherwise they would add to what an earlier test left.
    FeatureRegistry::instance().clear();
    installAccount(FeatureRegistry::instance());
    installZwift(FeatureRegistry::instance());
    installJoiningFeature(FeatureRegistry::instance());
    installInvitesFeature(FeatureRegistry::instance());
    MomentLedger::setInstanceForTesting(&ledger);
    // The recorder holds this fixture by pointer, so TearDown must replace it before the fixture
    // goes away.
    setAnnouncementRecorderForTesting([this](const QString& text, AnnouncePoliteness) { announced << text; });
    backend.useStandaloneDefaults();
    const FakeSeedResult seeded = loadFakeDemoLeague(backend);
    // A failed assertion here skips the test body, but TearDown still runs, which is why
    // closeDialogs accepts a missing window.
    ASSERT_TRUE(seeded.ok) << seeded.error.toStdString();
  }
  void TearDown() override {
    // Dialogs are closed while their window exists, and the window goes before the router its view
    // was built on.
    closeDialogs();
    window.reset();
    setAppRouterForTesting(nullptr);
    setAnnouncementRecorderForTesting({});
    MomentLedger::setInstanceForTesting(nullptr);
    ZwiftIdApi::instance().resetForTesting();
    // The invites area's install puts its action on the rider sheet for the whole program.
    setRiderSignOnBuilder({});
    FeatureRegistry::instance().clear();
    FakeBackendServiceTest::TearDown();
  }

  void signInNewcomer() {
    run(SupabaseService::client().auth().signInWithPassword(QStringLiteral("newcomer@demo.qorvane.test"),
                                                            QStringLiteral("demo-league")));
  }
  // The newcomer's pending application, which a League team's invite refuses.
  void withdrawNewcomersApplication() {
    // setTable replaces the whole table, so the other riders' applications are collected first and
    // written back.
    QJsonArray kept;
    for (const QJsonValue& v : backend.table(QStringLiteral("team_applications")))
      if (v.toObject().value("rider_id").toString() != kNewcomer) kept.append(v);
    backend.setTable(QStringLiteral("team_applications"), kept);
  }

  // The app's router at `location`, its redirect rule over the session as it is.
  void openApp(const QString& location, QSize size = QSize(1024, 760)) {
    AppRouterOptions options;
    options.noTransition = true;
    options.initialLocation = location;
    // The session is asked whenever the rule runs, so signing in or out later counts as well.
    // Onboarding is reported as done and not loading, which leaves the session as the one input
    // that varies.
    options.inputs.signedIn = [] { return SupabaseService::isAuthenticated(); };
    options.inputs.status = [] { return OnboardingStatus::done; };
    options.inputs.loading = [] { return false; };
    // The router is installed first, because the window is given just a size and has to find the
    // router through the app.
    setAppRouterForTesting(makeAppRouter(std::move(options)));
    window = showAppRouterWindow(size);
    settle();
  }

  bool waitFor(const std::function<bool()>& done) {
    detail::pumpUntil(done, &clock, 5000);
    // Asked once more after pumping, so running into the limit gives false and not a failure; the
    // caller has to assert it.
    return done();
  }
  void settle() {
    // Handling one event can queue another, hence several rounds. The number is fixed, so use
    // waitFor for work that may take longer.
    for (int i = 0; i < 5; ++i) pumpEvents();
  }
  template <class W = QWidget>
  W* shown(const QString& name) const {
    return findShown<W>(window.get(), name);
  }
  void click(const QString& name) {
    // The assertions leave just this helper, and the test body goes on after a failed click.
    auto* button = shown<QPushButton>(name);
    ASSERT_NE(button, nullptr) << name.toStdString();
    ASSERT_TRUE(button->isEnabled()) << name.toStdString();
    button->click();
  }
  QString labelText(const QString& name) const {
    auto* label = shown<QLabel>(name);
    // An empty string stands for both a missing label and one without text.
    return label ? label->text() : QString();
  }
  QString snackText() const {
    // The snack bar may be a label itself or a widget with the text in a child label, so both
    // shapes are tried.
    if (auto* plain = shown<QLabel>(QStringLiteral("snack-bar"))) return plain->text();
    if (auto* bar = shown<QWidget>(QStringLiteral("snack-bar")))
      if (auto* label = bar->findChild<QLabel*>(QStringLiteral("snack-bar-text"))) return label->text();
    return {};
  }
  QString location() const { return appRouter().currentLocation(); }
  std::optional<QString> pendingCode() const { return qor::prefs().getString(SharedPrefsPendingInviteStore::prefsKey()); }
  int calls(const QString& procedure) { return int(rpcRequests(procedure).size()); }
  void closeDialogs() {
    if (!window) return;
    // Closes at most one modal per round, the topmost, so up to three stacked ones are handled.
    // The clock moves a second to let closing work that waits on it finish before the next look.
    for (int round = 0; round < 3; ++round) {
      if (QorModal* top = QorModal::topmost(window.get())) top->close();
      clock.advance(std::chrono::seconds(1));
      settle();
    }
  }
  // Renders what is shown at 600, 900 and 1400 px in both palettes.
  void renderEach(const QString& name) {
    for (const QorThemeMode mode : {QorThemeMode::dark, QorThemeMode::light}) {
      setThemeMode(mode);
      // Built anew after the mode is set and kept alive through the three widths. Six pictures
      // result, with names such as name_600_dark and name_1400_light.
      QorPaletteScope scope;
      for (const int width : {600, 900, 1400}) {
        window->resize(width, 760);
        settle();
        grabAsShownToPng(window.get(),
                         QStringLiteral("%1_%2_%3").arg(name).arg(width).arg(mode == QorThemeMode::dark ? "dark" : "light"),
                         [this] { settle(); });
      }
    }
    // Puts back the system mode and the default size of openApp, so a test that opened at another
    // size continues at 1024 by 760.
    setThemeMode(QorThemeMode::system);
    window->resize(1024, 760);
    settle();
  }

  // The program-wide ledger pointer refers to this member, so it has to be reset in TearDown
  // before the member is destroyed.
  MomentLedger ledger;
  std::unique_ptr<QWidget> window;
  QStringList announced;
};

}  // namespace qor::test
