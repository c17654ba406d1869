/*
 * Tests the whole settings page against a fake backend: the profile form, the section summaries,
 * the update check, the links out of the app and the pages behind the cards. The fixture stores a
 * known rider row before each test, and openSignedIn() signs in, places the page, waits for that
 * row and opens the profile section. A save goes from the form as a PATCH into the fake table,
 * where row() reads it back. Accent, patch number, update state, feature registry and URL opener
 * are shared by the whole process, so TearDown resets them.
 */
#include "app/core/account/account_install.h"
#include "app/core/feature/feature_registry.h"
#include "app/core/routing/app_router.h"
#include "app/core/theme/qor_accent_theme.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_theme_mode.h"
#include "app/core/update/patch_service.h"
#include "app/core/update/views/update_controller.h"
#include "app/core/update/views/update_rechecks.h"
#include "app/core/update/update_session.h"
#include "app/core/update/version.h"
#include "app/core/widgets/disclosure/qor_collapsible_section.h"
#include "app/core/zwift/zwift_id_api.h"
#include "app/features/settings/screens/settings_screen.h"
#include "app/features/settings/screens/whats_new_screen.h"
#include "app/features/settings/views/zwift_id_card.h"
#include "lib/routing/router.h"
#include "lib/routing/router_view.h"
#include "tests/app/features/signed_in_router.h"
#include "tests/app/features/view_window_fixture.h"

#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <QRegularExpression>
#include <algorithm>
#include <gtest/gtest.h>

namespace qor {
// Declared by hand in the outer namespace, since inside the unnamed one below it would be a
// different function and would not link.
void installSettingsFeature(FeatureRegistry& registry);
}

namespace qor::test {
namespace {

// The id by which setRow() and row() find the demo rider in the `riders` table.
constexpr const char* kTomas = "60000000-0000-4000-8000-000000000002";

class SettingsScreenTest : public ViewWindowTest {
 protected:
  // The row is written before anyone signs in or a page is placed, so the first read already finds
  // these values. The Zwift ID starts as null, which means not linked.
  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    loadDemoLeague();
    setRow(QJsonObject{{"display_name", "Tomas Verbeke"}, {"location", "Ghent"}, {"bio", "Climber."},
                       {"birth_year", 1994}, {"zwift_id", QJsonValue::Null}});
    openWindow({1280, 900});
  }
  // The window closes before the shared state is reset, so no page is left to react to the
  // changes. The URL opener goes back to one that opens nothing, because a test may have left one
  // that points at its own local list.
  void TearDown() override {
    closeWindow();
    setAppRouterForTesting(nullptr);
    FeatureRegistry::instance().clear();
    settingsUrlOpener() = [](const QUrl&) { return false; };
    UpdateRechecks::resetForTesting();
    UpdateSession::resetForTesting();
    resetUpdateEnvironmentForTesting();
    activePatchNumber().setValue(std::nullopt);
    qorAccentNotifier().setValue(qorArcticAccent());
    leaveDemoLeague();
    FakeBackendServiceTest::TearDown();
  }
  // The demo rider's row of `riders` with these columns (added when missing).
  void setRow(const QJsonObject& values) {
    // Works on a copy of the table and hands it back at the end. Columns not named in `values`
    // stay as they are: setRow with only zwift_id 4242 after SetUp keeps the name and "Ghent".
    QJsonArray rows = backend.table(QStringLiteral("riders"));
    bool found = false;
    for (qsizetype i = 0; i < rows.size(); ++i) {
      QJsonObject r = rows.at(i).toObject();
      if (r.value(u"id").toString() != QLatin1String(kTomas)) continue;
      for (auto it = values.begin(); it != values.end(); ++it) r.insert(it.key(), it.value());
      // toObject() gave a copy, so the changed row has to be put back into the array.
      rows[i] = r;
      found = true;
    }
    if (!found) {
      QJsonObject r = values;
      r.insert(QStringLiteral("id"), QLatin1String(kTomas));
      rows.append(r);
    }
    backend.setTable(QStringLiteral("riders"), rows);
  }
  // Gives an empty object when the row is gone; its fields then read as empty strings or 0.
  QJsonObject row() const {
    for (const QJsonValue& v : backend.table(QStringLiteral("riders")))
      if (v.toObject().value(u"id").toString() == QLatin1String(kTomas)) return v.toObject();
    return {};
  }
  // Signs in before placing the page, because the page reads the rider's row on its own once it is
  // there. The wait is an EXPECT since GoogleTest's ASSERT macros work only in functions that
  // return void.
  SettingsScreen* openSignedIn() {
    signInAs("rider@demo.qorvane.test");
    auto* screen = place(new SettingsScreen);
    EXPECT_TRUE(waitFor([&] { return screen->loaded(); }));
    openSection(screen, "settings-group-profile");
    return screen;
  }
  // Toggles only a closed section, so calling it for an open one does not shut it. The test clock
  // then moves on 400 ms, which lets callers look up the section's fields right away. A failed
  // ASSERT here leaves this helper, not the calling test.
  void openSection(SettingsScreen* screen, const char* key) {
    QorCollapsibleSection* s = screen->section(QString::fromLatin1(key));
    ASSERT_NE(s, nullptr) << key;
    if (!s->isOpen()) s->toggle();
    clock.advance(std::chrono::milliseconds(400));
    settle();
  }
  QString fieldText(const char* key) const {
    auto* edit = shown<QLineEdit>(QString::fromLatin1(key));
    return edit ? edit->text() : QStringLiteral("<none>");
  }
  // Reads the summary from the section's options, so it does not matter whether the section is
  // open.
  QString subtitleOf(SettingsScreen* screen, const char* key) const {
    return screen->section(QString::fromLatin1(key))->options().subtitle;
  }
};

// The rider's row is read into the form; an edited profile is written
// trimmed, the button is off from the tap to the answer, and "Saved" follows.
TEST_F(SettingsScreenTest, TheProfileIsReadAndSavedTrimmed) {
  SettingsScreen* screen = openSignedIn();
  EXPECT_EQ(fieldText("settings-display-name"), QStringLiteral("Tomas Verbeke"));
  EXPECT_EQ(fieldText("settings-location"), QStringLiteral("Ghent"));
  EXPECT_EQ(fieldText("settings-birth-year"), QStringLiteral("1994"));
  EXPECT_EQ(textOf(QStringLiteral("settings-email")), QStringLiteral("rider@demo.qorvane.test"));
  EXPECT_EQ(subtitleOf(screen, "settings-group-profile"), QStringLiteral("Tomas Verbeke · Ghent"));
  type(QStringLiteral("settings-display-name"), QStringLiteral("  Tomas V  "));
  type(QStringLiteral("settings-location"), QStringLiteral(" Bruges "));
  type(QStringLiteral("settings-bio"), QStringLiteral(" Rouleur. "));
  type(QStringLiteral("settings-birth-year"), QStringLiteral("1990"));  // the field holds four characters
  // Set only after the page has read its row, so the one held reply is the answer to the save and
  // not to the read.
  backend.stallReplies(QStringLiteral("/rest/v1/riders"), 1);
  click(QStringLiteral("settings-profile-save"));
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  EXPECT_TRUE(screen->saving());
  EXPECT_FALSE(enabled(QStringLiteral("settings-profile-save"))) << "a second tap cannot send it twice";
  EXPECT_NE(shown(QStringLiteral("settings-profile-saving")), nullptr);
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return !screen->saving(); }));
  const QJsonObject r = row();
  EXPECT_EQ(r.value(u"display_name").toString(), QStringLiteral("Tomas V"));
  EXPECT_EQ(r.value(u"location").toString(), QStringLiteral("Bruges"));
  EXPECT_EQ(r.value(u"bio").toString(), QStringLiteral("Rouleur."));
  EXPECT_EQ(r.value(u"birth_year").toInt(), 1990);
  EXPECT_EQ(screen->savedCount(), 1);
  EXPECT_TRUE(enabled(QStringLiteral("settings-profile-save")));
  // The profile was read from the same path, so the save is the last request in the list, not the
  // only one.
  const FakeRequest patch = backend.requestsTo(QStringLiteral("/rest/v1/riders")).last();
  EXPECT_EQ(patch.method, QByteArray("PATCH"));
  EXPECT_TRUE(patch.header("Prefer").contains("return=representation")) << "the changed row's id comes back";

  // The second save changes nothing but the year, and savedCount() going from 1 to 2 marks its
  // end.
  type(QStringLiteral("settings-birth-year"), QString());
  click(QStringLiteral("settings-profile-save"));
  ASSERT_TRUE(waitFor([&] { return screen->savedCount() == 2; }));
  // isNull() is true for a JSON null but not for a missing column, so the year really has to be
  // written as null.
  EXPECT_TRUE(row().value(u"birth_year").isNull()) << "an empty field clears the year";
}

// Each case pairs one bad field with a good one: a single letter or a name with "@", years one
// step outside 1920 to 2015, and years that are not plain digits.
TEST_F(SettingsScreenTest, RefusedNamesAndYearsWriteNothing) {
  openSignedIn();
  struct Case {
    const char* name;
    const char* year;
  };
  const Case cases[] = {{"T", "1990"}, {"tomas@mail", "1990"}, {"Tomas", "1919"}, {"Tomas", "2016"},
                        {"Tomas", "19a0"}, {"Tomas", "abc"}};
  for (const Case& c : cases) {
    // The page's first read and the earlier cases use the same path, so the list is emptied before
    // each click to show only what that click sends.
    backend.clearRequests();
    type(QStringLiteral("settings-display-name"), QString::fromLatin1(c.name));
    type(QStringLiteral("settings-birth-year"), QString::fromLatin1(c.year));
    click(QStringLiteral("settings-profile-save"));
    settle();
    EXPECT_FALSE(snackText().isEmpty()) << c.name << " " << c.year;
    EXPECT_TRUE(backend.requestsTo(QStringLiteral("/rest/v1/riders")).isEmpty()) << c.name << " " << c.year;
  }
  // The year field still holds "abc" from the last case. With a good name, the year is the only
  // thing left to refuse, and its message can be checked word for word.
  type(QStringLiteral("settings-display-name"), QStringLiteral("Tomas"));
  click(QStringLiteral("settings-profile-save"));
  settle();
  EXPECT_EQ(snackText(), QStringLiteral("Birth year must be a year between 1920 and 2015."));
  EXPECT_EQ(row().value(u"display_name").toString(), QStringLiteral("Tomas Verbeke"));
}

// An update that changed no row (the row is gone) is a failure, told on the
// plain snack bar, and what the rider typed stays.
TEST_F(SettingsScreenTest, AnUpdateThatMatchedNoRowIsNotASave) {
  SettingsScreen* screen = openSignedIn();
  // The row is taken away after the page has loaded it, so the form is filled and the save matches
  // nothing. Such a PATCH is no HTTP error, so only the returned rows can tell it from a real
  // save.
  QJsonArray others;
  for (const QJsonValue& v : backend.table(QStringLiteral("riders")))
    if (v.toObject().value(u"id").toString() != QLatin1String(kTomas)) others.append(v);
  backend.setTable(QStringLiteral("riders"), others);
  type(QStringLiteral("settings-display-name"), QStringLiteral("Tomas V"));
  click(QStringLiteral("settings-profile-save"));
  ASSERT_TRUE(waitFor([&] { return !screen->saving() && !snackText().isEmpty(); }));
  EXPECT_TRUE(snackText().startsWith(QStringLiteral("Could not save. "))) << snackText().toStdString();
  EXPECT_FALSE(snackIsFailure());
  EXPECT_EQ(screen->savedCount(), 0);
  EXPECT_EQ(fieldText("settings-display-name"), QStringLiteral("Tomas V"));
}

// Does not use openSignedIn(), which waits for a loaded page, while here the first read is meant
// to fail.
TEST_F(SettingsScreenTest, AFailedReadOffersRetry) {
  signInAs("rider@demo.qorvane.test");
  // Must be set before the page is placed, since that starts the read. It fails once, so the retry
  // gets the row.
  backend.failWith(QStringLiteral("/rest/v1/riders"), 500, R"({"message":"boom"})", 1);
  auto* screen = place(new SettingsScreen);
  openSection(screen, "settings-group-profile");
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("settings-profile-retry")) != nullptr; }));
  EXPECT_NE(shown(QStringLiteral("settings-profile-error")), nullptr);
  // Saving a form that was never filled would write its empty fields over the stored profile.
  EXPECT_FALSE(enabled(QStringLiteral("settings-profile-save")));
  click(QStringLiteral("settings-profile-retry"));
  ASSERT_TRUE(waitFor([&] { return screen->loaded(); }));
  settle();
  EXPECT_EQ(shown(QStringLiteral("settings-profile-error")), nullptr);
  EXPECT_EQ(fieldText("settings-display-name"), QStringLiteral("Tomas Verbeke"));
  EXPECT_EQ(subtitleOf(screen, "settings-group-profile"), QStringLiteral("Tomas Verbeke · Ghent"));
}

TEST_F(SettingsScreenTest, SignedOutTheFormIsEmptyAndSaveIsOff) {
  auto* screen = place(new SettingsScreen);
  openSection(screen, "settings-group-profile");
  EXPECT_FALSE(screen->loading());
  EXPECT_FALSE(screen->loaded());
  EXPECT_EQ(fieldText("settings-display-name"), QString());
  EXPECT_FALSE(enabled(QStringLiteral("settings-profile-save")));
}

TEST_F(SettingsScreenTest, TheZwiftSummaryFollowsTheProfile) {
  // Replaces the null from SetUp, and has to come before the page is opened, because the page
  // takes the ID from the row it loads.
  setRow(QJsonObject{{"zwift_id", 4242}});
  SettingsScreen* screen = openSignedIn();
  EXPECT_EQ(screen->zwiftId(), 4242);
  EXPECT_EQ(subtitleOf(screen, "settings-group-zwift"), QStringLiteral("Linked · Zwift ID 4242"));
}

// The demo rider's Zwift ID is linked and checked: the section's summary
// (his profile), the card's status line and its button (his account's
// status) all say so, with the same ID.
TEST_F(SettingsScreenTest, TheDemoRidersZwiftAccountReadsLinkedOnBothLines) {
  loadDemoLeague();                     // the demo's rows, not the fixture's edited profile
  ZwiftIdApi::instance().invalidate();  // nothing of another test's status
  SettingsScreen* screen = openSignedIn();
  openSection(screen, "settings-group-zwift");
  auto* card = screen->findChild<ZwiftIdCard*>();
  ASSERT_TRUE(card);
  // The card gets its status separately from the profile, so a loaded page does not yet mean that
  // the card has its answer.
  ASSERT_TRUE(waitFor([&] { return card->status().has_value(); }));
  settle();
  EXPECT_EQ(card->status()->state, ZwiftIdState::verified);
  EXPECT_EQ(subtitleOf(screen, "settings-group-zwift"), QStringLiteral("Linked · Zwift ID 5530291"));
  EXPECT_EQ(textOf(QStringLiteral("zwift-status")), QStringLiteral("5530291 · Verified"));
  EXPECT_EQ(shown<QPushButton>(QStringLiteral("edit-zwift-btn"))->text(), QStringLiteral("Edit"));
}

// Accent and brightness change at once and the summary follows; the About
// group names the running patch.
TEST_F(SettingsScreenTest, AppearanceAndAboutFollowTheirNotifiers) {
  SettingsScreen* screen = openSignedIn();
  openSection(screen, "settings-group-appearance");
  click(QStringLiteral("settings-accent-dusk"));
  EXPECT_EQ(qorAccentNotifier().value().key, QStringLiteral("dusk"));
  // TearDown resets the accent but not the theme mode, so the test remembers the mode and puts it
  // back itself.
  const QorThemeMode before = qorThemeModeNotifier().value();
  click(QStringLiteral("settings-theme-light"));
  EXPECT_EQ(qorThemeModeNotifier().value(), QorThemeMode::light);
  EXPECT_EQ(subtitleOf(screen, "settings-group-appearance"), QStringLiteral("Dusk accent · Light"));
  setThemeMode(before);

  openSection(screen, "settings-group-about");
  EXPECT_EQ(textOf(QStringLiteral("about-version")), QStringLiteral("0.6.1"));
  // With no patch the version is the plain "0.6.1". With patch 3 the expected text comes from
  // appVersionLabel(), so the test follows that format instead of spelling it out.
  activePatchNumber().setValue(3);
  settle();
  EXPECT_EQ(textOf(QStringLiteral("about-version")), appVersionLabel(3));
  EXPECT_EQ(subtitleOf(screen, "settings-group-about"),
            QStringLiteral("Version ") + appVersionLabel(3) + QStringLiteral(" · free beta"));
  QList<QUrl> opened;
  // Catches the links instead of opening a browser. It writes to a local list and so must not
  // outlive this test; TearDown replaces it.
  settingsUrlOpener() = [&](const QUrl& url) {
    opened << url;
    return true;
  };
  click(QStringLiteral("about-terms-btn"));
  click(QStringLiteral("about-privacy-btn"));
  ASSERT_EQ(opened.size(), 2);
  // Only the end of the path is compared, so the pages may move to another host or folder.
  EXPECT_TRUE(opened[0].path().endsWith(QStringLiteral("/legal/terms.html")));
  EXPECT_TRUE(opened[1].path().endsWith(QStringLiteral("/legal/privacy.html")));
}

// A hand check whose manifest could not be read says so instead of "latest";
// the button stays on while it runs, and a second press says a check runs.
TEST_F(SettingsScreenTest, AHandCheckWithoutAManifestSaysItCouldNotCheck) {
  // Keeps the first check waiting inside fetch until complete() is called, which leaves time for a
  // second press.
  Completer<> hold;
  int fetches = 0;
  // Counts its calls and answers with no manifest, the case of one that could not be read. The
  // lambda stays stored in the environment while it is suspended, which a coroutine that uses
  // captures needs.
  updateEnvironment().fetch = [&]() -> QCoro::Task<std::optional<UpdateManifest>> {
    ++fetches;
    co_await hold.future();
    co_return std::nullopt;
  };
  SettingsScreen* screen = openSignedIn();
  openSection(screen, "settings-group-about");
  click(QStringLiteral("check-updates-btn"));
  settle();
  EXPECT_TRUE(enabled(QStringLiteral("check-updates-btn")));
  // Pressed while the first check still waits: the press brings a message but no second fetch, so
  // the count stays at 1.
  click(QStringLiteral("check-updates-btn"));
  settle();
  EXPECT_EQ(snackText(), QStringLiteral("Already checking for updates\u2026"));
  EXPECT_EQ(fetches, 1);
  hold.complete();
  ASSERT_TRUE(waitFor([&] { return snackText() == QStringLiteral("Could not check for updates. Try again later."); }))
      << snackText().toStdString();
  EXPECT_EQ(fetches, 1);
  EXPECT_TRUE(enabled(QStringLiteral("check-updates-btn")));
}

// The page at the three widths in both palettes, every section open; no
// text or button runs past the window's right edge.
TEST_F(SettingsScreenTest, ItFitsEveryWidth) {
  SettingsScreen* screen = openSignedIn();
  // The profile section is already open from openSignedIn(); these are the other three.
  for (const char* key : {"settings-group-zwift", "settings-group-appearance", "settings-group-about"})
    openSection(screen, key);
  renderAcross(QStringLiteral("settings_screen"), 3000, [&](int width) {
    for (QWidget* w : window->findChildren<QWidget*>()) {
      // Only visible buttons and labels are measured. Plain containers may be wider than what they
      // show.
      if (!w->isVisible() || !(qobject_cast<QAbstractButton*>(w) || qobject_cast<QLabel*>(w))) continue;
      // Qt gives its own helper widgets names that begin with "qt_"; they are not part of the
      // page.
      if (w->objectName().startsWith(u"qt_")) continue;
      // The widget's right edge in window coordinates: a label 200 wide that starts at x = 100
      // gives 300, which must not be more than the window's width.
      const int right = w->mapTo(window.get(), QPoint(w->width(), 0)).x();
      EXPECT_LE(right, width) << width << " " << w->objectName().toStdString();
    }
  });
}

// The cards open their pages on top of the settings page.
TEST_F(SettingsScreenTest, TheCardsOpenTheirPages) {
  // Starts from an empty registry and installs account and settings before the router is set up,
  // so the routes do not depend on tests that ran earlier.
  FeatureRegistry::instance().clear();
  installAccount(FeatureRegistry::instance());
  installSettingsFeature(FeatureRegistry::instance());
  signInAs("rider@demo.qorvane.test");
  useSignedInAppRouter(QStringLiteral("/settings"));
  // The window is the view's parent and deletes it when it closes.
  auto* view = new routing::RouterView(&appRouter(), window.get());
  layout->addWidget(view);
  view->show();
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("settings-profile-save")) != nullptr; }));
  struct Case {
    const char* key;
    const char* location;
  };
  // Pairs each card's button with the location it must lead to. Three of them lie outside
  // /settings.
  const Case cases[] = {{"settings-change-password", "/settings/password"},
                        {"settings-notifications", "/settings/notifications"},
                        {"settings-privacy", "/settings/privacy"},
                        {"settings-transfer-status", "/transfer-status"},
                        {"settings-profile-kit", "/wardrobe"},
                        {"settings-my-tickets", "/my-tickets"}};
  EXPECT_EQ(shown(QStringLiteral("settings-rules")), nullptr) << "the league rules are the peloton's, not a settings card";
  for (const Case& c : cases) {
    click(QString::fromLatin1(c.key));
    ASSERT_TRUE(waitFor([&] { return appRouter().currentLocation() == QLatin1String(c.location); })) << c.key;
    // pop() is a coroutine and is not awaited here; the wait on the location tells when it is
    // done. The loop must be back on /settings before the next click, because the next card is on
    // that page.
    startDetached(appRouter().pop());
    ASSERT_TRUE(waitFor([&] { return appRouter().currentLocation() == u"/settings"; })) << c.key;
    settle();
  }
  // The loop compares locations only. This last step checks that a page really appears, by a
  // button of its own.
  click(QStringLiteral("settings-change-password"));
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("change-password-btn")) != nullptr; }));
}

// Every place in the settings that a release note on the What's new page
// points to ("Settings → Change Password") is one the settings page offers.
TEST_F(SettingsScreenTest, TheReleaseNotesPointOnlyToPlacesTheSettingsOffer) {
  auto* notes = place(new WhatsNewScreen);
  settle();
  QStringList pointed;
  // "Settings → " and the place's words, each with a capital: "About", "Notification Preferences".
  static const QRegularExpression pointer(QStringLiteral("Settings \u2192 ([A-Z][\\w&]*(?: [A-Z][\\w&]*)*)"));
  // Collects the place named after each arrow, and a label may name several. The match ends at the
  // first word without a capital, so "Settings → Change Password to renew it" gives "Change
  // Password".
  for (QLabel* label : notes->findChildren<QLabel*>())
    for (auto it = pointer.globalMatch(label->text()); it.hasNext();) pointed << it.next().captured(1);
  // With no pointers found, the loop at the end would pass without checking anything.
  ASSERT_FALSE(pointed.isEmpty());
  delete notes;

  SettingsScreen* screen = openSignedIn();
  QStringList offered;
  // A place can be named by a label, a text line, a section title or an accessible name, so all
  // four are collected. findChildren() also returns hidden widgets, so closed sections do not have
  // to be opened for this.
  for (QWidget* w : screen->findChildren<QWidget*>()) {
    if (auto* label = qobject_cast<QLabel*>(w)) offered << label->text();
    if (auto* line = qobject_cast<QorTextLine*>(w)) offered << line->text();
    if (auto* section = qobject_cast<QorCollapsibleSection*>(w)) offered << section->options().title;
    // Many widgets may have no accessible name; the empty text this adds matches no place.
    offered << w->accessibleName();
  }
  for (const QString& place : pointed) {
    const bool found = std::any_of(offered.cbegin(), offered.cend(), [&](const QString& text) {
      // Compares the start without regard to case, so "Change password" on the page satisfies
      // "Change Password" in a note, and longer texts count too.
      return text.startsWith(place, Qt::CaseInsensitive);
    });
    EXPECT_TRUE(found) << "Settings \u2192 " << place.toStdString() << " is no place of the settings page";
  }
}

}  // namespace
}  // namespace qor::test
