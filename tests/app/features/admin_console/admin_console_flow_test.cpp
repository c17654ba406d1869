// The console through the real screens against the demo league: who may
// enter, the sections and chips, links, refresh, the home, the search into
// a rider's admin sheet and its support role, a team sheet's look reset and
// dissolve, an account's mail sent again, and the league-admin gate of the
// System section (per staff role, counting the requests that leave).
#include "app/core/errors/error_texts.h"
#include "app/core/feature/feature_registry.h"
#include "app/core/routing/app_router.h"
#include "app/core/shell/admin_tabs.h"
#include "app/core/team/team_context_service.h"
#include "app/core/team_identity/team_badge_cache.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/admin/services/admin_service.h"
#include "app/features/admin/views/team_detail_sheet.h"
#include "app/features/admin_console/console/admin_console_api.h"
#include "app/features/admin_console/console/admin_home_view.h"
#include "app/features/admin_console/console/admin_section_frame.h"
#include "app/features/admin_console/screens/admin_screen.h"
#include "lib/base/async.h"
#include "lib/routing/router.h"
#include "lib/routing/router_view.h"
#include "tests/app/features/admin_console/admin_console_fixture.h"
#include "tests/app/features/signed_in_router.h"
#include "tests/app/features/view_window_fixture.h"
#include "tests/support/fake_backend/fake_league_roles.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>

using namespace std::chrono_literals;

namespace qor::test {
namespace {

const QString kLena = QStringLiteral("60000000-0000-4000-8000-000000000005");
const QString kWren = QStringLiteral("50000000-0000-4000-8000-000000000033");
const QString kHarbourFlyers = QStringLiteral("30000000-0000-4000-8000-000000000001");

class AdminConsoleFlowTest : public AdminConsoleViewTest {
 protected:
  AdminScreen* openAt(const QString& location) {
    showAt(location);
    AdminScreen* screen = window->findChild<AdminScreen*>();
    EXPECT_NE(screen, nullptr);
    if (screen) waitQuiet(screen);
    return screen;
  }
  void waitQuiet(AdminScreen* screen) {
    EXPECT_TRUE(waitFor([&] { return screen->loadsRunning() == 0; }));
    clock.advance(400ms);
    settle();
  }
  QString sectionShown(AdminScreen* screen) const { return adminSections().value(screen->shownSection()); }
};

TEST_F(AdminConsoleFlowTest, OnlyLeagueStaffEnter) {
  struct Case {
    const char* email;
    bool viewAs;
    AdminScreen::Gate want;
  };
  for (const Case c : {Case{"rider@demo.qorvane.test", false, AdminScreen::Gate::noAccess},
                       Case{"admin@demo.qorvane.test", true, AdminScreen::Gate::noAccess},
                       Case{"press@demo.qorvane.test", false, AdminScreen::Gate::console}}) {
    TeamContextService::instance().clear();
    AdminScreen before(std::nullopt);
    EXPECT_EQ(before.gate(), AdminScreen::Gate::waiting);  // no context yet: the spinner only
    signInWithContext(c.email);
    viewAsRider().setValue(c.viewAs);
    AdminScreen screen(std::nullopt);
    EXPECT_EQ(screen.gate(), c.want) << c.email;
    viewAsRider().setValue(false);
    EXPECT_EQ(screen.gate(), c.email == std::string("rider@demo.qorvane.test") ? AdminScreen::Gate::noAccess
                                                                              : AdminScreen::Gate::console);
    settle();
  }
}

TEST_F(AdminConsoleFlowTest, TheAdminWorksTheConsoleFromHomeToSectionsAndLinks) {
  signInWithContext("admin@demo.qorvane.test");
  backend.clearRequests();
  AdminScreen* screen = openAt(QStringLiteral("/admin"));
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(sectionShown(screen), QStringLiteral("home"));
  EXPECT_EQ(adminShownTab().value(), QStringLiteral("home"));
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("admin-home-season")) != nullptr; }));
  settle();
  // The season card, the counts and what needs a person, from the server's summary.
  auto* season = shown<AdminCard>(QStringLiteral("admin-home-season"));
  EXPECT_EQ(season->title(), QStringLiteral("Season 4"));
  EXPECT_EQ(season->detail(), QStringLiteral("Dizuro"));
  EXPECT_TRUE(shown(QStringLiteral("admin-home-queue-registration")));
  EXPECT_TRUE(shown(QStringLiteral("admin-home-queue-tickets")));
  EXPECT_TRUE(shown(QStringLiteral("admin-home-queue-jobs")));
  EXPECT_EQ(shown<AdminPill>(QStringLiteral("admin-home-queue-pill-jobs"))->color(), QorColors::error());
  EXPECT_EQ(shown<AdminPill>(QStringLiteral("admin-home-queue-pill-tickets"))->color(), QorColors::warning());
  EXPECT_FALSE(shown(QStringLiteral("admin-home-all-clear")));
  EXPECT_TRUE(textOf(QStringLiteral("admin-home-quiet")).startsWith(QStringLiteral("Nothing waiting: ")));
  EXPECT_TRUE(shown(QStringLiteral("admin-home-health")));
  // A league admin sees the latest admin actions: six, newest first.
  ASSERT_TRUE(waitFor([&] { return !allShown<QWidget>(QStringLiteral("admin-audit-line")).isEmpty(); }));
  EXPECT_EQ(allShown<QWidget>(QStringLiteral("admin-audit-line")).size(), 6);
  EXPECT_EQ(calls("fn_admin_console_summary"), 1);
  renderAcross(QStringLiteral("admin_console_home"));
  // The section bar shows below 1024 px only (the shell's navigation marks the section above).
  for (const auto& [width, bar] : {std::pair{1023, true}, std::pair{1024, false}}) {
    window->resize(width, 900);
    settle();
    EXPECT_EQ(shown<QTabBar>(QStringLiteral("admin-section-bar")) != nullptr, bar) << width;
  }
  window->resize(1000, 900);
  settle();

  // Queue cards lead to their part; the tickets chip carries the open count.
  // The home built again under each palette reads its summary again: the
  // cards come with that answer, waited for.
  ASSERT_TRUE(waitFor([&] { return shown<AdminCard>(QStringLiteral("admin-home-queue-tickets")) != nullptr; }));
  shown<AdminCard>(QStringLiteral("admin-home-queue-tickets"))->press();
  settle();
  EXPECT_EQ(sectionShown(screen), QStringLiteral("moderation"));
  EXPECT_EQ(adminShownTab().value(), QStringLiteral("moderation"));
  EXPECT_TRUE(shown(QStringLiteral("admin-view-body-tickets")));
  EXPECT_EQ(shown<QAbstractButton>(QStringLiteral("admin-view-tickets"))->text(),
            QStringLiteral("Support tickets \u00b7 3"));
  click(QStringLiteral("admin-view-bans"));
  // The bans card is built from the moderation read: waited for, not counted
  // in turns of the event loop.
  EXPECT_TRUE(waitFor([&] { return shown(QStringLiteral("admin-bans")) != nullptr; }));
  EXPECT_EQ(screen->chosenPart(QStringLiteral("moderation")), QStringLiteral("bans"));

  // A section with one part has no chips; the bar switches sections.
  shown<QTabBar>(QStringLiteral("admin-section-bar"))->setCurrentIndex(5);
  settle();
  EXPECT_TRUE(shown(QStringLiteral("admin-section-results")));
  EXPECT_FALSE(shown(QStringLiteral("admin-views-results")));

  // Links move the console: an old tab name opens its section and part.
  for (const auto& [tab, section, part] :
       {std::tuple{"news", "comms", "news"}, std::tuple{"users", "people", "riders"},
        std::tuple{"tickets", "moderation", "tickets"}, std::tuple{"nonsense", "home", ""}}) {
    appRouter().go(QStringLiteral("/admin?tab=") + QString::fromLatin1(tab));
    settle();
    screen = window->findChild<AdminScreen*>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(sectionShown(screen), QString::fromLatin1(section)) << tab;
    if (*part) {
      EXPECT_TRUE(shown(QStringLiteral("admin-view-body-") + QString::fromLatin1(part))) << tab;
    }
  }

  // Refresh twice at once: every load runs twice, the later answers show.
  backend.clearRequests();
  auto* refresh = shown<TapTarget>(QStringLiteral("admin-refresh-btn"));
  refresh->press();
  refresh->press();
  waitQuiet(screen);
  EXPECT_EQ(tableRequests(QStringLiteral("teams")).size() >= 2, true);
  EXPECT_EQ(calls("fn_admin_console_summary"), 2);
  EXPECT_EQ(screen->figures()->riders, backend.table(QStringLiteral("riders")).size());
  EXPECT_EQ(screen->refreshSignal().value(), 3);
}

// Labels take their colours when built, so a palette switch builds the page
// again: on the section that shows, with nothing loaded twice.
TEST_F(AdminConsoleFlowTest, APaletteSwitchRecoloursTheConsoleWhereItStands) {
  signInWithContext("admin@demo.qorvane.test");
  AdminScreen* screen = openAt(QStringLiteral("/admin?tab=moderation"));
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(sectionShown(screen), QStringLiteral("moderation"));
  backend.clearRequests();
  QorColors::activate(QorPalette::dark());
  qorThemeChanges().notify();
  settle();
  EXPECT_EQ(sectionShown(screen), QStringLiteral("moderation"));
  auto* title = shown<QLabel>(QStringLiteral("admin-console-title"));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->palette().color(QPalette::WindowText), QorPalette::dark().textPrimary());
  EXPECT_EQ(calls("fn_admin_console_summary"), 0) << "a palette switch loads nothing again";
  QorColors::activate(QorPalette::light());
  qorThemeChanges().notify();
  settle();
  EXPECT_EQ(shown<QLabel>(QStringLiteral("admin-console-title"))->palette().color(QPalette::WindowText),
            QorPalette::light().textPrimary());
}

// A failed first read of the console's riders is its error line, without a
// Retry of its own: the console's Refresh reads again.
TEST_F(AdminConsoleFlowTest, AFailedFirstLoadIsItsLineAndRefreshReadsAgain) {
  signInWithContext("admin@demo.qorvane.test");
  backend.failWith(QStringLiteral("/rest/v1/riders"), 500, R"({"code":"XX000","message":"boom"})", 1);
  AdminScreen* screen = openAt(QStringLiteral("/admin"));
  ASSERT_NE(screen, nullptr);
  QWidget* host = shown(QStringLiteral("admin-console-load-error"));
  ASSERT_NE(host, nullptr);
  EXPECT_NE(host->findChild<QWidget*>(QStringLiteral("load-error-text")), nullptr);
  EXPECT_EQ(host->findChild<QWidget*>(QStringLiteral("load-error-retry")), nullptr);
  ASSERT_NE(shown<TapTarget>(QStringLiteral("admin-refresh-btn")), nullptr);
  shown<TapTarget>(QStringLiteral("admin-refresh-btn"))->press();
  waitQuiet(screen);
  EXPECT_EQ(host->findChild<QWidget*>(QStringLiteral("load-error-text")), nullptr);
}

TEST_F(AdminConsoleFlowTest, SearchFindsToolsAndOpensARidersSheet) {
  signInWithContext("admin@demo.qorvane.test");
  AdminScreen* screen = openAt(QStringLiteral("/admin"));
  ASSERT_NE(screen, nullptr);
  click(QStringLiteral("admin-home-search"));
  clock.advance(400ms);
  settle();
  ASSERT_TRUE(shown(QStringLiteral("admin-search-field")));
  EXPECT_EQ(shown(QStringLiteral("admin-search-field"))->window()->focusWidget(), shown(QStringLiteral("admin-search-field"))) << "the search opens in its field";
  type(QStringLiteral("admin-search-field"), QStringLiteral("zwift"));
  settle();
  EXPECT_TRUE(shown(QStringLiteral("admin-search-tool-results-status")));
  EXPECT_TRUE(shown(QStringLiteral("admin-search-tool-people-queues")));
  type(QStringLiteral("admin-search-field"), QStringLiteral("#"));
  settle();
  EXPECT_EQ(textOf(QStringLiteral("admin-search-none")), QStringLiteral("Nothing found."));
  type(QStringLiteral("admin-search-field"), QStringLiteral("wren"));
  settle();
  click(QStringLiteral("admin-search-rider-") + kWren);
  clock.advance(400ms);
  settle();
  ASSERT_TRUE(waitFor([&] { return window->findChild<UserDetailSheet*>() != nullptr; }))
      << textOf(QStringLiteral("admin-search-none")).toStdString();
  ASSERT_TRUE(waitFor([&] {
    auto* sheet = window->findChild<UserDetailSheet*>();
    return sheet && !sheet->isLoading();
  }));
  clock.advance(400ms);
  settle();
  // The search knows no ban; the sheet reads it and offers "Unban".
  // The picked rider's own sheet opens (it reads the rider's state itself).
  EXPECT_EQ(textOf(QStringLiteral("user-name")), QStringLiteral("Wren Rossi"));
}

// The search's results stand as tall as they are, up to what the sheet has
// room for: many rows show at once, and two rows take no more than theirs.
TEST_F(AdminConsoleFlowTest, TheSearchsResultsStandAsTallAsTheyAre) {
  signInWithContext("admin@demo.qorvane.test");
  AdminScreen* screen = openAt(QStringLiteral("/admin"));
  ASSERT_NE(screen, nullptr);
  click(QStringLiteral("admin-home-search"));
  clock.advance(400ms);
  settle();
  const auto rowsInView = [&] {
    auto* results = shown<QScrollArea>(QStringLiteral("admin-search-results"));
    int n = 0;
    if (!results) return n;
    for (QPushButton* row : results->widget()->findChildren<QPushButton*>()) {
      if (!row->isVisible() || !row->objectName().startsWith(u"admin-search-")) continue;
      const QRect at(row->mapTo(results->viewport(), QPoint(0, 0)), row->size());
      n += results->viewport()->rect().contains(at);
    }
    return n;
  };
  type(QStringLiteral("admin-search-field"), QStringLiteral("e"));  // most tools have an "e"
  clock.advance(400ms);
  settle();
  EXPECT_GE(rowsInView(), 6) << "the results are not a strip one row high";
  type(QStringLiteral("admin-search-field"), QStringLiteral("zwift"));
  clock.advance(400ms);
  settle();
  EXPECT_EQ(rowsInView(), 2);
  auto* results = shown<QScrollArea>(QStringLiteral("admin-search-results"));
  ASSERT_NE(results, nullptr);
  EXPECT_LE(results->height(), results->widget()->sizeHint().height() + 1) << "no room below two rows";
  type(QStringLiteral("admin-search-field"), QStringLiteral("e"));
  renderAcross(QStringLiteral("admin_console_search"), 900, [&](int width) {
    EXPECT_GE(rowsInView(), 4) << width;
  });
}

// The rider sheet offers both support role actions to a league admin. Giving
// asks in its own words; taking it away is destructive (its confirm in the
// error colour); each sends the typed reason and says what was done, and the
// sheet does not read again (the flow reports for itself).
TEST_F(AdminConsoleFlowTest, TheSupportRoleIsGivenAndTakenAwayInItsOwnWords) {
  signInWithContext("admin@demo.qorvane.test");
  AdminScreen* screen = openAt(QStringLiteral("/admin"));
  ASSERT_NE(screen, nullptr);
  AdminUserRow row;
  row.riderId = kWren;
  row.displayName = QStringLiteral("Wren Rossi");
  startDetached(UserDetailSheet::show(screen, row));
  ASSERT_TRUE(waitFor([&] {
    auto* sheet = window->findChild<UserDetailSheet*>();
    return sheet && !sheet->isLoading() && shown(QStringLiteral("user-support-role-on"));
  }));
  clock.advance(400ms);
  settle();
  EXPECT_EQ(textOf(QStringLiteral("user-no-roles")), QStringLiteral("No roles assigned"));
  EXPECT_TRUE(shown(QStringLiteral("user-support-role-off"))) << "both are offered";
  struct Case {
    const char* button;
    bool on;
    QString title;
    QString message;
    QString confirm;
    QorButtonTone tone;
    QString done;
  };
  const Case cases[] = {
      {"user-support-role-on", true, QStringLiteral("Make Wren Rossi a support admin?"),
       QStringLiteral("They can use Assist in the admin console (help riders and team owners) and see bans, call keys "
                      "and the Assist log. Not seasons, results, roles or bans."),
       QStringLiteral("Make support admin"), QorButtonTone::accent, QStringLiteral("Support role given")},
      {"user-support-role-off", false, QStringLiteral("Take the support role away?"),
       QStringLiteral("Wren Rossi can no longer use Assist."), QStringLiteral("Take away"), QorButtonTone::danger,
       QStringLiteral("Support role taken away")},
  };
  const auto profileReads = [&] {
    qsizetype n = 0;
    for (const FakeRequest& r : backend.requests())
      if (r.path.contains(u"/rpc/fn_rider_private_status")) ++n;
    return n;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    const qsizetype readsBefore = profileReads();
    const qsizetype before = rpcRequests(QStringLiteral("fn_admin_set_support_role")).size();
    click(QString::fromLatin1(c.button));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("admin-reason-dialog")) != nullptr; }));
    clock.advance(400ms);
    settle();
    EXPECT_EQ(textOf(QStringLiteral("admin-reason-title")), c.title);
    EXPECT_EQ(textOf(QStringLiteral("admin-reason-message")), c.message);
    auto* confirm = shown<QPushButton>(QStringLiteral("admin-reason-confirm"));
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->text(), c.confirm);
    EXPECT_EQ(qorButtonTone(confirm), c.tone);
    type(QStringLiteral("admin-reason-field"), QStringLiteral(" ticket #9 "));
    click(QStringLiteral("admin-reason-confirm"));
    ASSERT_TRUE(waitFor([&] { return rpcRequests(QStringLiteral("fn_admin_set_support_role")).size() == before + 1; }));
    clock.advance(400ms);
    settle();
    const QJsonObject sent = rpcRequests(QStringLiteral("fn_admin_set_support_role")).last().json().toObject();
    EXPECT_EQ(sent.value(u"p_rider").toString(), kWren);
    EXPECT_EQ(sent.value(u"p_on").toBool(!c.on), c.on);
    EXPECT_EQ(sent.value(u"p_reason").toString(), QStringLiteral("ticket #9"));
    ASSERT_TRUE(waitFor([&] { return snackText() == c.done; })) << snackText().toStdString();
    EXPECT_FALSE(snackIsFailure());
    // No read again: both actions stay offered and the role lines stay as read.
    ASSERT_TRUE(waitFor([&] {
      auto* sheet = window->findChild<UserDetailSheet*>();
      return sheet && !sheet->isBusy();
    }));
    EXPECT_EQ(profileReads(), readsBefore);
    EXPECT_TRUE(shown(QStringLiteral("user-support-role-on")));
    EXPECT_TRUE(shown(QStringLiteral("user-support-role-off")));
    EXPECT_FALSE(shown(QStringLiteral("user-role-support-league")));
    if (c.on) renderAcross(QStringLiteral("admin_user_sheet_support"));
  }
}

// The team sheet's look reset and dissolve ask in their own words, both in
// the error colour; each sends the typed reason and says what was done. The
// dissolved team's sheet closes; the reset one stays open.
TEST_F(AdminConsoleFlowTest, TheTeamsLookResetAndDissolveAskInTheirOwnWords) {
  signInWithContext("admin@demo.qorvane.test");
  AdminScreen* screen = openAt(QStringLiteral("/admin"));
  ASSERT_NE(screen, nullptr);
  AdminTeamRow row;
  row.id = kHarbourFlyers;
  row.name = QStringLiteral("Harbour Flyers");
  startDetached(TeamDetailSheet::show(screen, row));
  ASSERT_TRUE(waitFor([&] {
    auto* sheet = window->findChild<TeamDetailSheet*>();
    return sheet && !sheet->isLoading() && shown(QStringLiteral("team-dissolve-btn"));
  }));
  clock.advance(400ms);
  settle();
  struct Case {
    const char* button;
    const char* procedure;
    QString title;
    QString message;
    QString confirm;
    QString done;
    bool closesTheSheet;
  };
  const Case cases[] = {
      {"team-reset-look-btn", "fn_admin_reset_team_identity", QStringLiteral("Reset the look of Harbour Flyers?"),
       QStringLiteral("The name, crest and kit go back to safe defaults (for an offensive or broken look). The owner "
                      "can design it again."),
       QStringLiteral("Reset look"), QStringLiteral("Look reset"), false},
      {"team-dissolve-btn", "fn_admin_dissolve_team", QStringLiteral("Dissolve Harbour Flyers?"),
       QStringLiteral("Its riders become free agents and the treasury is shared out, as when an owner dissolves their "
                      "team. The team is kept as dissolved (not deleted). The owner gets a Mail. This cannot be "
                      "undone from the app."),
       QStringLiteral("Dissolve"), QStringLiteral("Team dissolved"), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    const QString procedure = QString::fromLatin1(c.procedure);
    const qsizetype before = rpcRequests(procedure).size();
    click(QString::fromLatin1(c.button));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("admin-reason-dialog")) != nullptr; }));
    clock.advance(400ms);
    settle();
    EXPECT_EQ(textOf(QStringLiteral("admin-reason-title")), c.title);
    EXPECT_EQ(textOf(QStringLiteral("admin-reason-message")), c.message);
    auto* confirm = shown<QPushButton>(QStringLiteral("admin-reason-confirm"));
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->text(), c.confirm);
    EXPECT_EQ(qorButtonTone(confirm), QorButtonTone::danger);
    auto* cancel = shown<QPushButton>(QStringLiteral("admin-reason-cancel"));
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), QStringLiteral("Cancel"));
    type(QStringLiteral("admin-reason-field"), QStringLiteral(" ticket #12 "));
    click(QStringLiteral("admin-reason-confirm"));
    ASSERT_TRUE(waitFor([&] { return rpcRequests(procedure).size() == before + 1; }));
    clock.advance(400ms);
    settle();
    const QJsonObject sent = rpcRequests(procedure).last().json().toObject();
    EXPECT_EQ(sent.value(u"p_team").toString(), kHarbourFlyers);
    EXPECT_EQ(sent.value(u"p_reason").toString(), QStringLiteral("ticket #12"));
    ASSERT_TRUE(waitFor([&] { return snackText() == c.done; })) << snackText().toStdString();
    EXPECT_FALSE(snackIsFailure());
    clock.advance(400ms);
    settle();
    EXPECT_EQ(shown(QStringLiteral("team-dissolve-btn")) == nullptr, c.closesTheSheet);
  }
}

// What the two dialogs promise is what the team then is: the reset team is
// read back with the default name and no design, the dissolved one with no
// riders, no owner and an empty treasury, its riders free agents with their
// shares, and its owner finds the League Office's mail.
TEST_F(AdminConsoleFlowTest, TheTeamsLookResetAndDissolveDoWhatTheySay) {
  signInWithContext("admin@demo.qorvane.test");
  AdminScreen* screen = openAt(QStringLiteral("/admin"));
  ASSERT_NE(screen, nullptr);
  const auto harbourRow = [this]() -> std::optional<AdminTeamRow> {
    for (const AdminTeamRow& r : await(AdminService::instance().searchTeams()))
      if (r.id == kHarbourFlyers) return r;
    return std::nullopt;
  };
  const auto openSheet = [&](const AdminTeamRow& row) {
    startDetached(TeamDetailSheet::show(screen, row));
    EXPECT_TRUE(waitFor([&] {
      auto* sheet = window->findChild<TeamDetailSheet*>();
      return sheet && !sheet->isLoading() && shown(QStringLiteral("team-dissolve-btn"));
    }));
    clock.advance(400ms);
    settle();
  };
  const auto act = [&](const char* button, const QString& done) {
    click(QString::fromLatin1(button));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("admin-reason-dialog")) != nullptr; }));
    clock.advance(400ms);
    settle();
    type(QStringLiteral("admin-reason-field"), QStringLiteral("ticket #12"));
    click(QStringLiteral("admin-reason-confirm"));
    ASSERT_TRUE(waitFor([&] { return snackText() == done; })) << snackText().toStdString();
    clock.advance(400ms);
    settle();
  };
  const auto closeSheet = [&] {
    if (QorModal* layer = QorModal::topmost(window.get())) layer->close();
    settle();
    clock.advance(400ms);
    settle();
  };
  const auto teamRow = [this]() {
    for (const QJsonValue& v : backend.table(QStringLiteral("teams")))
      if (v.toObject().value(u"id").toString() == kHarbourFlyers) return v.toObject();
    return QJsonObject{};
  };

  qint64 ledgerTotal = 0;
  for (const QJsonValue& v : backend.table(QStringLiteral("credit_ledger")))
    ledgerTotal += qint64(v.toObject().value(u"amount_credits").toDouble());
  // The link Mara shared for her team, and what the console counts in the League.
  QJsonArray invites = backend.table(QStringLiteral("team_invites"));
  invites.append(QJsonObject{{"team_id", kHarbourFlyers},
                             {"code", "HBF7KQ2M"},
                             {"url", "https://demo.qorvane.test/invite/HBF7KQ2M"},
                             {"expires_at", clock.nowDateTime().addDays(10).toString(Qt::ISODateWithMs)},
                             {"uses", 0},
                             {"max_uses", 30},
                             {"created_at", clock.nowDateTime().addDays(-1).toString(Qt::ISODateWithMs)}});
  backend.setTable(QStringLiteral("team_invites"), invites);
  const auto rpc = [this](const char* procedure, const QJsonObject& args = {}) {
    return await(SupabaseService::client().rpc(QString::fromLatin1(procedure), args));
  };
  const auto inTheLeague = [&] {
    return rpc("fn_admin_console_summary").toObject().value(u"teams").toObject().value(u"league").toInteger();
  };
  const qint64 leagueTeams = inTheLeague();
  EXPECT_TRUE(rpc("fn_invite_preview", {{"p_code", "HBF7KQ2M"}}).toObject().value(u"valid").toBool());
  std::optional<AdminTeamRow> row = harbourRow();
  ASSERT_TRUE(row);
  ASSERT_EQ(row->name, QStringLiteral("Harbour Flyers"));
  // The badge every page draws the team by holds the old look until the reset.
  await(TeamBadgeCache::instance().refresh());
  ASSERT_EQ(TeamBadgeCache::instance().identityOf(kHarbourFlyers).name(), QStringLiteral("Harbour Flyers"));
  const TeamIdentity designed = TeamBadgeCache::instance().identityOf(kHarbourFlyers);
  ASSERT_EQ(designed.secondaryHex(), std::optional<QString>(QStringLiteral("#FFC107")));
  openSheet(*row);
  act("team-reset-look-btn", QStringLiteral("Look reset"));
  // ... and the reset one at once, not at the cache's next timed reload.
  EXPECT_EQ(TeamBadgeCache::instance().identityOf(kHarbourFlyers).name(), QStringLiteral("Team HBF"));
  EXPECT_FALSE(TeamBadgeCache::instance().identityOf(kHarbourFlyers) == designed);
  EXPECT_NE(TeamBadgeCache::instance().identityOf(kHarbourFlyers).secondaryHex(), designed.secondaryHex());
  closeSheet();
  // Opened again from the admin's team list: the default name in the header.
  row = harbourRow();
  ASSERT_TRUE(row);
  EXPECT_EQ(row->name, QStringLiteral("Team HBF"));
  EXPECT_TRUE(teamRow().value(u"card_design").isNull());
  EXPECT_TRUE(teamRow().value(u"logo_url").isNull());
  openSheet(*row);
  EXPECT_EQ(textOf(QStringLiteral("team-name")), QStringLiteral("Team HBF"));
  EXPECT_EQ(textOf(QStringLiteral("team-kv-owner")), QStringLiteral("Mara Lind"));
  EXPECT_FALSE(shown(QStringLiteral("team-no-riders")));

  act("team-dissolve-btn", QStringLiteral("Team dissolved"));
  EXPECT_FALSE(shown(QStringLiteral("team-dissolve-btn")));
  row = harbourRow();
  ASSERT_TRUE(row);
  openSheet(*row);
  EXPECT_TRUE(shown(QStringLiteral("team-no-riders")));
  EXPECT_EQ(textOf(QStringLiteral("team-kv-owner")), QStringLiteral("—"));
  EXPECT_EQ(textOf(QStringLiteral("team-kv-treasury")), QStringLiteral("0 LC"));
  EXPECT_EQ(textOf(QStringLiteral("team-kv-recruiting")), QStringLiteral("No"));
  closeSheet();
  EXPECT_TRUE(teamRow().value(u"dissolved_at").isString());
  // Every credit of the treasury (28,362 LC) becomes a contracted rider's
  // dowry, the rounding's credits too, none of it his free-agent pouch: the
  // ledger adds up as before.
  qint64 shares = 0, total = 0;
  for (const QJsonValue& v : backend.table(QStringLiteral("credit_ledger"))) {
    const QJsonObject e = v.toObject();
    const qint64 amount = qint64(e.value(u"amount_credits").toDouble());
    total += amount;
    const QString reason = e.value(u"reason").toString();
    if (reason != u"dissolution_distribute" && reason != u"dissolution_burn") continue;
    EXPECT_EQ(reason, u"dissolution_distribute") << "nobody's share is over his value";
    EXPECT_NE(e.value(u"account_kind").toString(), u"rider_free_agent_pouch");
    if (e.value(u"account_kind").toString() == u"rider_dowry") shares += amount;
  }
  EXPECT_EQ(shares, 28362);
  EXPECT_EQ(total, ledgerTotal);
  for (const QJsonValue& v : backend.table(QStringLiteral("riders"))) {
    const QJsonObject r = v.toObject();
    if (r.value(u"id").toString() == QStringLiteral("60000000-0000-4000-8000-000000000002"))
      EXPECT_TRUE(r.value(u"is_free_agent").toBool()) << "Tomas Reyes rides for nobody now";
  }
  // Nothing of the team stays to race or run: no staff role, no line-up or
  // ZRL roster of it, no entry of a race to come.
  for (const QJsonValue& v : backend.table(QStringLiteral("rider_roles")))
    EXPECT_FALSE(v.toObject().value(u"scope_id").toString() == kHarbourFlyers);
  for (const char* table : {"lineup_boards", "team_zrl_lines", "zrl_boards"})
    for (const QJsonValue& v : backend.table(QString::fromLatin1(table)))
      EXPECT_NE(v.toObject().value(u"team_id").toString(), kHarbourFlyers)
          << table << " " << v.toObject().value(u"stage_id").toString().toStdString();
  // Nor does it hold anything out: no place in Season 4 or Season 5, and so
  // neither on Stage 4's start list nor in the console's League count; no
  // invite code that opens; no open offer that names it the seller of a
  // rider, nor a renewal it offered; no kit its riders wear as their current one.
  for (const QJsonValue& v : backend.table(QStringLiteral("team_division_enrollments"))) {
    const QJsonObject e = v.toObject();
    const QString season = e.value(u"season_id").toString();
    if (e.value(u"team_id").toString() == kHarbourFlyers &&
        (season == QStringLiteral("10000000-0000-4000-8000-000000000002") ||
         season == QStringLiteral("10000000-0000-4000-8000-000000000005")))
      EXPECT_NE(e.value(u"status").toString(), QStringLiteral("active")) << season.toStdString();
  }
  for (const QJsonValue& v :
       rpc("fn_stage_startlist", {{"p_stage", "40000000-0000-4000-8000-000000000004"}}).toArray())
    EXPECT_NE(v.toObject().value(u"team_id").toString(), kHarbourFlyers)
        << v.toObject().value(u"team_name").toString().toStdString();
  EXPECT_EQ(inTheLeague(), leagueTeams - 1);
  EXPECT_FALSE(rpc("fn_invite_preview", {{"p_code", "HBF7KQ2M"}}).toObject().value(u"valid").toBool());
  for (const QJsonValue& v : backend.table(QStringLiteral("transfer_offers"))) {
    const QJsonObject o = v.toObject();
    if (o.value(u"to_club_id").toString() == kHarbourFlyers)
      EXPECT_FALSE(o.value(u"status").toString() == u"pending" || o.value(u"status").toString() == u"countered")
          << o.value(u"id").toString().toStdString();
  }
  for (const QJsonValue& v : backend.table(QStringLiteral("renewal_offers"))) {
    const QJsonObject o = v.toObject();
    if (o.value(u"club_id").toString() == kHarbourFlyers)
      EXPECT_NE(o.value(u"status").toString(), QStringLiteral("pending")) << "a renewal of a contract that ended";
  }
  for (const QJsonValue& v : backend.table(QStringLiteral("rider_wardrobe_items"))) {
    const QJsonObject item = v.toObject().value(u"item").toObject();
    if (item.value(u"team_id").toString() == kHarbourFlyers) EXPECT_FALSE(item.value(u"current").toBool());
  }
  QStringList subjects;
  for (const QJsonValue& v : backend.table(QStringLiteral("mail_items"))) {
    const QJsonObject m = v.toObject();
    if (m.value(u"rider_id").toString() == QStringLiteral("60000000-0000-4000-8000-000000000001"))
      subjects << m.value(u"subject").toString();
  }
  EXPECT_TRUE(subjects.contains(QStringLiteral("Team HBF has been dissolved"))) << subjects.join(u'|').toStdString();
  EXPECT_TRUE(subjects.contains(QStringLiteral("Your team's look was reset")));
}

// A reset team has one name, from its row, on every page's answer (the home
// summary and its table, the board, the standings), while the finished
// Season 3 keeps the champion it recorded.
TEST_F(AdminConsoleFlowTest, AResetTeamHasOneNameWhileAFinishedSeasonKeepsItsRecord) {
  signInAs("admin@demo.qorvane.test");
  await(SupabaseService::client().rpc(QStringLiteral("fn_admin_reset_team_identity"),
                                      QJsonObject{{"p_team", kHarbourFlyers}, {"p_reason", "ticket #12"}}));
  signInAs("manager@demo.qorvane.test");
  const auto call = [this](const char* procedure, const QJsonObject& args = {}) {
    return await(SupabaseService::client().rpc(QString::fromLatin1(procedure), args));
  };
  // Every name the answer gives Harbour Flyers, wherever it sits.
  const std::function<void(const QJsonValue&, QStringList&)> names = [&](const QJsonValue& v, QStringList& out) {
    if (v.isArray())
      for (const QJsonValue& e : v.toArray()) names(e, out);
    if (!v.isObject()) return;
    const QJsonObject o = v.toObject();
    if (o.value(u"team_id").toString() == kHarbourFlyers && o.contains(u"team_name"))
      out << o.value(u"team_name").toString();
    const QJsonObject team = o.value(u"team").toObject();
    if (team.value(u"id").toString() == kHarbourFlyers && team.contains(u"name")) out << team.value(u"name").toString();
    for (const QJsonValue& child : o) names(child, out);
  };
  for (const char* procedure : {"fn_my_home_summary", "fn_my_home_board", "fn_standings_latest"}) {
    SCOPED_TRACE(procedure);
    QStringList shown;
    names(call(procedure), shown);
    ASSERT_FALSE(shown.isEmpty());
    shown.removeDuplicates();
    EXPECT_EQ(shown, QStringList{QStringLiteral("Team HBF")});
  }
  QStringList recorded;
  names(call("fn_standings_latest", {{"p_season", "10000000-0000-4000-8000-000000000001"}}), recorded);
  recorded.removeDuplicates();
  EXPECT_EQ(recorded, QStringList{QStringLiteral("Harbour Flyers")}) << "Season 3's champion as it finished";
}

TEST_F(AdminConsoleFlowTest, SystemPowersAndTheLogAreBuiltForEveryStaffRoleAndRefusedByTheBackend) {
  for (const char* role : {"press", "design_staff", "division_lead", "support", "admin"}) {
    setFakeOnlyLeagueRole(backend, kLena, QString::fromLatin1(role));
    TeamContextService::instance().clear();
    signInWithContext("press@demo.qorvane.test");
    const bool admin = std::string(role) == "admin";
    backend.clearRequests();
    AdminScreen* screen = openAt(QStringLiteral("/admin?tab=system"));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->gate(), AdminScreen::Gate::console) << role;
    EXPECT_EQ(sectionShown(screen), QStringLiteral("system"));
    for (const char* part : {"audit", "settings", "economy", "analytics"}) {
      click(QStringLiteral("admin-view-") + QString::fromLatin1(part));
      settle();
      EXPECT_EQ(shown(QStringLiteral("admin-only-notice")), nullptr) << role << part;
    }
    // The home's latest actions ask for the log only for an admin.
    screen->open(QStringLiteral("home"), std::nullopt);
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("admin-home-season")) != nullptr; }));
    // An admin's home shows the actions it read: the read has left by then.
    if (admin) {
      EXPECT_TRUE(waitFor([&] { return !allShown<QWidget>(QStringLiteral("admin-audit-line")).isEmpty(); })) << role;
    }
    clock.advance(400ms);
    settle();
    EXPECT_EQ(calls("fn_admin_audit_feed"), admin ? 2 : 1) << role;  // the log part, then the home (an admin's)
    // The backend refuses the same powers to every other role.
    const auto code = [this](QCoro::Task<> task) {
      Settled<void> s = run(qor::settle(std::move(task)), &clock);
      return withException<Error>(s.failure, [](const Error& e) { return e.code(); }, QString());
    };
    AdminConsoleApi& api = AdminConsoleApi::instance();
    const QString want = admin ? QString() : QStringLiteral("42501");
    EXPECT_EQ(code(api.setMaintenanceMode(false, QStringLiteral("check"))), want) << role;
    EXPECT_EQ(code(api.runJob(QStringLiteral("stage_tick"), QStringLiteral("check"))), want) << role;
    Settled<QList<AuditEntry>> feed = run(qor::settle(api.auditFeed(6)), &clock);
    EXPECT_EQ(feed.failure != nullptr, !admin) << role;
    delete view;
    view = nullptr;
    setAppRouterForTesting(nullptr);
    settle();
  }
}

// The console's resend of an account's sign-in mail goes to the local
// backend's "admin-auth-mail": a league admin's goes out and is logged with
// its reason; anyone else's is refused.
TEST_F(AdminConsoleFlowTest, OnlyALeagueAdminHasAnAccountsMailSentAgain) {
  const QString newcomer = QStringLiteral("60000000-0000-4000-8000-000000000003");
  signInAs("manager@demo.qorvane.test");
  const std::exception_ptr refused =
      await(qor::settle(AdminConsoleApi::instance().sendAuthMail(newcomer, QStringLiteral("asked twice"), false))).failure;
  ASSERT_TRUE(refused);
  EXPECT_TRUE(isRefusal(refused));
  EXPECT_TRUE(backend.auth().sentEmails().isEmpty());

  signInAs("admin@demo.qorvane.test");
  await(AdminConsoleApi::instance().sendAuthMail(newcomer, QStringLiteral("asked twice"), false));
  ASSERT_EQ(backend.auth().sentEmails().size(), 1);
  EXPECT_EQ(backend.auth().sentEmails().first().type, QStringLiteral("recovery"));
  EXPECT_EQ(backend.auth().sentEmails().first().email, QStringLiteral("newcomer@demo.qorvane.test"));
  const QJsonObject logged = backend.table(QStringLiteral("admin_audit_log")).last().toObject();
  EXPECT_EQ(logged.value("action").toString(), QStringLiteral("auth_mail.recovery"));
  EXPECT_EQ(logged.value("reason").toString(), QStringLiteral("asked twice"));
  EXPECT_TRUE(await(qor::settle(AdminConsoleApi::instance().sendAuthMail(newcomer, QStringLiteral("  "), true))).failure)
      << "a reason is required";
}

}  // namespace
}  // namespace qor::test
