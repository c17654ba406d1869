// The admin's flows through the real screens against the demo league: the
// League requests page's finder opens a user's and a team's sheet; the
// writes leave once each, each asking only what its call carries; a
// manager's page sends no admin request.
#include "app/core/team/team_context_service.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_palette.h"
#include "app/features/admin/league_requests/admin_league_requests_screen.h"
#include "app/features/admin/views/admin_lookup_card.h"
#include "app/features/admin/views/change_division_sheet.h"
#include "app/features/admin/views/team_detail_sheet.h"
#include "app/features/admin/views/user_detail_sheet.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/qor_pill.h"
#include "app/core/widgets/qor_row_button.h"
#include "lib/base/async.h"
#include "lib/base/clock.h"
#include "tests/app/features/admin/admin_test_kit.h"
#include "tests/app/features/view_window_fixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QHelpEvent>
#include <QMenu>
#include <QToolTip>

using namespace std::chrono_literals;

namespace qor::test {
namespace {

const QString kHarbour = QStringLiteral("30000000-0000-4000-8000-000000000001");
const QString kContinental = QStringLiteral("20000000-0000-4000-8000-000000000002");

class AdminFlowTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    loadDemoLeague();
    addBannedRider(backend);
    openWindow({1000, 900});
  }
  void TearDown() override {
    backend.releaseStalled();
    settle();
    closeWindow();
    clock.advance(1s);
    settle();
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }
  void signInWithContext(const char* email) {
    signInAs(email);
    ASSERT_TRUE(await(TeamContextService::instance().load()));
  }
  AdminLeagueRequestsScreen* openPage() {
    screen = place(new AdminLeagueRequestsScreen);
    EXPECT_TRUE(waitFor([&] { return screen->state() != QorScreen::State::loading && !screen->isLoading(); }));
    settle();
    return screen;
  }
  void find(const QString& query) {
    auto* card = window->findChild<AdminLookupCard*>();
    ASSERT_NE(card, nullptr);
    type("admin-lookup-query", query);
    bool done = false;
    QObject::connect(card, &AdminLookupCard::searched, card, [&] { done = true; });
    click("admin-lookup-go");
    ASSERT_TRUE(waitFor([&] { return done; }));
    settle();
  }
  UserDetailSheet* userSheet() const { return window->findChild<UserDetailSheet*>(); }
  TeamDetailSheet* teamSheet() const { return window->findChild<TeamDetailSheet*>(); }
  void waitQuiet(const std::function<bool()>& busy) {
    ASSERT_TRUE(waitFor([&] { return !busy(); }));
    clock.advance(400ms);
    settle();
  }
  qsizetype adminCalls() const {
    qsizetype n = 0;
    for (const FakeRequest& r : backend.requests())
      if (r.path.contains(u"/rpc/fn_admin") || r.path.contains(u"/rpc/safe_credit_transfer") ||
          r.path.contains(u"/rpc/fn_rider_private_status"))
        ++n;
    return n;
  }

  // Every width and palette, each sheet or dialog within the window.
  void renderAll(const QString& name) {
    renderAcross(name, 900, [&](int width) {
      if (QorModal* layer = topLayer()) {
        EXPECT_TRUE(window->rect().contains(layer->panel()->geometry())) << name.toStdString() << width;
      }
    });
  }

  AdminLeagueRequestsScreen* screen = nullptr;
};

TEST_F(AdminFlowTest, AnAdminUnbansAndBansAUserAndAGrantUnderADoubleTapLeavesOnce) {
  signInWithContext("admin@demo.qorvane.test");
  openPage();
  EXPECT_TRUE(shown("league-request-7e000000-0000-4000-8000-000000000001"));
  find("viktor");
  click("admin-lookup-user-" + kViktor);
  ASSERT_TRUE(waitFor([&] { return userSheet() && !userSheet()->isLoading(); }));
  waitQuiet([&] { return userSheet()->isLoading(); });
  EXPECT_TRUE(shown("user-banned-badge"));
  EXPECT_EQ(textOf("user-kv-banned"), "Abusive messages in team chat (support ticket #42)");
  EXPECT_EQ(textOf("user-kv-email"), "viktor.sand@demo.qorvane.test");
  EXPECT_EQ(textOf("admin-zwift-value"), "4099001");
  renderAll("admin_user_sheet");

  // Unban is confirmed first (cancel sends nothing), sends no reason and
  // never releases; the header's badge follows the profile read after it.
  ASSERT_EQ(shown<QAbstractButton>("toggle-ban-btn")->text(), "Unban");
  click("toggle-ban-btn");
  ASSERT_TRUE(waitFor([&] { return shown("unban-dialog") != nullptr; }));
  clock.advance(400ms);
  settle();
  EXPECT_EQ(textOf("unban-dialog-title"), "Unban Viktor Sand?");
  click("unban-dialog-cancel");
  waitQuiet([&] { return userSheet()->isBusy(); });
  EXPECT_TRUE(rpcRequests("fn_admin_set_ban").isEmpty());
  EXPECT_TRUE(shown("user-banned-badge"));
  click("toggle-ban-btn");
  ASSERT_TRUE(waitFor([&] { return shown("unban-dialog") != nullptr; }));
  clock.advance(400ms);
  settle();
  click("unban-dialog-confirm");
  waitQuiet([&] { return userSheet()->isBusy(); });
  ASSERT_EQ(rpcRequests("fn_admin_set_ban").size(), 1);
  const QJsonObject unban = rpcRequests("fn_admin_set_ban").last().json().toObject();
  EXPECT_TRUE(unban.value("p_reason").isNull());
  EXPECT_EQ(unban.value("p_release_roster"), QJsonValue(false));
  EXPECT_EQ(textOf("user-status"), "User unbanned");
  EXPECT_EQ(shown<QAbstractButton>("toggle-ban-btn")->text(), "Ban user");
  EXPECT_FALSE(shown("user-banned-badge")) << "the header follows the unban";

  // Ban with a reason and the roster release ticked.
  click("toggle-ban-btn");
  ASSERT_TRUE(waitFor([&] { return shown("ban-dialog") != nullptr; }));
  clock.advance(400ms);
  settle();
  type("ban-reason-field", "  spam  ");
  shown<QCheckBox>("ban-release-roster")->click();
  click("ban-confirm");
  waitQuiet([&] { return userSheet()->isBusy(); });
  const QJsonObject ban = rpcRequests("fn_admin_set_ban").last().json().toObject();
  EXPECT_EQ(ban.value("p_reason").toString(), "spam");
  EXPECT_EQ(ban.value("p_release_roster"), QJsonValue(true));
  EXPECT_EQ(textOf("user-status"), "User banned");
  EXPECT_EQ(shown<QAbstractButton>("toggle-ban-btn")->text(), "Unban");
  EXPECT_TRUE(shown("user-banned-badge")) << "the header follows the ban";

  // A grant: the second tap while the first is open or sending does nothing.
  auto* grant = shown<QAbstractButton>("grant-credits-btn");
  grant->click();
  grant->click();
  ASSERT_TRUE(waitFor([&] { return shown("user-grant-dialog") != nullptr; }));
  clock.advance(400ms);
  settle();
  EXPECT_EQ(allShown("user-grant-dialog").size(), 1);
  EXPECT_FALSE(shown<QAbstractButton>("grant-credits-btn")->isEnabled());
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/safe_credit_transfer"), 1);
  type("user-grant-dialog-amount", " 250 ");
  click("user-grant-dialog-confirm");
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  clock.advance(400ms);
  settle();
  auto* again = shown<QAbstractButton>("grant-credits-btn");
  ASSERT_NE(again, nullptr);
  EXPECT_FALSE(again->isEnabled());
  again->click();
  settle();
  EXPECT_FALSE(shown("user-grant-dialog"));
  backend.releaseStalled();
  waitQuiet([&] { return userSheet()->isBusy(); });
  EXPECT_EQ(rpcRequests("safe_credit_transfer").size(), 1);
  const QJsonObject sent = rpcRequests("safe_credit_transfer").first().json().toObject();
  EXPECT_EQ(sent.value("p_amount").toDouble(), 250);
  EXPECT_EQ(sent.value("p_to_kind").toString(), "rider_free_agent_pouch");
  EXPECT_EQ(sent.value("p_to_id").toString(), kViktor);
  EXPECT_EQ(textOf("user-status"), "Granted 250 LC");
  EXPECT_EQ(textOf("user-pouch"), "250 LC");
  // The ledger names the grant in words, not by its reason code.
  EXPECT_EQ(sent.value("p_reason").toString(), "founder_grant");
  ASSERT_TRUE(shown("user-ledger-0"));
  QStringList ledgerTexts;
  for (QorTextLine* l : shown("user-ledger-0")->findChildren<QorTextLine*>()) ledgerTexts << l->text();
  EXPECT_TRUE(ledgerTexts.contains("Founder grant")) << ledgerTexts.join(" | ").toStdString();
  EXPECT_FALSE(ledgerTexts.contains("founder_grant"));
  EXPECT_TRUE(enabled("grant-credits-btn"));
}

// The ban dialog shows every line whole at each width: the note under the
// release box wraps rather than ending in "…".
TEST_F(AdminFlowTest, TheBanDialogShowsItsNoteWhole) {
  signInWithContext("admin@demo.qorvane.test");
  openPage();
  AdminUserRow ines;
  ines.riderId = QStringLiteral("60000000-0000-4000-8000-000000000003");
  ines.displayName = QStringLiteral("Ines Aalto");
  startDetached(UserDetailSheet::show(screen, ines));
  ASSERT_TRUE(waitFor([&] { return userSheet() && !userSheet()->isLoading(); }));
  waitQuiet([&] { return userSheet()->isLoading(); });
  click("toggle-ban-btn");
  ASSERT_TRUE(waitFor([&] { return shown("ban-dialog") != nullptr; }));
  clock.advance(400ms);
  settle();
  const auto whole = [](QWidget* w) {
    if (auto* line = qobject_cast<QorTextLine*>(w)) return !line->isElided();
    auto* label = qobject_cast<QLabel*>(w);
    if (!label) return false;
    return label->wordWrap() ? label->height() >= label->heightForWidth(label->width())
                             : label->width() >= label->sizeHint().width();
  };
  renderAcross("admin_ban_dialog", 900, [&](int width) {
    QWidget* note = shown("ban-release-note");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(textOf("ban-release-note"), "Ends the contract. A team the rider owns needs a transfer or a dissolve.");
    EXPECT_TRUE(whole(note)) << width;
    EXPECT_TRUE(window->rect().contains(topLayer()->panel()->geometry())) << width;
  });
  click("ban-cancel");
}

TEST_F(AdminFlowTest, AnAdminOpensATeamAndMovesItsDivision) {
  signInWithContext("admin@demo.qorvane.test");
  openPage();
  find("harbour");
  click("admin-lookup-team-" + kHarbour);
  ASSERT_TRUE(waitFor([&] { return teamSheet() && !teamSheet()->isLoading(); }));
  waitQuiet([&] { return teamSheet()->isLoading(); });
  EXPECT_EQ(textOf("team-kv-division"), "Pro Division (Tier 1)");
  EXPECT_EQ(shown<QorPill>("team-tier-pill")->text(), "Tier 1");
  EXPECT_TRUE(textOf("team-roster-title").startsWith("ROSTER ("));
  EXPECT_TRUE(shown("team-danger"));
  renderAll("admin_team_sheet");

  click("team-change-division-btn");
  ASSERT_TRUE(waitFor([&] { return shown("change-div-" + kContinental) != nullptr; }));
  clock.advance(400ms);
  settle();
  EXPECT_EQ(textOf("change-div-current"), "Currently: Pro Division · Season 4");
  EXPECT_EQ(textOf("change-div-" + kContinental + "-subtitle"), QString("Available • roster 5–10"));
  EXPECT_FALSE(enabled("change-div-confirm"));
  shown<QAbstractButton>("change-div-" + kContinental)->click();
  EXPECT_FALSE(enabled("change-div-confirm")) << "a reason first";
  type("admin-reason-field", "   ");
  EXPECT_FALSE(enabled("change-div-confirm"));
  type("admin-reason-field", " support ticket #7 ");
  ASSERT_TRUE(enabled("change-div-confirm"));
  renderAll("admin_change_division");

  // The move as the backend makes it (the demo seeds only the options).
  FakeBackend* fake = &backend;
  backend.onRpc("fn_change_team_division", [fake](const QJsonObject& args, const FakeRequest&) {
    QJsonArray teams = fake->table("teams");
    for (qsizetype i = 0; i < teams.size(); ++i) {
      QJsonObject t = teams[i].toObject();
      if (t.value("id") == args.value("p_team")) t.insert("division_id", args.value("p_division"));
      teams[i] = t;
    }
    fake->setTable("teams", teams);
    return FakeReply::json(QJsonObject{{"ok", true}});
  });
  // While the move is sent the sheet stays: Escape and the close button do nothing.
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_change_team_division"), 1);
  click("change-div-confirm");
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  settle();
  auto* sheet = window->findChild<ChangeDivisionSheet*>();
  ASSERT_NE(sheet, nullptr);
  EXPECT_TRUE(sheet->isBusy());
  EXPECT_FALSE(enabled("change-div-close"));
  EXPECT_FALSE(enabled("change-div-cancel"));
  QorModal::of(sheet)->dismiss(QorModal::DismissBy::escape);
  settle();
  EXPECT_NE(window->findChild<ChangeDivisionSheet*>(), nullptr);
  backend.releaseStalled();
  waitQuiet([&] { return teamSheet()->isBusy(); });
  EXPECT_EQ(window->findChild<ChangeDivisionSheet*>(), nullptr);
  const QJsonObject move = rpcRequests("fn_change_team_division").first().json().toObject();
  EXPECT_EQ(move.value("p_division").toString(), kContinental);
  EXPECT_EQ(move.value("p_reason").toString(), "support ticket #7");
  EXPECT_EQ(textOf("team-status"), "Moved to Continental");
  EXPECT_EQ(textOf("team-kv-division"), "Continental (Tier 2)");
  EXPECT_EQ(shown<QorPill>("team-tier-pill")->text(), "Tier 1") << "the header keeps the row it opened with";
}

TEST_F(AdminFlowTest, RemovingARiderIsConfirmedWithoutAReasonAndReportsTheOutcome) {
  signInWithContext("admin@demo.qorvane.test");
  openPage();
  find("harbour");
  click("admin-lookup-team-" + kHarbour);
  ASSERT_TRUE(waitFor([&] { return teamSheet() && !teamSheet()->isLoading(); }));
  waitQuiet([&] { return teamSheet()->isLoading(); });
  const QString tomas = QStringLiteral("60000000-0000-4000-8000-000000000002");
  ASSERT_TRUE(shown("team-rider-" + tomas));
  EXPECT_EQ(textOf("team-rider-roles-" + tomas).section(" · ", 0, 0), "Captain");
  const auto removeVia = [&] {
    click("team-rider-menu-" + tomas);
    settle();
    QMenu* menu = window->findChild<QMenu*>("team-rider-menu");
    ASSERT_NE(menu, nullptr);
    QAction* remove = menu->findChild<QAction*>("team-remove-rider");
    ASSERT_NE(remove, nullptr);
    remove->trigger();
    menu->close();
    settle();
  };
  // The removal call carries no reason, so none is asked (a reason asked and
  // never sent would be a promise the log does not keep): it is confirmed.
  removeVia();
  ASSERT_TRUE(waitFor([&] { return shown("team-remove-rider-dialog") != nullptr; }));
  clock.advance(400ms);
  settle();
  EXPECT_EQ(textOf("team-remove-rider-dialog-title"), "Remove Tomas Reyes from Harbour Flyers?");
  EXPECT_EQ(textOf("team-remove-rider-dialog-text"), "Tomas Reyes's place on the roster ends.");
  EXPECT_EQ(shown("admin-reason-field"), nullptr);
  EXPECT_EQ(qorButtonTone(shown("team-remove-rider-dialog-confirm")), QorButtonTone::danger);
  EXPECT_FALSE(enabled("team-rider-menu-" + tomas)) << "busy while asking";
  click("team-remove-rider-dialog-cancel");
  waitQuiet([&] { return teamSheet()->isBusy(); });
  EXPECT_TRUE(rpcRequests("fn_admin_remove_rider_from_team").isEmpty());

  // A refusal is shown in the error colour.
  backend.rpcError(QStringLiteral("fn_admin_remove_rider_from_team"), 400, "P0001", "The rider is under contract.");
  removeVia();
  ASSERT_TRUE(waitFor([&] { return shown("team-remove-rider-dialog") != nullptr; }));
  clock.advance(400ms);
  settle();
  click("team-remove-rider-dialog-confirm");
  waitQuiet([&] { return teamSheet()->isBusy(); });
  ASSERT_EQ(rpcRequests("fn_admin_remove_rider_from_team").size(), 1);
  EXPECT_EQ(rpcRequests("fn_admin_remove_rider_from_team").first().json().toObject().keys(),
            QStringList{"p_team_rider"});
  EXPECT_EQ(textOf("team-status"), "Remove failed: The rider is under contract.");
  EXPECT_EQ(shown<QorTextLine>("team-status")->color(), QorColors::error());
}

// Each rider the finder lists shows his own account's e-mail: an address
// finds the one rider it belongs to, a rider who signs in shows the address
// he signs in with, and no address stands beside two riders.
TEST_F(AdminFlowTest, TheFinderShowsEachRiderHisOwnAddress) {
  signInWithContext("admin@demo.qorvane.test");
  openPage();
  const auto userRows = [&] {
    QList<QAbstractButton*> rows;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
      if (b->isVisible() && b->objectName().startsWith(u"admin-lookup-user-")) rows << b;
    return rows;
  };
  const QString felix = QStringLiteral("50000000-0000-4000-8000-000000000005");
  ASSERT_TRUE(backend.auth().user(felix).has_value());
  const struct {
    const char* query;
    const char* rider;
    QString line;
  } cases[] = {
      {"pavel.keller@", "50000000-0000-4000-8000-00000000000f",
       QStringLiteral("Pavel Keller · pavel.keller@riders.demo.qorvane.test")},
      {"ivo.petrov@", "50000000-0000-4000-8000-000000000029",
       QStringLiteral("Ivo Petrov · ivo.petrov@riders.demo.qorvane.test")},
      {"felix", "50000000-0000-4000-8000-000000000005",
       QStringLiteral("Felix Eriksen · ") + backend.auth().user(felix)->email},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.query);
    find(QString::fromLatin1(c.query));
    const QList<QAbstractButton*> rows = userRows();
    QStringList texts;
    for (QAbstractButton* b : rows) texts << b->text();
    ASSERT_EQ(rows.size(), 1) << texts.join(u" | ").toStdString();
    EXPECT_EQ(rows[0]->objectName(), QStringLiteral("admin-lookup-user-") + QLatin1String(c.rider));
    EXPECT_TRUE(texts[0].startsWith(c.line)) << texts[0].toStdString();
  }
  // The first riders by name, the way the finder opens: each address once.
  find(QString());
  QHash<QString, QString> byAddress;
  const QList<QAbstractButton*> rows = userRows();
  EXPECT_EQ(rows.size(), 20);
  for (QAbstractButton* b : rows) {
    const QStringList parts = b->text().split(QStringLiteral(" · "));
    ASSERT_GE(parts.size(), 2) << b->text().toStdString();
    const QString other = byAddress.value(parts[1]);
    EXPECT_TRUE(other.isEmpty()) << parts[1].toStdString() << " beside " << parts[0].toStdString() << " and "
                                 << other.toStdString();
    byAddress.insert(parts[1], parts[0]);
  }
  renderAll("admin_league_requests_finder");
}

// The finder's rows read from their start at every width: a row too long for
// the card shows its start and "…", and tells the rest in its tooltip and to
// assistive technology, so no name is cut at both ends.
TEST_F(AdminFlowTest, TheFinderRowsReadFromTheirStartAtEveryWidth) {
  signInWithContext("admin@demo.qorvane.test");
  openPage();
  find(QString());
  auto* card = window->findChild<AdminLookupCard*>();
  ASSERT_NE(card, nullptr);
  for (int width : {600, 900, 1400}) {
    SCOPED_TRACE(width);
    window->resize(width, 900);
    settle();
    int rows = 0;
    int cut = 0;
    for (QAbstractButton* b : card->findChildren<QAbstractButton*>()) {
      if (!b->isVisible() || !(b->objectName().startsWith(u"admin-lookup-user-") ||
                               b->objectName().startsWith(u"admin-lookup-team-")))
        continue;
      ++rows;
      auto* row = qobject_cast<QorRowButton*>(b);
      ASSERT_NE(row, nullptr) << b->objectName().toStdString() << " is not a row that reads from its start";
      const QString full = row->fullText();
      const QString shown = row->shownText();
      EXPECT_EQ(row->accessibleName(), full);
      EXPECT_LE(row->mapTo(card, QPoint(row->width(), 0)).x(), card->width()) << full.toStdString();
      if (shown == full) continue;
      ++cut;
      ASSERT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
      EXPECT_GE(shown.size(), 8) << shown.toStdString();
      EXPECT_TRUE(full.startsWith(shown.chopped(1))) << shown.toStdString() << " of " << full.toStdString();
      QToolTip::hideText();
      QHelpEvent hover(QEvent::ToolTip, QPoint(4, 4), row->mapToGlobal(QPoint(4, 4)));
      QApplication::sendEvent(row, &hover);
      EXPECT_EQ(QToolTip::isVisible() ? toolTipShownText(QToolTip::text()) : QString(), full) << "on hover";
    }
    QToolTip::hideText();
    EXPECT_GE(rows, 20);
    if (width == 600) EXPECT_GT(cut, 0) << "the longest rows are cut at 600 px";
  }
  renderAll("admin_finder_rows");
}

TEST_F(AdminFlowTest, AManagersPageSendsNoAdminRequest) {
  signInWithContext("manager@demo.qorvane.test");
  const qsizetype before = adminCalls();
  openPage();
  EXPECT_TRUE(shown("alr-admins-only"));
  EXPECT_FALSE(shown("admin-lookup-card"));
  EXPECT_FALSE(shown("league-request-7e000000-0000-4000-8000-000000000001"));
  EXPECT_EQ(adminCalls(), before);
  EXPECT_TRUE(rpcRequests("fn_admin_league_requests").isEmpty());
  renderAll("admin_requests_manager");
}

TEST_F(AdminFlowTest, TheFakeBackendRefusesAdminProceduresToAManager) {
  signInWithContext("manager@demo.qorvane.test");
  for (const char* name : {"fn_admin_set_ban", "fn_admin_set_role", "safe_credit_transfer", "fn_admin_league_requests",
                           "fn_rider_private_status", "fn_admin_remove_rider_from_team"}) {
    Settled<QJsonValue> answer = run(
        qor::settle(SupabaseService::client().rpc(QString::fromLatin1(name), QJsonObject{{"p_rider", kViktor}})), &clock);
    ASSERT_TRUE(answer.failure) << name;
    EXPECT_EQ(withException<Error>(answer.failure, [](const Error& e) { return e.code(); }, QString()), "42501") << name;
  }
}

}  // namespace
}  // namespace qor::test
