// The assist view over the demo league, through its real controls: who may
// use it, picking the subject, what each action sends (and refuses to
// send), the lookup's order, the line-up tool, and what a lost answer tells.
#include "app/core/team/team_context_service.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/widgets/admin_reason.h"
#include "app/core/widgets/disclosure/qor_collapsible_section.h"
#include "app/core/moderation/admin_console_flows.h"
#include "app/features/admin_console/assist/admin_assist_install.h"
#include "app/features/admin_console/assist/admin_assist_view.h"
#include "app/features/admin_console/console/admin_console_parts.h"
#include "app/features/admin_console/assist/assist_action_form.h"
#include "app/features/admin_console/assist/assist_api.h"
#include "app/features/admin_console/assist/assist_race_tools.h"
#include "app/features/admin_console/console/admin_console_api.h"
#include "app/features/admin_console/console/admin_loader.h"
#include "app/features/admin_console/console/admin_section_frame.h"
#include "lib/base/async.h"
#include "lib/base/unhandled.h"
#include "tests/app/features/view_window_fixture.h"
#include "tests/support/fake_backend/fake_faults.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace std::chrono_literals;

namespace qor::test {
namespace {

// Keys of rows in the demo league's tables. The tests both send them and look for them in widget
// names, so they must match the loaded data.
const QString kMara = QStringLiteral("60000000-0000-4000-8000-000000000001");
const QString kTomas = QStringLiteral("60000000-0000-4000-8000-000000000002");
const QString kHarbour = QStringLiteral("30000000-0000-4000-8000-000000000001");
// Upper and lower case are mixed in the last group; the real run expects the id to be sent exactly
// as typed.
const QString kTicket = QStringLiteral("0a1b2c3d-4e5f-4a6b-8c7d-9E8F7A6B5C4D");

class AdminAssistViewTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    loadDemoLeague();
    openWindow({1000, 900});
  }
  // The order matters: faults go and held replies are released first, so that open requests can
  // end; then the view is deleted while its window still stands. The clock moves on before the
  // demo league is left, so that delayed work runs while its data is there.
  void TearDown() override {
    backend.clearFaults();
    backend.releaseStalled();
    settle();
    delete view;
    closeWindow();
    clock.advance(1s);
    settle();
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }
  // The team context has to be loaded after signing in, as the view takes from it what the account
  // may do.
  void signIn(const char* email) {
    signInAs(email);
    ASSERT_TRUE(run(TeamContextService::instance().load()));
  }
  // Keeps only the newest view in the member, and TearDown deletes just that one. A test that
  // opens a second view must delete the first and null the pointer.
  AdminAssistView* open(std::optional<PickedRider> rider = {}, std::optional<PickedTeam> team = {}) {
    view = place(new AdminAssistView(rider, team));
    quiet();
    return view;
  }
  // Waits until the lookup is over, then moves the clock so that timed changes such as animations
  // come to rest. It reads view, so a view must be open.
  void quiet() {
    EXPECT_TRUE(waitFor([&] { return !view->loading(); }));
    clock.advance(400ms);
    settle();
  }
  // Toggles only a closed section, so calling it for a form that is already open does not shut it.
  void openForm(const QString& key) {
    auto* section = shown<QorCollapsibleSection>(QStringLiteral("assist-action-") + key);
    ASSERT_NE(section, nullptr) << key.toStdString();
    if (!section->isOpen()) section->toggle();
    clock.advance(400ms);
    settle();
  }
  // Holds dry runs as well as real ones; p_dry_run tells them apart. Lookups go to a function of
  // their own and are counted by lookups().
  QList<QJsonObject> runs() const { return rpcArgs(QStringLiteral("fn_admin_assist")); }
  int lookups() const { return int(rpcRequests(QStringLiteral("fn_admin_assist_lookup")).size()); }
  void writeReason(const QString& text) { view->reasonField()->editor()->setPlainText(text); }
  void ticket(const QString& text) { view->ticketField()->setText(text); }
  void pass() {
    clock.advance(400ms);
    settle();
  }
  // setTable replaces the whole table, so the new row is added to the roles already there;
  // otherwise the other accounts would lose theirs.
  void giveRole(const QString& riderId, const char* role) {
    QJsonArray roles = backend.table("rider_roles");
    roles.append(QJsonObject{{"rider_id", riderId}, {"role", role}, {"scope_type", "league"}, {"scope_id", QJsonValue::Null}});
    backend.setTable("rider_roles", roles);
  }
  QJsonObject riderRow(const QString& id) const { return backend.rowById(QStringLiteral("riders"), id); }
  AdminAssistView* view = nullptr;
};

TEST_F(AdminAssistViewTest, OnlyLeagueAdminsAndSupportAdminsAssistAndSupportIsNarrowed) {
  signIn("press@demo.qorvane.test");
  open();
  EXPECT_FALSE(view->allowed());
  EXPECT_TRUE(shown("admin-only-notice"));
  EXPECT_FALSE(shown("assist-pick-rider"));
  delete view;
  view = nullptr;
  // A support admin sees the whole view, without the kit designer and the line-up.
  giveRole(kTomas, "support");
  // Drops the context of the account before, so the next sign-in reads the roles afresh, with the
  // support role just given.
  TeamContextService::instance().clear();
  signIn("rider@demo.qorvane.test");
  open(std::nullopt, PickedTeam{kHarbour, "Harbour Flyers"});
  ASSERT_TRUE(view->allowed());
  EXPECT_FALSE(view->leagueAdmin());
  EXPECT_TRUE(view->teamMode()) << "a team alone: team mode";
  ASSERT_TRUE(shown("assist-team-summary"));
  openForm("kit");
  // The form itself can be opened by a support admin, but its button stays off; the line-up
  // section is left out altogether.
  EXPECT_FALSE(enabled("assist-run-kit"));
  EXPECT_FALSE(shown("assist-action-lineup"));
  // The server refuses what a support admin may not do.
  EXPECT_THROW(run(AdminConsoleApi::instance().unlockLineup("s1", kHarbour, "Asked")), std::exception);
}

TEST_F(AdminAssistViewTest, TheStartingModeFollowsWhatTheSheetGave) {
  signIn("admin@demo.qorvane.test");
  struct Case {
    bool rider;
    bool team;
    bool teamMode;
    const char* card;
  };
  // A rider wins over a team: with both given the view starts in rider mode. A team alone starts
  // in team mode.
  for (const Case c : {Case{true, false, false, "assist-rider-summary"}, Case{false, true, true, "assist-team-summary"},
                       Case{true, true, false, "assist-rider-summary"}}) {
    open(c.rider ? std::optional(PickedRider{kMara, "Mara Lind"}) : std::nullopt,
         c.team ? std::optional(PickedTeam{kHarbour, "Harbour Flyers"}) : std::nullopt);
    EXPECT_EQ(view->teamMode(), c.teamMode);
    EXPECT_TRUE(shown(QString::fromLatin1(c.card))) << c.card;
    // The switch between the two modes appears only when there is both a rider and a team to
    // switch between.
    EXPECT_EQ(shown("assist-mode") != nullptr, c.rider && c.team);
    delete view;
    view = nullptr;
  }
  // With both, "The team" switches to the team's lookup and actions.
  open(PickedRider{kMara, "Mara Lind"}, PickedTeam{kHarbour, "Harbour Flyers"});
  click("assist-mode-team");
  quiet();
  EXPECT_TRUE(shown("assist-team-summary"));
  EXPECT_TRUE(shown<AdminCard>("assist-team-summary")->title().startsWith("Harbour Flyers"));
  EXPECT_TRUE(shown("assist-action-team_basics"));
  EXPECT_FALSE(shown("assist-action-profile"));
}

TEST_F(AdminAssistViewTest, AnAdminPicksARiderAndFixesTheirZwiftIdWithoutEverUnlinkingByTypo) {
  signIn("admin@demo.qorvane.test");
  open();
  EXPECT_EQ(shown<AdminCard>("assist-who")->title(), "1 · Who needs help?");
  EXPECT_TRUE(shown("assist-then"));
  click("assist-pick-rider");
  clock.advance(400ms);
  settle();
  EXPECT_EQ(textOf("rider-picker-title"), "Who asked for help?");
  shown<QLineEdit>("rider-picker-field")->setText("Mara");
  clock.advance(300ms);
  ASSERT_TRUE(waitFor([&] { return shown("rider-picker-" + kMara) != nullptr; }));
  shown<QCheckBox>("rider-picker-" + kMara)->click();
  ASSERT_TRUE(waitFor([&] { return shown("assist-rider-summary") != nullptr; }));
  quiet();
  EXPECT_EQ(shown<AdminCard>("assist-who")->title(), "1 · Helping: Mara Lind");
  const QString detail = *shown<AdminCard>("assist-rider-summary")->detail();
  EXPECT_TRUE(detail.contains("Zwift ID 4012345")) << detail.toStdString();
  EXPECT_TRUE(detail.contains("Rides for Harbour Flyers")) << detail.toStdString();
  renderAcross("k3-assist-rider");

  openForm("zwift_id");
  EXPECT_EQ(shown<QLineEdit>("assist-zwift_id-zwift_id")->text(), "4012345");
  // Forgets the requests made by opening and picking, so that runs() and lookups() count only what
  // the form sends from here on.
  backend.clearRequests();
  // No reason: nothing is sent.
  click("assist-run-zwift_id");
  settle();
  EXPECT_EQ(snackText(), "Write why first (top of the page): it is logged with every action.");
  EXPECT_TRUE(runs().isEmpty());
  // The blanks at both ends are there to be cut: the real run below expects the reason without
  // them.
  writeReason("  Ticket: could not find where to set the Zwift ID ");
  // What is typed, whether it may be sent, and the zwift_id expected in p_args. A JSON null there
  // means unlink.
  struct Case {
    const char* typed;
    bool sent;
    QJsonValue id;
  };
  // Text with anything but digits is refused as a whole: "ID: 1234" is not reduced to 1234. Only a
  // field left empty counts as a wish to unlink, so a typo cannot do it.
  for (const Case& c : {Case{"12a", false, {}}, Case{"ID: 1234", false, {}}, Case{"4012399", true, 4012399},
                       Case{"", true, QJsonValue::Null}}) {
    backend.clearRequests();
    type("assist-zwift_id-zwift_id", c.typed);
    click("assist-check-zwift_id");
    if (c.sent) {
      // The preview of the dry run holds the form until it closes.
      ASSERT_TRUE(waitFor([&] { return topLayer() != nullptr; })) << c.typed;
      pass();
      ASSERT_EQ(runs().size(), 1) << c.typed;
      // A missing key would read as undefined, which is not equal to null, so the empty case also
      // proves that zwift_id is really sent.
      EXPECT_EQ(runs().first().value(u"p_args").toObject().value(u"zwift_id"), c.id) << c.typed;
      EXPECT_TRUE(runs().first().value(u"p_dry_run").toBool());
      topLayer()->close();
    }
    // In the cases that are sent the button is off until the preview has closed, so the next pass
    // must wait for it before it types.
    ASSERT_TRUE(waitFor([&] { return enabled("assist-check-zwift_id"); }));
    pass();
    if (!c.sent) {
      EXPECT_TRUE(runs().isEmpty()) << c.typed;
      EXPECT_EQ(textOf("assist-zwift_id-error"), "A Zwift ID is digits only, like 1234567. Leave it empty to unlink.")
          << c.typed;
    } else {
      EXPECT_FALSE(shown("assist-zwift_id-error")) << c.typed;
    }
  }
  EXPECT_EQ(lookups(), 0) << "a dry run never reloads";
  // The real run: the ticket travels only in its true form, the view reloads.
  const QList<QPair<QString, QJsonValue>> tickets{{kTicket.left(35), QJsonValue::Null}, {kTicket, kTicket}};
  // The first ticket is one character short of the 36 an id has. The action still runs, but
  // p_ticket goes out as null; the full id is passed on unchanged.
  for (const auto& [typed, want] : tickets) {
    backend.clearRequests();
    ticket(typed);
    type("assist-zwift_id-zwift_id", "4012399");
    click("assist-run-zwift_id");
    // One lookup after the run is the reload that follows a real action. Waiting for its end as
    // well keeps the checks off a half-built view.
    ASSERT_TRUE(waitFor([&] { return lookups() == 1 && !view->loading(); }));
    quiet();
    ASSERT_EQ(runs().size(), 1);
    const QJsonObject sent = runs().first();
    EXPECT_EQ(sent.value(u"p_ticket"), want) << typed.toStdString();
    EXPECT_EQ(sent.value(u"p_reason").toString(), "Ticket: could not find where to set the Zwift ID");
    EXPECT_EQ(sent.value(u"p_rider").toString(), kMara);
    // isNull() is false for a missing key, so p_team has to be sent as an explicit null.
    EXPECT_TRUE(sent.value(u"p_team").isNull());
    EXPECT_EQ(snackText(), "Done. They get a Mail: \"Zwift ID 4012399 linked\".");
    // The reload builds the forms anew, so the section is opened again for the next pass and for
    // the field check after the loop.
    openForm("zwift_id");
  }
  EXPECT_EQ(riderRow(kMara).value(u"zwift_id").toInteger(), 4012399);
  EXPECT_EQ(shown<QLineEdit>("assist-zwift_id-zwift_id")->text(), "4012399") << "the forms start from the new lookup";
}

TEST_F(AdminAssistViewTest, APickOfAnotherRiderStartsAfreshAndOnlyTheNewestLookupCounts) {
  signIn("admin@demo.qorvane.test");
  open(PickedRider{kMara, "Mara Lind"});
  writeReason("For Mara");
  ticket(kTicket);
  openForm("profile");
  type("assist-profile-location", "Somewhere");
  // Holds back one reply, that of the lookup for Tomas started next. The lookup for Mara that
  // follows is answered normally and so overtakes it.
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_admin_assist_lookup"), 1);
  view->setRider(PickedRider{kTomas, "Tomas Reyes"});
  view->setRider(PickedRider{kMara, "Mara Lind"});  // a second quick pick, answered first
  ASSERT_TRUE(waitFor([&] { return !view->loading(); }));
  // The late reply for Tomas arrives now, after Mara's has been shown, and must change nothing.
  backend.releaseStalled();
  quiet();
  // The pick ended at the rider it began with, yet the reason is gone: each pick clears it, even
  // when the same person comes back.
  EXPECT_EQ(view->reasonField()->text(), "") << "the reason belongs to the subject before";
  EXPECT_EQ(view->ticketField()->text(), "");
  view->setRider(PickedRider{kTomas, "Tomas Reyes"});
  quiet();
  EXPECT_EQ(shown<AdminCard>("assist-rider-summary")->title(), "Tomas Reyes");
  openForm("profile");
  EXPECT_NE(shown<QLineEdit>("assist-profile-location")->text(), "Somewhere");
  // A stale answer of an older lookup never replaces the newer one.
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_admin_assist_lookup"), 1);
  view->setRider(PickedRider{kMara, "Mara Lind"});
  // Lets the lookup for Mara go out first, so that it is the one held back and not the lookup for
  // Tomas.
  settle();
  view->setRider(PickedRider{kTomas, "Tomas Reyes"});
  ASSERT_TRUE(waitFor([&] { return shown("assist-rider-summary") && !view->loading(); }));
  backend.releaseStalled();
  quiet();
  EXPECT_EQ(shown<AdminCard>("assist-rider-summary")->title(), "Tomas Reyes");
}

TEST_F(AdminAssistViewTest, ProfileChecksAndTypoedBirthYearsAndTheJoinAndKitSteps) {
  signIn("admin@demo.qorvane.test");
  open(PickedRider{kTomas, "Tomas Reyes"});
  writeReason("Asked in Discord");
  openForm("profile");
  backend.clearRequests();
  click("assist-check-profile");
  ASSERT_TRUE(waitFor([&] { return topLayer() != nullptr; }));
  pass();
  ASSERT_EQ(runs().size(), 1);
  // The form sends only fields that differ from the lookup, so an untouched form gives an empty
  // object.
  EXPECT_TRUE(runs().first().value(u"p_args").toObject().isEmpty()) << "nothing changed: empty arguments";
  topLayer()->close();
  pass();
  // The third character is the letter o. Taken as no year at all, it would be sent as a change
  // that empties the field, so the form has to refuse it.
  type("assist-profile-birth_year", "19o0");
  backend.clearRequests();
  click("assist-run-profile");
  settle();
  EXPECT_TRUE(runs().isEmpty()) << "a typo never clears the birth year";
  EXPECT_EQ(textOf("assist-profile-error"), "The birth year is a number, like 1990.");
  // "join" without a team sends nothing.
  openForm("join");
  click("assist-run-join");
  settle();
  // Nothing has been cleared since the birth year typo, so this covers both refused clicks.
  EXPECT_TRUE(runs().isEmpty());
  // Team mode: the kit designer needs the reason like every other step.
  view->setTeam(PickedTeam{kHarbour, "Harbour Flyers"});
  quiet();
  openForm("kit");
  click("assist-run-kit");
  settle();
  // The reason written for Tomas went away when the subject changed to the team, which is why this
  // click is refused.
  EXPECT_EQ(snackText(), "Write why first (top of the page): it is logged with every action.");
  renderAcross("k3-assist-team");
}

TEST_F(AdminAssistViewTest, ALostAnswerIsReReadBeforeTheButtonsComeBack) {
  signIn("admin@demo.qorvane.test");
  open(PickedRider{kTomas, "Tomas Reyes"});
  writeReason("Asked by mail");
  openForm("onboarding_reset");
  backend.clearRequests();
  // The prefix also fits the path of fn_admin_assist_lookup. With times = 1 the action uses up the
  // fault, and the lookup that follows gets through; a higher count would break the re-read as
  // well.
  backend.addFault({.kind = FakeFault::Kind::DropBeforeHeaders,
                    .pathPrefix = QStringLiteral("/rest/v1/rpc/fn_admin_assist"),
                    .times = 1});
  click("assist-run-onboarding_reset");
  settle();
  EXPECT_FALSE(enabled("assist-run-onboarding_reset")) << "off from the tap to the answer";
  ASSERT_TRUE(waitFor([&] { return !snackText().isEmpty(); }));
  quiet();
  EXPECT_EQ(snackText(), adminActionUnknownText());
  // The lookup from opening the view was cleared above, so this one is the re-read after the lost
  // answer.
  EXPECT_EQ(lookups(), 1) << "the state is read again";
}

TEST_F(AdminAssistViewTest, TheLineUpToolNumbersStartersAndNeedsReasonAndStage) {
  signIn("admin@demo.qorvane.test");
  const QDateTime now = qor::clock().nowDateTime().toUTC();
  QJsonArray stages;
  // Minutes are counted from now, so a negative number is a stage that has already started.
  const auto stage = [&](const char* id, int number, qint64 minutes) {
    stages.append(QJsonObject{{"id", id}, {"name", QStringLiteral("Stage %1").arg(number)}, {"stage_number", number},
                              {"race_date", now.addSecs(minutes * 60).toString(Qt::ISODateWithMs)}});
  };
  stage("past61", 1, -61);
  stage("past30", 2, -30);
  // 60 * 24 * (i + 1) minutes are whole days: next0 starts in one day as stage 3, next5 in six
  // days as stage 8.
  for (int i = 0; i < 6; ++i) stage(QString("next%1").arg(i).toLatin1().constData(), 3 + i, 60 * 24 * (i + 1));
  backend.setTable("stages", stages);
  open(std::nullopt, PickedTeam{kHarbour, "Harbour Flyers"});
  openForm("lineup");
  auto* tool = view->findChild<AssistLineupTool*>();
  ASSERT_NE(tool, nullptr);
  ASSERT_TRUE(waitFor([&] { return tool->loaded(); }));
  settle();
  EXPECT_TRUE(shown("lineup-stage-past30")) << "started 30 min ago: still offered";
  EXPECT_FALSE(shown("lineup-stage-past61"));
  // The stage begun 30 minutes ago takes one of the six places and next0 to next4 take the other
  // five, so next5 falls out.
  EXPECT_FALSE(shown("lineup-stage-next5")) << "six stages at most, nearest first";
  QList<QCheckBox*> riders;
  for (QCheckBox* b : allShown<QCheckBox>(QString()))
    if (b->objectName().startsWith(u"lineup-rider-")) riders << b;
  ASSERT_GE(riders.size(), 3);
  // Drops the 13 characters of "lineup-rider-" and leaves the rider's id.
  const QString a = riders[0]->objectName().mid(13), b = riders[1]->objectName().mid(13), c = riders[2]->objectName().mid(13);
  // Tapped in another order than they are listed, to show that the order of the taps sets the
  // places.
  for (const QString& id : {c, a, b}) {
    shown<QCheckBox>("lineup-rider-" + id)->click();
    settle();
  }
  EXPECT_EQ(tool->starters(), (QStringList{c, a, b}));
  // A second tap takes the rider out, and those behind close the gap: c, a, b becomes c, b.
  shown<QCheckBox>("lineup-rider-" + a)->click();
  settle();
  EXPECT_EQ(tool->starters(), (QStringList{c, b}));
  EXPECT_TRUE(shown<QCheckBox>("lineup-rider-" + b)->text().startsWith("2. ")) << "B moves up";
  backend.clearRequests();
  click("lineup-unlock");
  settle();
  EXPECT_EQ(snackText(), "Pick the stage (and the riders), and write why at the top first.");
  click("lineup-stage-past30");
  settle();
  click("lineup-unlock");
  settle();
  EXPECT_TRUE(rpcRequests("fn_admin_unlock_lineup").isEmpty()) << "no reason yet";
  writeReason("Their DS was ill");
  click("lineup-set");
  ASSERT_TRUE(waitFor([&] { return snackText() == "Line-up set"; }));
  const QJsonObject sent = rpcRequests("fn_admin_set_lineup").first().json().toObject();
  EXPECT_EQ(sent.value(u"p_stage").toString(), "past30");
  const QJsonArray slots = sent.value(u"p_riders").toArray();
  // Slots count from 1 in the order of the starters, so the second entry, b, carries slot 2.
  ASSERT_EQ(slots.size(), 2);
  EXPECT_EQ(slots[0].toObject().value(u"rider_id").toString(), c);
  EXPECT_EQ(slots[1].toObject().value(u"slot").toInt(), 2);
  EXPECT_FALSE(slots[1].toObject().value(u"reserve").toBool());
  settle();
  click("lineup-unlock");
  ASSERT_TRUE(waitFor([&] { return snackText() == "Line-up open for an hour"; }));
  EXPECT_EQ(rpcRequests("fn_admin_unlock_lineup").first().json().toObject().value(u"p_minutes").toInt(), 60);
}

TEST_F(AdminAssistViewTest, TheAvailabilityPickerOffersTheRidersRacesAndRetriesAFailedRead) {
  signIn("admin@demo.qorvane.test");
  const QDateTime now = qor::clock().nowDateTime().toUTC();
  backend.setTable("stages", QJsonArray{QJsonObject{{"id", "s9"}, {"name", "Climb"}, {"stage_number", 9},
                                                    {"race_date", now.addDays(2).toString(Qt::ISODateWithMs)}}});
  QList<AssistValues> reports;
  // A failed read is told, not shown as "no race".
  backend.failWith(QStringLiteral("/rest/v1/stages"), 500, R"({"message":"boom"})", 1);
  auto* picker = place(new AssistAvailabilityPicker(std::nullopt, [&](AssistValues v) { reports << v; }));
  ASSERT_TRUE(waitFor([&] { return picker->loaded(); }));
  settle();
  EXPECT_TRUE(shown("assist-availability-error"));
  EXPECT_FALSE(shown("assist-race-none"));
  click("load-error-retry");
  ASSERT_TRUE(waitFor([&] { return shown("assist-race-s9") != nullptr; }));
  settle();
  EXPECT_TRUE(backend.requestsTo("/rest/v1/team_events").isEmpty()) << "no team: league stages only";
  EXPECT_EQ(picker->races().size(), 1);
  EXPECT_EQ(picker->races().first().label, "Stage 9 · Climb");
  click("assist-answer-maybe");
  settle();
  ASSERT_EQ(reports.size(), 1);
  // The picker reports each change, but gives empty values until both an answer and a race are
  // chosen, so half a choice cannot be sent.
  EXPECT_TRUE(reports.last().isEmpty()) << "an answer before a race: no race sent";
  click("assist-race-s9");
  settle();
  EXPECT_EQ(reports.last().value("kind"), "stage");
  EXPECT_EQ(reports.last().value("id"), "s9");
  // The answer given before the race was kept; picking the race completes the report without
  // asking again.
  EXPECT_EQ(reports.last().value("status"), "maybe");
}

TEST_F(AdminAssistViewTest, TheUserSheetOpensTheAssistPageForItsRider) {
  signIn("admin@demo.qorvane.test");
  // Detached, because the test has to work on the page while the task that opened it may still be
  // running.
  startDetached(openAssistPage(window.get(), PickedRider{kTomas, "Tomas Reyes"}, std::nullopt));
  ASSERT_TRUE(waitFor([&] { return shown("assist-rider-summary") != nullptr; }));
  clock.advance(400ms);
  settle();
  EXPECT_EQ(textOf("assist-page-title"), "Assist · Tomas Reyes");
  EXPECT_EQ(shown<AdminCard>("assist-rider-summary")->title(), "Tomas Reyes");
  click("assist-page-close");
  clock.advance(400ms);
  settle();
  EXPECT_FALSE(shown("assist-page"));
}

TEST_F(AdminAssistViewTest, TheConsoleAndTheSheetsGetTheAssistViewAndTheRiderFlows) {
  signIn("admin@demo.qorvane.test");
  installAdminAssistParts();
  const AdminPartBuilder* part = adminConsolePart("assist", "assist");
  ASSERT_NE(part, nullptr);
  QWidget* body = place((*part)(AdminPartContext{}));
  EXPECT_NE(qobject_cast<AdminAssistView*>(body), nullptr);
  EXPECT_TRUE(shown("assist-then")) << "empty at first";
  // This view was built by the part and never stored in the view member, so TearDown would not
  // delete it.
  delete body;
  const AdminConsoleFlows& flows = AdminConsoleFlows::installed();
  EXPECT_TRUE(flows.assistRider && flows.assistTeam && flows.eraseRider && flows.mergeRider);
  // The flows are shared by the whole process; installing an empty set keeps them from reaching
  // the tests that follow.
  AdminConsoleFlows::install({});
}

TEST_F(AdminAssistViewTest, TicketIds) {
  // Blanks around an id are forgiven. Length alone is not enough: 36 dashes and 36 letters without
  // dashes both fail, as does an id one character short.
  const QList<QPair<QString, bool>> cases{{kTicket, true},          {" " + kTicket + " ", true},
                                          {kTicket.left(35), false}, {QString(36, u'-'), false},
                                          {QString(36, u'a'), false}, {"", false}};
  for (const auto& [text, ok] : cases) EXPECT_EQ(assistTicketId(text).has_value(), ok) << text.toStdString();
}

}  // namespace
}  // namespace qor::test
