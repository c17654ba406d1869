// The asks waiting for the demo league's newcomer on the manager home: a
// sign-on request from a team outside the League and an invitation by
// Zwift ID from a League team, answered yes and no as a rider answers them.
#include "app/core/account/sign_out.h"
#include "app/core/backend/auth_revision.h"
#include "app/core/invites/supabase_invite_service.h"
#include "app/core/moments/qor_moment_kinds.h"
#include "tests/app/features/joining/newcomer_home_fixture.h"

using namespace std::chrono_literals;

namespace qor {
namespace {

const QString kSignOnAsk = QStringLiteral("34000000-0000-4000-8000-000000000001");  // Tuesday Night Club, by name
const QString kZwiftAsk = QStringLiteral("34000000-0000-4000-8000-000000000002");   // Ridge Runners, by Zwift ID

class InviteAsksHomeE2eTest : public test::NewcomerHomeE2eTest {
 protected:
  QJsonObject expectedRow(const QString& id) const { return row(QStringLiteral("team_expected"), "id", id); }
  void giveNewcomerZwiftId() {
    QJsonArray riders = backend.table(QStringLiteral("riders"));
    for (qsizetype i = 0; i < riders.size(); ++i) {
      QJsonObject r = riders[i].toObject();
      if (r.value("id").toString() == test::kNewcomer) r.insert("zwift_id", 5550133.0);
      riders[i] = r;
    }
    backend.setTable(QStringLiteral("riders"), riders);
  }
  QString noteText(const QString& key) const {
    auto* note = shown(key);
    return note ? note->accessibleName() : QString();
  }
};

TEST_F(InviteAsksHomeE2eTest, TheNewcomerSeesBothAsksWithWhatAnswerMeans) {
  openHome();
  ASSERT_NE(shown(QStringLiteral("sign-on-ask-") + kSignOnAsk), nullptr);
  EXPECT_EQ(labelText(QStringLiteral("sign-on-ask-title-") + kSignOnAsk), "Sign-on request from Tuesday Night Club");
  EXPECT_EQ(labelText(QStringLiteral("sign-on-ask-by-") + kSignOnAsk), "TNC") << "no sender: the tag alone";
  EXPECT_EQ(labelText(QStringLiteral("sign-on-ask-note-text-") + kSignOnAsk),
            "\"We ride Tuesdays at 19:00 and could use a baroudeur like you.\"");
  EXPECT_EQ(labelText(QStringLiteral("sign-on-ask-what-") + kSignOnAsk),
            "Accepting puts you on their roster right away: no contract, no cost. You can leave any time.");
  EXPECT_TRUE(labelText(QStringLiteral("sign-on-ask-open-") + kSignOnAsk).startsWith("Open until "));
  EXPECT_EQ(shown<QPushButton>(QStringLiteral("sign-on-accept-") + kSignOnAsk)->text(), "Accept");
  ASSERT_NE(shown(QStringLiteral("invite-ask-") + kZwiftAsk), nullptr);
  EXPECT_EQ(labelText(QStringLiteral("invite-ask-title-") + kZwiftAsk), "Ridge Runners invited you to join");
  EXPECT_EQ(shown<QPushButton>(QStringLiteral("invite-ask-yes-") + kZwiftAsk)->text(), "Apply");
  auto* home = shown(QStringLiteral("home-entry-get-started"));
  if (home) {
    EXPECT_LT(home->mapToGlobal(QPoint()).y(), section()->mapToGlobal(QPoint()).y()) << "below the get-started card";
  }
  renderEach(QStringLiteral("invite_asks_home"));
}

// A sign-out resets the Zwift status the section listens to: the asks are
// not read again once the session has gone.
TEST_F(InviteAsksHomeE2eTest, ASignOutReadsNoAsksWithoutTheSession) {
  openHome();
  AuthRevisionListener listener;  // runs the per-user resets, as the app's does
  const qsizetype before = rpcRequests(QStringLiteral("fn_my_invite_asks")).size();
  ASSERT_GT(before, 0);
  test::run(signOutUser());
  settle();
  const QList<test::FakeRequest> reads = rpcRequests(QStringLiteral("fn_my_invite_asks"));
  for (qsizetype i = before; i < reads.size(); ++i)
    EXPECT_FALSE(reads[i].userId.isEmpty()) << "an asks read without a valid token";
}

TEST_F(InviteAsksHomeE2eTest, AcceptingASignOnRequestJoinsTheTeamAndGoesToMyTeam) {
  openHome();
  click(QStringLiteral("sign-on-accept-") + kSignOnAsk);
  EXPECT_TRUE(waitFor([&] { return location() == QStringLiteral("/my-team"); }));
  EXPECT_EQ(rpcRequests(QStringLiteral("fn_answer_invite_ask")).last().json().toObject(),
            (QJsonObject{{"p_expected", kSignOnAsk}, {"p_accept", true}}));
  EXPECT_EQ(expectedRow(kSignOnAsk).value("status").toString(), "joined");
  EXPECT_TRUE(ledger.isSeen(moment::welcome.onceKey(test::kTuesdayClub)));
}

// A no to an invitation by Zwift ID blocks the team's invites, so it asks
// first, as the invite page does; a no to a sign-on request asks its own way.
TEST_F(InviteAsksHomeE2eTest, EachNoAsksFirstAndACancelSendsNothing) {
  struct Case {
    QString ask;
    QString noButton;
    QString dialog;
    QString dialogTitle;
    QString cancel;
    QString confirm;
    QString note;
    QString announcement;
  };
  const Case cases[] = {
      {kZwiftAsk, QStringLiteral("invite-ask-no-") + kZwiftAsk, QStringLiteral("invite-no-dialog"),
       QStringLiteral("Say no to Ridge Runners?"), QStringLiteral("invite-no-cancel"),
       QStringLiteral("invite-no-confirm"), QStringLiteral("You said no to Ridge Runners. Answer saved."),
       QStringLiteral("Answer saved")},
      {kSignOnAsk, QStringLiteral("sign-on-decline-") + kSignOnAsk, QStringLiteral("sign-on-decline-dialog"),
       QStringLiteral("Decline the request from Tuesday Night Club?"), QStringLiteral("sign-on-decline-cancel"),
       QStringLiteral("sign-on-decline-confirm"),
       QStringLiteral("You said no to Tuesday Night Club. They are told. Their staff can ask you again later."),
       QStringLiteral("Request from Tuesday Night Club declined")},
  };
  openHome();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ask.toStdString());
    const int before = calls(QStringLiteral("fn_answer_invite_ask"));
    click(c.noButton);
    ASSERT_TRUE(waitFor([&] { return shown(c.dialog) != nullptr; }));
    EXPECT_TRUE(shown(c.dialog)->findChild<QLabel*>() != nullptr);
    bool titled = false;
    for (QLabel* l : shown(c.dialog)->findChildren<QLabel*>()) titled |= l->text() == c.dialogTitle;
    EXPECT_TRUE(titled);
    click(c.cancel);
    ASSERT_TRUE(waitFor([&] { return shown(c.dialog) == nullptr; }));
    clock.advance(1s);
    settle();
    EXPECT_EQ(calls(QStringLiteral("fn_answer_invite_ask")), before) << "a cancelled no sends nothing";

    click(c.noButton);
    ASSERT_TRUE(waitFor([&] { return shown(c.dialog) != nullptr; }));
    click(c.confirm);
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("invite-ask-declined-") + c.ask) != nullptr; }));
    EXPECT_EQ(noteText(QStringLiteral("invite-ask-declined-") + c.ask), c.note);
    EXPECT_EQ(expectedRow(c.ask).value("status").toString(), "declined");
    EXPECT_TRUE(announced.contains(c.announcement));
    clock.advance(1s);
    settle();
  }
  renderEach(QStringLiteral("invite_asks_declined"));
}

TEST_F(InviteAsksHomeE2eTest, ALeagueTeamsYesBecomesAnApplicationThatLeaves) {
  withdrawNewcomersApplication();
  giveNewcomerZwiftId();
  openHome();
  click(QStringLiteral("invite-ask-yes-") + kZwiftAsk);
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("invite-ask-applied-") + kZwiftAsk) != nullptr; }));
  EXPECT_EQ(labelText(QStringLiteral("invite-ask-applied-text-") + kZwiftAsk), "Application sent to Ridge Runners");
  EXPECT_TRUE(announced.contains("Application sent to Ridge Runners"));
  EXPECT_EQ(location(), QStringLiteral("/"));
  clock.advance(1200ms);
  settle();
  clock.advance(1s);
  settle();
  EXPECT_TRUE(waitFor([&] { return shown(QStringLiteral("invite-ask-applied-") + kZwiftAsk) == nullptr; }));
  EXPECT_EQ(section()->asks().size(), 1) << "the answered ask is gone; the other stays";
}

// The yes to Ridge Runners' invitation, with her application to Coastline
// Velo still waiting, is refused in the direct application's words and files
// nothing (one application waits at a time). Once that one is withdrawn the
// yes files the application Join a Team shows her, the invitation is
// answered there too (no second "Apply"), and the backend finds nothing to
// answer a second time.
TEST_F(InviteAsksHomeE2eTest, AYesWaitsForHerOtherApplicationThenShowsAsHerApplicationOnJoinATeam) {
  giveNewcomerZwiftId();
  openHome();
  const qsizetype applications = backend.table(QStringLiteral("team_applications")).size();
  click(QStringLiteral("invite-ask-yes-") + kZwiftAsk);
  ASSERT_TRUE(waitFor([&] { return !snackText().isEmpty(); }));
  EXPECT_EQ(snackText(), QStringLiteral("You have a pending application to Coastline Velo \u2014 withdraw it first."));
  EXPECT_EQ(shown(QStringLiteral("invite-ask-applied-") + kZwiftAsk), nullptr);
  EXPECT_EQ(expectedRow(kZwiftAsk).value("status").toString(), "invited");
  EXPECT_EQ(backend.table(QStringLiteral("team_applications")).size(), applications) << "nothing filed";
  closeDialogs();
  window.reset();

  withdrawNewcomersApplication();
  openHome();
  click(QStringLiteral("invite-ask-yes-") + kZwiftAsk);
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("invite-ask-applied-") + kZwiftAsk) != nullptr; }));
  EXPECT_EQ(expectedRow(kZwiftAsk).value("status").toString(), "applied");
  closeDialogs();
  window.reset();

  openApp(QStringLiteral("/join"));
  ASSERT_TRUE(waitFor([&] {
    return shown(QStringLiteral("my-application")) != nullptr && shown(QStringLiteral("invite-ask-section")) != nullptr;
  }));
  clock.advance(1s);
  settle();
  EXPECT_EQ(labelText(QStringLiteral("my-application-text")),
            "Your application to Ridge Runners is waiting for a decision.");
  EXPECT_EQ(shown(QStringLiteral("invite-ask-yes-") + kZwiftAsk), nullptr) << "an answered invitation is answered";
  const qsizetype before = backend.table(QStringLiteral("team_applications")).size();
  const InviteOutcome again = test::run(SupabaseInviteService().answerAsk(kZwiftAsk, true));
  EXPECT_EQ(again.outcome, QStringLiteral("invalid"));
  EXPECT_EQ(backend.table(QStringLiteral("team_applications")).size(), before) << "no second application";
}

// A League team takes no rider without a Zwift ID, invited or not: the yes
// is refused with a plain snack bar in the user's words (no action on it),
// and the ask stays open.
TEST_F(InviteAsksHomeE2eTest, ALeagueTeamsYesWithoutAZwiftIdSaysWhyAndAppliesNowhere) {
  withdrawNewcomersApplication();
  openHome();
  click(QStringLiteral("invite-ask-yes-") + kZwiftAsk);
  ASSERT_TRUE(waitFor([&] { return !snackText().isEmpty(); }));
  EXPECT_EQ(snackText(), "Link your Zwift ID before applying to a team that races the League");
  EXPECT_EQ(shown<QPushButton>(QStringLiteral("snack-bar-action")), nullptr) << "a plain snack bar";
  EXPECT_EQ(shown(QStringLiteral("invite-ask-applied-") + kZwiftAsk), nullptr);
  EXPECT_EQ(expectedRow(kZwiftAsk).value("status").toString(), "invited");
  for (const QJsonValue& v : backend.table(QStringLiteral("team_applications")))
    EXPECT_NE(v.toObject().value("rider_id").toString(), test::kNewcomer) << "no application was filed";
  EXPECT_TRUE(shown<QPushButton>(QStringLiteral("invite-ask-yes-") + kZwiftAsk)->isEnabled()) << "she can try again";
}

// A yes the server cannot take is not a no: it says why in the invite page's
// words, fires no "declined" moment and leaves the team's invites open.
TEST_F(InviteAsksHomeE2eTest, AYesThatComesBackExpiredOrUsedUpIsNoNo) {
  struct Case {
    const char* outcome;
    const char* note;
  };
  const Case cases[] = {
      {"expired", "Invite expired. This invite link has expired — ask Ridge Runners for a new one."},
      {"used_up", "Invite used up. This invite link has been used up — ask Ridge Runners for a new one."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.outcome);
    backend.setRpcResult(QStringLiteral("fn_answer_invite_ask"), QJsonObject{{"outcome", c.outcome}});
    announced.clear();
    openHome();
    click(QStringLiteral("invite-ask-yes-") + kZwiftAsk);
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("invite-ask-ended-") + kZwiftAsk) != nullptr; }));
    EXPECT_EQ(noteText(QStringLiteral("invite-ask-ended-") + kZwiftAsk), QString::fromUtf8(c.note));
    EXPECT_EQ(shown(QStringLiteral("invite-ask-declined-") + kZwiftAsk), nullptr);
    EXPECT_FALSE(announced.contains("Answer saved"));
    for (const QJsonValue& block : backend.table(QStringLiteral("team_invite_blocks")))
      EXPECT_NE(block.toObject().value("rider_id").toString(), test::kNewcomer) << "a yes blocks nobody";
    window.reset();
    TeamContextService::instance().clear();
  }
}

// The section shows the asks the backend lists, and the backend's rows say
// which are still open: once she applies to Ridge Runners on her own, their
// invitation is answered with that application ("applied"), so neither the
// home nor the join page offers it as a second way in; the other club's ask
// stays.
TEST_F(InviteAsksHomeE2eTest, ApplyingToATeamAnswersItsInvitationSoItIsNoSecondWayIn) {
  const QString ridgeRunners = QStringLiteral("30000000-0000-4000-8000-000000000002");
  withdrawNewcomersApplication();
  giveNewcomerZwiftId();
  QJsonArray teams = backend.table(QStringLiteral("teams"));
  for (qsizetype i = 0; i < teams.size(); ++i) {
    QJsonObject t = teams[i].toObject();
    if (t.value("id").toString() == ridgeRunners) t.insert("is_recruiting", true);
    teams[i] = t;
  }
  backend.setTable(QStringLiteral("teams"), teams);
  signInNewcomer();
  test::run(SupabaseService::client()
                .from(QStringLiteral("team_applications"))
                .insert(QJsonObject{{"team_id", ridgeRunners}, {"rider_id", test::kNewcomer}, {"status", "pending"}})
                .execute());
  EXPECT_EQ(expectedRow(kZwiftAsk).value("status").toString(), "applied");
  EXPECT_EQ(expectedRow(kSignOnAsk).value("status").toString(), "invited");
  openHome();
  EXPECT_NE(shown(QStringLiteral("sign-on-ask-") + kSignOnAsk), nullptr);
  EXPECT_EQ(shown(QStringLiteral("invite-ask-") + kZwiftAsk), nullptr);
  appRouter().go(QStringLiteral("/join"));
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("my-application")) != nullptr; }));
  settle();
  EXPECT_EQ(shown(QStringLiteral("invite-ask-") + kZwiftAsk), nullptr);
}

// Which asks show is the backend's to say: an invitation it still lists
// shows, even from a team the rider has an application with (the page reads
// no application of its own to hide it).
TEST_F(InviteAsksHomeE2eTest, AnAskTheBackendStillListsShows) {
  QJsonArray applications = backend.table(QStringLiteral("team_applications"));
  for (qsizetype i = 0; i < applications.size(); ++i) {
    QJsonObject a = applications[i].toObject();
    if (a.value("rider_id").toString() == test::kNewcomer && a.value("status").toString() == u"pending")
      a.insert("team_id", "30000000-0000-4000-8000-000000000002");
    applications[i] = a;
  }
  backend.setTable(QStringLiteral("team_applications"), applications);
  openHome();
  EXPECT_NE(shown(QStringLiteral("invite-ask-") + kZwiftAsk), nullptr);
  appRouter().go(QStringLiteral("/join"));
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("my-application")) != nullptr; }));
  settle();
  EXPECT_NE(shown(QStringLiteral("invite-ask-") + kZwiftAsk), nullptr);
}

// On the home a rider on a team sees only the sign-on requests.
TEST_F(InviteAsksHomeE2eTest, ARiderOnATeamSeesOnlyTheSignOnRequests) {
  QJsonArray riders = backend.table(QStringLiteral("team_riders"));
  riders.append(QJsonObject{{"id", "tr-ines"},
                            {"team_id", "30000000-0000-4000-8000-000000000008"},
                            {"rider_id", test::kNewcomer},
                            {"season_id", "10000000-0000-4000-8000-000000000002"},
                            {"role", "rider"},
                            {"status", "active"},
                            {"joined_at", "2026-12-01T10:00:00Z"}});
  backend.setTable(QStringLiteral("team_riders"), riders);
  openHome();
  ASSERT_TRUE(TeamContextService::instance().contextNotifier().value()->teamId);
  EXPECT_NE(shown(QStringLiteral("sign-on-ask-") + kSignOnAsk), nullptr);
  EXPECT_EQ(shown(QStringLiteral("invite-ask-") + kZwiftAsk), nullptr);
  EXPECT_EQ(labelText(QStringLiteral("sign-on-ask-what-") + kSignOnAsk),
            "Accepting moves you from Lakeside Watts to Tuesday Night Club.");
}

}  // namespace
}  // namespace qor

namespace qor {
namespace {

// Both sides of an invitation by Zwift ID: Harbour Flyers' manager pastes the
// newcomer's number into the team's expected list, and the newcomer, signed
// in afterwards, finds the invitation on the home and says yes. Inside the
// League the yes is an application the team holds; outside it the newcomer
// is on the roster at once and the team's list says she joined.
class InviteByZwiftIdE2eTest : public InviteAsksHomeE2eTest {
 protected:
  void inviteAndAnswer(bool league);
};

void InviteByZwiftIdE2eTest::inviteAndAnswer(bool league) {
  const QString harbourFlyers = QStringLiteral("30000000-0000-4000-8000-000000000001");
  withdrawNewcomersApplication();
  giveNewcomerZwiftId();
  if (!league) {
    QJsonArray teams = backend.table(QStringLiteral("teams"));
    for (qsizetype i = 0; i < teams.size(); ++i) {
      QJsonObject t = teams[i].toObject();
      if (t.value("id").toString() == harbourFlyers) t.insert("league_status", QJsonValue());
      teams[i] = t;
    }
    backend.setTable(QStringLiteral("teams"), teams);
  }

  test::run(SupabaseService::client().auth().signInWithPassword(QStringLiteral("manager@demo.qorvane.test"),
                                                                QStringLiteral("demo-league")));
  const ExpectedAddResult added =
      test::run(SupabaseInviteService().addExpected(harbourFlyers, QStringLiteral("5550133 Ines")));
  EXPECT_EQ(added.added, 1);
  test::run(SupabaseService::client().auth().signOut());

  openHome();
  QString askId;
  for (const InviteAsk& ask : section()->asks())
    if (ask.teamId == harbourFlyers) askId = ask.id;
  ASSERT_FALSE(askId.isEmpty()) << "the manager's invitation reaches the newcomer";
  EXPECT_EQ(labelText(QStringLiteral("invite-ask-title-") + askId), "Harbour Flyers invited you to join");
  click(QStringLiteral("invite-ask-yes-") + askId);
  if (league) {
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("invite-ask-applied-") + askId) != nullptr; }));
    EXPECT_EQ(labelText(QStringLiteral("invite-ask-applied-text-") + askId), "Application sent to Harbour Flyers");
  } else {
    ASSERT_TRUE(waitFor([&] { return location() == QStringLiteral("/my-team"); }));
  }
  closeDialogs();
  window.reset();
  TeamContextService::instance().clear();
  test::run(SupabaseService::client().auth().signOut());

  // The team's side: its list and its roster name the newcomer.
  bool applied = false, onRoster = false;
  for (const QJsonValue& v : backend.table(QStringLiteral("team_applications")))
    applied |= v.toObject().value("rider_id") == test::kNewcomer && v.toObject().value("team_id") == harbourFlyers &&
               v.toObject().value("status").toString() == u"pending";
  for (const QJsonValue& v : backend.table(QStringLiteral("team_riders")))
    onRoster |= v.toObject().value("rider_id") == test::kNewcomer && v.toObject().value("team_id") == harbourFlyers &&
                v.toObject().value("status").toString() == u"active";
  EXPECT_EQ(applied, league) << "inside the League the team decides on her application";
  EXPECT_EQ(onRoster, !league) << "outside it she rides for the team at once";
  test::run(SupabaseService::client().auth().signInWithPassword(QStringLiteral("manager@demo.qorvane.test"),
                                                                QStringLiteral("demo-league")));
  const ExpectedList list = test::run(SupabaseInviteService().expectedList(harbourFlyers));
  std::optional<ExpectedRider> ines;
  for (const ExpectedRider& row : list.rows)
    if (row.zwiftId == 5550133) ines = row;
  ASSERT_TRUE(ines);
  EXPECT_EQ(ines->name, QStringLiteral("Ines Aalto"));
  EXPECT_EQ(ines->label, league ? QStringLiteral("Applied") : QStringLiteral("Joined")) << "the ask is answered";
  test::run(SupabaseService::client().auth().signOut());
}

TEST_F(InviteByZwiftIdE2eTest, ALeagueTeamsInvitationIsAnsweredWithAnApplicationTheTeamHolds) {
  inviteAndAnswer(true);
}

TEST_F(InviteByZwiftIdE2eTest, AClubOutsideTheLeagueHasTheNewcomerOnItsRosterAtOnce) {
  inviteAndAnswer(false);
}

}  // namespace
}  // namespace qor
