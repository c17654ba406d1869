/*
 * Drives the update check from decision to screen on a virtual clock, with scripted manifests in
 * place of a server. A table test pins how a manifest becomes no action, a sheet or a gate; the
 * fixture tests then start runs, press the buttons and look at the window, the stored snooze and
 * the counts of fetches and applies. A run is a coroutine that can stay suspended on a sheet or
 * gate, so its done flag is part of what is checked. UpdateSession holds state for the whole
 * process, and a test resets it where it needs a new process.
 */
#include "app/core/update/update_service.h"
#include "app/core/update/update_snooze.h"
#include "app/core/update/views/update_gates.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_sheet.h"
#include "lib/base/async.h"
#include "lib/ui/url_launcher.h"
#include "lib/routing/router.h"
#include "lib/routing/router_config.h"
#include "lib/routing/router_view.h"
#include "tests/app/core/update/update_fixture.h"

#include <QLabel>
#include <QPushButton>

namespace qor {
namespace {

using namespace std::chrono_literals;

TEST(UpdateService, DecidesBlockedBehindOrCurrent) {
  // The platform entry is inserted even without an installer, so that case differs only in its
  // missing bundle address.
  auto manifest = [](QString version, std::optional<QString> minimum, bool installer) {
    UpdateManifest m;
    m.version = version;
    m.minSupportedVersion = minimum;
    PlatformEntry e;
    if (installer) {
      e.bundleUrl = QUrl("https://u.example/setup");
    }
    m.platforms.insert(platformName(), e);
    return m;
  };
  // The running release is 0.6.1. A minimum of 0.7.0 is above it and the offered 0.7.0 meets it,
  // so the gate shows. A minimum of 0.8.0 would still not be met after installing 0.7.0, so that
  // case gets the sheet the user can put off. Build numbers do not count: 0.6.1+20 is the same
  // release as 0.6.1.
  const struct {
    const char* name;
    std::optional<UpdateManifest> manifest;
    UpdateAction action;
  } cases[] = {
      {"no manifest", std::nullopt, UpdateAction::none},
      {"newer", manifest("0.7.0", QString("0.6.1"), true), UpdateAction::sheet},
      {"below the minimum", manifest("0.7.0", QString("0.7.0"), true), UpdateAction::gate},
      {"minimum above the newest", manifest("0.7.0", QString("0.8.0"), true), UpdateAction::sheet},
      {"no minimum named", manifest("0.7.0", std::nullopt, true), UpdateAction::sheet},
      {"no installer", manifest("0.7.0", QString("0.7.0"), false), UpdateAction::none},
      {"same release", manifest("0.6.1+20", QString("0.6.1"), true), UpdateAction::none},
      {"unreadable newest", manifest("dev", std::nullopt, true), UpdateAction::none},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UpdateService service({}, runningRelease(), platformName());
    EXPECT_EQ(actionFor(service.decide(c.manifest)), c.action);
  }
}

class UpdateCheckTest : public test::UpdateTest {
 protected:
  // Null when no modal is open, which the tests use to check that nothing was offered.
  QorModal* sheet() const { return QorModal::topmost(&window); }
  // The first settle lets the click's handlers run, the second of virtual time lets the closing
  // sheet finish, and the last settle lets the waiting run resume. The ASSERT leaves only this
  // helper, so a missing button does not end the calling test.
  void press(const QString& key) {
    auto* button = test::findShown<QPushButton>(&window, key);
    ASSERT_TRUE(button) << key.toStdString();
    button->click();
    settle();
    clock.advance(1s);
    settle();
  }
};

TEST_F(UpdateCheckTest, OffersANewerReleaseOnceAndLaterPutsItOffForThreeDays) {
  manifest = release("0.7.0", QString("0.6.1"));
  auto first = start();
  ASSERT_TRUE(sheet());
  EXPECT_EQ(test::findShown<QLabel>(&window, "update-sheet-title")->text(), QStringLiteral("Update available \u2014 v0.7.0"));
  EXPECT_EQ(test::findShown<QLabel>(&window, "update-sheet-notes")->text(), QStringLiteral("Faster standings."));
  EXPECT_FALSE(*first) << "the run waits for the sheet";
  press("update-sheet-later");
  EXPECT_TRUE(*first);
  EXPECT_FALSE(sheet());
  EXPECT_TRUE(UpdateSnoozeStore().isSnoozed("0.7.0"));

  // A new process: the snooze holds for three days, not a millisecond longer.
  const qint64 recorded = store.getInt("update_snooze_at_ms").value();
  // Times count from the stored stamp and not from the clock, because press moved the clock on a
  // second after the click. The snooze still holds at 72 h less 1 ms and is over at exactly 72 h.
  const auto at = [&](Millis after) { clock.setNow(UtcTime(Millis(recorded) + after)); };
  at(std::chrono::hours(72) - 1ms);
  // Forgets that this process already offered the release, while the store keeps the snooze.
  // Without the reset a quiet run would prove nothing about the snooze.
  UpdateSession::resetForTesting();
  start();
  EXPECT_FALSE(sheet());
  at(std::chrono::hours(72));
  UpdateSession::resetForTesting();
  start();
  EXPECT_TRUE(sheet());
  press("update-sheet-update");
  EXPECT_EQ(applied, QStringList{"0.7.0"});
  // Offered once per process: the next automatic run stays quiet.
  start();
  EXPECT_FALSE(sheet());
}

TEST_F(UpdateCheckTest, AHandCheckOffersEvenASnoozedRelease) {
  manifest = release("0.7.0", QString("0.6.1"));
  // Puts the release under a snooze first, so the sheet below can show only because the check was
  // made by hand.
  UpdateSnoozeStore().recordDismissed("0.7.0");
  const auto before = store.getInt("update_snooze_at_ms");
  start(true);
  ASSERT_TRUE(sheet());
  sheet()->dismiss(QorModal::DismissBy::escape);
  settle();
  clock.advance(1s);
  settle();
  EXPECT_EQ(store.getInt("update_snooze_at_ms"), before) << "closing it another way records no snooze";
}

TEST_F(UpdateCheckTest, ASnoozeFromTheFutureIsNoSnooze) {
  UpdateSnoozeStore().recordDismissed("0.7.0");
  // Turning the clock back an hour leaves the stamp an hour ahead of now. If it were honoured, a
  // corrected clock could stretch the snooze past its three days.
  clock.setNow(clock.now() - std::chrono::hours(1));
  EXPECT_FALSE(UpdateSnoozeStore().isSnoozed("0.7.0"));
  EXPECT_FALSE(UpdateSnoozeStore().isSnoozed("0.7.1"));
}

// An apply that answers when the test says.
QCoro::Task<bool> stalledApply(Completer<bool> answer, int* applies) {
  // Counted before the wait, so the test sees applies that have begun and not only those that
  // ended.
  ++*applies;
  co_return co_await answer.future();
}

TEST_F(UpdateCheckTest, TheForcedGateCannotBeLeftAndUpdateNowKeepsIt) {
  // The minimum equals the newest release, so the running 0.6.1 is below it and the gate shows
  // instead of the sheet.
  manifest = release("0.7.0", QString("0.7.0"));
  auto done = start();
  auto* gate = test::findShown<ForcedUpdateGate>(&window, "update-required-gate");
  ASSERT_TRUE(gate);
  EXPECT_EQ(test::findShown<QLabel>(gate, "update-required-text")->text(),
            QStringLiteral("This version is no longer supported. Update to v0.7.0 to continue."));
  auto* icon = test::findShown<QorIconGlyph>(gate, "update-required-icon");
  ASSERT_TRUE(icon) << "the kit's system-update icon, not a character";
  EXPECT_EQ(icon->icon(), char16_t(0xe62a));
  // Escape goes to the widget with the focus, as a real key press would, and to the window when
  // nothing has it.
  QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window, Qt::Key_Escape);
  settle();
  EXPECT_TRUE(test::findShown<ForcedUpdateGate>(&window, "update-required-gate"));
  press("update-required-now");
  EXPECT_EQ(applied, QStringList{"0.7.0"});
  EXPECT_TRUE(test::findShown<ForcedUpdateGate>(&window, "update-required-gate")) << "the gate stays";
  EXPECT_FALSE(*done);
  EXPECT_TRUE(UpdateSession::instance().gateShown);
  // Every later run ends at once, hand checks too.
  const int asked = fetches;
  start(true);
  EXPECT_EQ(fetches, asked);
  // A second press while the first apply still runs applies again: the step holds nothing.
  Completer<bool> opening;
  int applies = 0;
  // Each press gets its own task, and all of them wait on the same answer, so the single complete
  // call below releases both.
  updateEnvironment().apply = [&applies, opening](QWidget*, UpdateManifest) { return stalledApply(opening, &applies); };
  press("update-required-now");
  press("update-required-now");
  EXPECT_EQ(applies, 2);
  opening.complete(true);
  settle();
  // With no browser to open the installer's address, the gate's own line gives it to copy.
  RecordingUrlLauncher noBrowser;
  // The launcher still records the address but reports failure, which leads to the message with
  // the address to copy.
  noBrowser.setResult(false);
  setUrlLauncherForTesting(&noBrowser);
  updateEnvironment().apply = &openInstallerAddress;
  press("update-required-now");
  // The launcher is a local, so the global pointer to it is cleared before an ASSERT can leave the
  // test.
  setUrlLauncherForTesting(nullptr);
  ASSERT_EQ(noBrowser.opened(), QList<QUrl>{QUrl(QStringLiteral("https://updates.example/qor-setup.exe"))});
  EXPECT_EQ(snack(), QStringLiteral("Could not open a browser. Copy the address of the installer: "
                                    "https://updates.example/qor-setup.exe"));
  // The message stands above the gate, or the user would never read it.
  QWidget* bar = nullptr;
  for (QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (child->objectName().startsWith("snack-bar")) bar = child;
  ASSERT_TRUE(bar);
  // Qt keeps sibling widgets in stacking order, so a higher index means drawn later and on top.
  const QObjectList order = window.children();
  EXPECT_GT(order.indexOf(bar), order.indexOf(window.findChild<BlockingPage*>()));
}

TEST_F(UpdateCheckTest, AHandCheckSaysWhatItFound) {
  // A newer release without an installer gets the same words as the current one, since there is
  // nothing the user could install.
  const struct {
    const char* name;
    std::optional<UpdateManifest> manifest;
    QString said;
  } cases[] = {
      {"unreadable", std::nullopt, "Could not check for updates. Try again later."},
      {"current", release("0.6.1", QString("0.6.1")), "You're on the latest version (0.6.1)."},
      {"nothing to install", release("0.7.0", QString("0.6.1"), false), "You're on the latest version (0.6.1)."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UpdateSession::resetForTesting();
    // The fixture's fetch reads this member when it is called, so it must be set before start.
    manifest = c.manifest;
    auto done = start(true);
    EXPECT_TRUE(*done);
    EXPECT_EQ(snack(), c.said);
    EXPECT_FALSE(UpdateSession::instance().checking);
  }
}

TEST_F(UpdateCheckTest, ACheckWhileOneRunsIsRefused) {
  Completer<> hold;
  // The first run stays suspended inside its fetch, which keeps the checking flag set until hold
  // completes.
  updateEnvironment().fetch = [&]() -> QCoro::Task<std::optional<UpdateManifest>> {
    co_await hold.future();
    co_return std::nullopt;
  };
  auto automatic = start();
  EXPECT_TRUE(UpdateSession::instance().checking);
  start(true);
  EXPECT_EQ(snack(), QStringLiteral("Already checking for updates\u2026"));
  // Lets the first run finish normally, so no coroutine is still waiting when the test's locals
  // go.
  hold.complete();
  settle();
  EXPECT_TRUE(*automatic);
  EXPECT_FALSE(UpdateSession::instance().checking);
}

TEST_F(UpdateCheckTest, ASlowServerCountsAsNoAnswer) {
  Completer<> late;  // answers only after the check has given up
  updateEnvironment().fetch = [&]() -> QCoro::Task<std::optional<UpdateManifest>> {
    co_await late.future();
    co_return std::nullopt;
  };
  auto done = start(true);
  // Virtual time reaches the limit at once while the fetch is still pending, so only the time
  // limit can end this run.
  clock.advance(kCheckLimit);
  settle();
  EXPECT_TRUE(*done);
  EXPECT_EQ(snack(), QStringLiteral("Could not check for updates. Try again later."));
  // The answer that comes after the time limit changes nothing (and ends the waiting fetch).
  late.complete();
  settle();
  EXPECT_EQ(snack(), QStringLiteral("Could not check for updates. Try again later."));
}

// A store whose every write fails.
class FailingPrefs : public MemoryPrefs {
 protected:
  // Only writing is replaced, so reads still work and the failure first appears when the snooze is
  // recorded.
  void replaceValues(QJsonObject) override { throw std::runtime_error("disk full"); }
};

TEST_F(UpdateCheckTest, AFailingSnoozeStoreNeverStopsTheRun) {
  FailingPrefs failing;
  setPrefsForTesting(&failing);
  manifest = release("0.7.0", QString("0.6.1"));
  auto done = start();
  ASSERT_TRUE(sheet());
  press("update-sheet-later");
  EXPECT_TRUE(*done) << "the run completes, so the shell's prompts come next";
  // The fixture's store goes back in before the local one is destroyed.
  setPrefsForTesting(&store);
}

// An automatic run waits for no page: over a race-day or live race page the
// gate and the sheet show as they come.
TEST_F(UpdateCheckTest, AutomaticRunsShowTheGateAndTheSheetOverARaceDayPage) {
  routing::RouterConfig config;
  // No routes are configured, so both locations are built here, each as a label that tests can
  // find by name.
  config.notFoundBuilder = [](const routing::RouteState& state) -> QWidget* {
    auto* page = new QLabel(state.location);
    page->setObjectName(QStringLiteral("race-page"));
    return page;
  };
  routing::Router router(std::move(config));
  auto* view = new routing::RouterView(&router, &window);
  view->resize(window.size());
  view->show();
  // The sheet over the live race, then the gate over race day.
  for (const char* location : {"/race-live/s1", "/race-day/s1"}) {
    SCOPED_TRACE(location);
    // The sheet comes first because pressing Later closes it, while nothing closes the gate, which
    // would stay over a later case.
    const bool gate = QByteArray(location).startsWith("/race-day/");
    UpdateSession::resetForTesting();
    router.go(QString::fromLatin1(location));
    settle();
    QWidget* page = view->findChild<QLabel*>(QStringLiteral("race-page"));
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(router.currentLocation(), QString::fromLatin1(location));
    manifest = release("0.7.0", gate ? QString("0.7.0") : QString("0.6.1"));
    // The run is given the page and not the window, as it would be when started from inside a
    // route.
    startDetached(runUpdateCheck(page, false));
    settle();
    if (gate) {
      EXPECT_TRUE(test::findShown<ForcedUpdateGate>(&window, "update-required-gate"));
    } else {
      ASSERT_TRUE(sheet());
      press("update-sheet-later");
    }
  }
  // The view holds a pointer to the local router, but its parent window outlives that router, so
  // the view has to go first.
  delete view;
}

TEST_F(UpdateCheckTest, RechecksEverySixHoursAndOnResumeAfterFifteenMinutes) {
  // With no manifest, runs end without a sheet or gate, leaving the fetch count as the one thing
  // to watch.
  manifest = std::nullopt;
  start();
  EXPECT_EQ(fetches, 1);
  UpdateRechecks::instance().didChangeAppLifecycleState(AppLifecycleState::resumed);
  settle();
  EXPECT_EQ(fetches, 1) << "resumed within 15 minutes";
  // Exactly fifteen minutes is already enough for a resume to check again.
  clock.advance(15min);
  settle();
  UpdateRechecks::instance().didChangeAppLifecycleState(AppLifecycleState::resumed);
  settle();
  EXPECT_EQ(fetches, 2);
  UpdateRechecks::instance().didChangeAppLifecycleState(AppLifecycleState::inactive);
  settle();
  EXPECT_EQ(fetches, 2);
  // 15 min plus 5 h 45 min is six hours from the first run. The resume check in between did not
  // restart the timer, or this fetch would come 15 minutes later.
  clock.advance(6h - 15min);
  settle();
  EXPECT_EQ(fetches, 3) << "the timer runs regardless of the last check";
}

}  // namespace
}  // namespace qor
