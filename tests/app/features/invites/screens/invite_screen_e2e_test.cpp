// The invite page end to end for the demo league's newcomer: joining a team
// outside the League, applying to a League team after linking a Zwift ID,
// saying no, the answers a join can get, a failed read, and the way in for
// someone signed out (the code kept, the sign-in leading back).
#include <QJsonArray>
#include <algorithm>
#include "app/core/moments/qor_moment_kinds.h"
#include "app/features/invites/screens/invite_screen.h"
#include "tests/app/features/invites/invite_e2e_fixture.h"

#include <QLineEdit>

using namespace std::chrono_literals;

namespace qor {
namespace {

// The upper-case form without a dash that the page settles on: opening "tnc4-x7rm" or "tnc4x7rm"
// must both yield this value, so tests compare against it whatever spelling they open.
const QString kTuesdayCode = QStringLiteral("TNC4X7RM");
const QString kCopperCode = QStringLiteral("CPV3K9VE");   // used up
const QString kStoneCode = QStringLiteral("SBC6W1YF");    // expired
const QString kCoastlineCode = QStringLiteral("CXV7N3PD");

// Lookups go through the current window on every call instead of holding a pointer, because a
// route change or a new window may replace the page between two steps of a test.
class InviteScreenE2eTest : public test::InviteE2eTest {
 protected:
  // Gives the first invite page that is visible, so a hidden one still in the widget tree is not
  // picked up. The result is null without a window or while another page shows.
  InviteScreen* screen() const {
    if (!window) return nullptr;
    for (InviteScreen* s : window->findChildren<InviteScreen*>())
      if (s->isVisible()) return s;
    return nullptr;
  }
  // The error state counts as loaded too: a failed read is a finished read, and the retry test
  // opens its page through openInvite, which waits on this.
  bool loaded() const {
    InviteScreen* s = screen();
    return s && !s->isLoading() && (s->state() == QorScreen::State::content || s->state() == QorScreen::State::error);
  }
  // The path takes the code exactly as given, so a test can hand in lower case or dashes. A failed
  // wait returns from this helper to the calling test, as ASSERT_TRUE leaves just the function it
  // stands in.
  void openInvite(const QString& code) {
    openApp(QStringLiteral("/invite/") + code);
    ASSERT_TRUE(waitFor([&] { return loaded(); }));
  }
  QString title() const { return labelText(QStringLiteral("invite-title")); }
  QString line() const { return labelText(QStringLiteral("invite-line")); }
};

// Follows one join from the opened page to the roster row in the fake backend, stopping midway to
// look at the page while the request is still out.
TEST_F(InviteScreenE2eTest, TheNewcomerJoinsATeamOutsideTheLeagueAndGoesToMyTeam) {
  signInNewcomer();
  openInvite(QStringLiteral("tnc4-x7rm"));
  EXPECT_EQ(screen()->code(), kTuesdayCode);
  EXPECT_EQ(pendingCode(), kTuesdayCode) << "the page keeps the code it was opened with";
  EXPECT_EQ(title(), "Tuesday Night Club invited you");
  EXPECT_EQ(labelText(QStringLiteral("invite-subline")), "TNC");
  EXPECT_EQ(labelText(QStringLiteral("invite-meaning")),
            "You join the roster right away. No contract, no cost: ZRL line-ups, availability and the team calendar "
            "open at once.");
  EXPECT_EQ(shown(QStringLiteral("invite-app-bar")), nullptr) << "signed in, the page sits in the shell";
  EXPECT_EQ(shown(QStringLiteral("invite-refusal")), nullptr);
  renderEach(QStringLiteral("invite_screen_join"));

  // Holding back one reply keeps the join in flight for as long as the checks below need. Without
  // it the answer could arrive before "Joining…" and the disabled buttons are seen.
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_accept_invite"), 1);
  click(QStringLiteral("invite-join"));
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  auto* joining = shown<QPushButton>(QStringLiteral("invite-join"));
  ASSERT_NE(joining, nullptr);
  EXPECT_EQ(joining->text(), "Joining…");
  EXPECT_FALSE(joining->isEnabled());
  // Saying no is blocked as well while the join runs, so the two answers to one invite cannot
  // cross.
  EXPECT_FALSE(shown<QPushButton>(QStringLiteral("invite-no-thanks"))->isEnabled());
  backend.releaseStalled();

  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("invite-after-join")) != nullptr; }));
  EXPECT_EQ(title(), "You're on Tuesday Night Club");
  // One tap makes one call, counted after the reply was released.
  EXPECT_EQ(calls(QStringLiteral("fn_accept_invite")), 1);
  EXPECT_FALSE(pendingCode()) << "a way in clears the pending code";
  EXPECT_TRUE(ledger.isSeen(moment::welcome.onceKey(test::kTuesdayClub)));
  // The title alone would not prove the join, so the newcomer and the club are looked up together
  // in one roster row of the backend's table.
  bool onTeam = false;
  for (const QJsonValue& v : backend.table(QStringLiteral("team_riders")))
    onTeam |= v.toObject().value("rider_id") == test::kNewcomer && v.toObject().value("team_id") == test::kTuesdayClub;
  EXPECT_TRUE(onTeam);
  click(QStringLiteral("invite-done"));
  EXPECT_TRUE(waitFor([&] { return location() == QStringLiteral("/my-team"); }));
}

// Takes the page through two reads of the same invite: the first is refused for want of a Zwift
// ID, the second, after the link, offers "Apply". Joining a League team ends in an application, so
// there is no welcome and "Done" leads home, not to My Team.
TEST_F(InviteScreenE2eTest, ALeagueTeamAsksForTheZwiftIdFirstThenTakesTheApplication) {
  // A pending application would refuse the invite even with a Zwift ID linked, as the last test of
  // this file shows, so it has to go before the page is opened.
  withdrawNewcomersApplication();
  signInNewcomer();
  openInvite(kCoastlineCode);
  EXPECT_EQ(labelText(QStringLiteral("invite-subline")), "CLV · League") << title().toStdString() << "/" << line().toStdString();
  EXPECT_EQ(labelText(QStringLiteral("invite-refusal")),
            "This team races the League, so it needs your Zwift ID before you can apply. Link it here.");
  EXPECT_EQ(shown(QStringLiteral("invite-join")), nullptr);
  // Stays empty until the claim is called, so the comparison with 5550133 further down proves both
  // that the call was made and that it carried the picked number.
  std::optional<qint64> claimed;
  // The handler must store the ID in the riders table and not merely answer "claimed": the invite
  // details depend on the rider's row, and an unchanged row would bring the same refusal on the
  // second read.
  backend.onRpc(QStringLiteral("fn_claim_my_zwift_id"), [&](const QJsonObject& args, const test::FakeRequest&) {
    claimed = args.value("p_zwift_id").toInteger();
    QJsonArray riders = backend.table(QStringLiteral("riders"));
    for (auto it = riders.begin(); it != riders.end(); ++it) {
      // toObject gives a separate object, so the changed rider has to be assigned back through the
      // iterator to reach the array.
      QJsonObject r = it->toObject();
      if (r.value("id") == test::kNewcomer) r.insert("zwift_id", *claimed);
      *it = r;
    }
    backend.setTable(QStringLiteral("riders"), riders);
    return test::FakeReply::json(QJsonObject{{"result", "claimed"}});
  });
  // Stands in for the picker dialog and answers at once with a fixed choice. It is set on the page
  // instance, so it has to come after openInvite and before the click.
  screen()->setPickZwiftId([](QWidget*) -> QCoro::Task<std::optional<ZwiftIdChoice>> { co_return ZwiftIdChoice{5550133}; });
  click(QStringLiteral("invite-link-zwift"));
  ASSERT_TRUE(waitFor([&] { return shown<QPushButton>(QStringLiteral("invite-join")) != nullptr && loaded(); }));
  EXPECT_EQ(claimed, 5550133);
  EXPECT_EQ(snackText(), "Zwift ID linked");
  // One read on opening and one after the link make two.
  EXPECT_EQ(calls(QStringLiteral("fn_invite_details")), 2) << "the details are asked afresh";
  EXPECT_EQ(shown<QPushButton>(QStringLiteral("invite-join"))->text(), "Apply to Coastline Velo");

  click(QStringLiteral("invite-join"));
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("invite-after-join")) != nullptr; }));
  EXPECT_EQ(title(), "Application sent");
  EXPECT_EQ(line(), "Coastline Velo decides. You hear it in Mail.");
  EXPECT_FALSE(ledger.isSeen(moment::welcome.onceKey(test::kCoastlineVelo))) << "an application is no welcome";
  click(QStringLiteral("invite-done"));
  EXPECT_TRUE(waitFor([&] { return location() == QStringLiteral("/"); }));
}

// Walks the dialog twice, first cancelled and then confirmed, so that the call count of zero in
// between shows that the tap on "No thanks" sends nothing by itself.
TEST_F(InviteScreenE2eTest, SayingNoAsksFirstAndBlocksTheTeamsCode) {
  signInNewcomer();
  openInvite(kTuesdayCode);
  click(QStringLiteral("invite-no-thanks"));
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("invite-no-dialog")) != nullptr; }));
  EXPECT_EQ(labelText(QStringLiteral("invite-no-title")), "Say no to Tuesday Night Club?");
  EXPECT_EQ(labelText(QStringLiteral("invite-no-text")),
            "Tuesday Night Club's invite link and code will stop working for you, so you won't be able to join with "
            "them. Their staff can still ask you again by name.");
  click(QStringLiteral("invite-no-cancel"));
  // The dialog has to be gone before the second tap, or the wait for it below could be met by the
  // one being closed.
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("invite-no-dialog")) == nullptr; }));
  EXPECT_EQ(calls(QStringLiteral("fn_decline_invite")), 0) << "a cancelled no sends nothing";
  EXPECT_NE(shown(QStringLiteral("invite-invitation")), nullptr);

  click(QStringLiteral("invite-no-thanks"));
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("invite-no-dialog")) != nullptr; }));
  click(QStringLiteral("invite-no-confirm"));
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("invite-declined")) != nullptr; }));
  EXPECT_EQ(title(), "No problem");
  EXPECT_EQ(line(), "You said no to Tuesday Night Club. Its invite link and code no longer work for you; its staff "
                    "can still ask you again by name.");
  EXPECT_FALSE(pendingCode());
  const QJsonArray blocks = backend.table(QStringLiteral("team_invite_blocks"));
  // Exactly one block is expected for the club; blocks of other teams in the table do not count.
  EXPECT_EQ(std::count_if(blocks.begin(), blocks.end(),
                          [](const QJsonValue& b) { return b.toObject().value("team_id").toString() == test::kTuesdayClub; }),
            1);

  // Reopened, the page shows the server's answer for the code again.
  appRouter().go(QStringLiteral("/"));
  settle();
  appRouter().go(QStringLiteral("/invite/") + kTuesdayCode);
  ASSERT_TRUE(waitFor([&] { return loaded() && shown(QStringLiteral("invite-refusal")) != nullptr; }));
  EXPECT_EQ(labelText(QStringLiteral("invite-refusal")),
            "This team removed you from its roster or you declined its invite. Ask its staff to invite you again.");
  // Here the button is shown but disabled, unlike the League invite without a Zwift ID, where it
  // is absent.
  EXPECT_FALSE(shown<QPushButton>(QStringLiteral("invite-join"))->isEnabled());
}

// What each answer of a join shows; only a way in clears the pending code.
TEST_F(InviteScreenE2eTest, AJoinTheServerCannotTakeSaysWhyAndKeepsTheCode) {
  // The texts are UTF-8 literals with a long dash, which is why the comparisons below go through
  // fromUtf8. The "invalid" line names no team, while the other two do.
  struct Case {
    const char* outcome;
    const char* title;
    const char* line;
  };
  const Case cases[] = {
      {"expired", "Invite expired", "This invite link has expired — ask Tuesday Night Club for a new one."},
      {"used_up", "Invite used up", "This invite link has been used up — ask Tuesday Night Club for a new one."},
      {"invalid", "Invite not valid", "That invite link is not valid any more. Ask your team for a new one."},
  };
  signInNewcomer();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.outcome);
    backend.setRpcResult(QStringLiteral("fn_accept_invite"), QJsonObject{{"outcome", c.outcome}});
    // Each round opens the invite again, since the previous one ended on the after-join view,
    // which has no invitation left to accept.
    openInvite(kTuesdayCode);
    click(QStringLiteral("invite-join"));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("invite-after-join")) != nullptr; }));
    EXPECT_EQ(title(), QString::fromUtf8(c.title));
    EXPECT_EQ(line(), QString::fromUtf8(c.line));
    EXPECT_EQ(pendingCode(), kTuesdayCode);
    EXPECT_EQ(shown<QPushButton>(QStringLiteral("invite-done"))->text(), "Go to Home");
  }
  EXPECT_EQ(ledger.isSeen(moment::welcome.onceKey(test::kTuesdayClub)), false);
}

// Codes the server refuses show "Invite not valid" by its reason, without a button.
TEST_F(InviteScreenE2eTest, AnInvalidCodeSaysWhyByItsReason) {
  struct Case {
    QString code;
    const char* line;
  };
  const Case cases[] = {
      {kCopperCode, "This invite link has been used up — ask Copper Valley for a new one."},
      {kStoneCode, "This invite link has expired — ask Stonebridge CC for a new one."},
      {QStringLiteral("nope-u"), "That invite link is not valid any more. Ask your team for a new one, or check the code."},
  };
  signInNewcomer();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code.toStdString());
    // Each round starts with no code stored, so the pendingCode check after the loop speaks for
    // the last code opened, "nope-u".
    qor::prefs().remove(SharedPrefsPendingInviteStore::prefsKey());
    openInvite(c.code);
    EXPECT_EQ(title(), "Invite not valid");
    EXPECT_EQ(line(), QString::fromUtf8(c.line));
    EXPECT_EQ(shown(QStringLiteral("invite-invalid"))->findChildren<QPushButton*>().size(), 0);
  }
  // The dash survives here, while "tnc4-x7rm" loses its dash: text that does not form a code is
  // sent as typed apart from the upper case. The last request belongs to the third case, as each
  // round asks for its own code.
  EXPECT_EQ(rpcRequests(QStringLiteral("fn_invite_details")).last().json().toObject(),
            (QJsonObject{{"p_code", "NOPE-U"}}))
      << "an invalid path goes to the server upper-cased";
  EXPECT_FALSE(pendingCode()) << "an invalid code is not kept";
  renderEach(QStringLiteral("invite_screen_invalid"));
}

// Covers two failures with different outcomes: a failed read replaces the page with an error and a
// retry, while a failed join leaves the invitation standing and reports in the snack bar.
TEST_F(InviteScreenE2eTest, AFailedReadOffersRetryAndAFailedJoinKeepsTheInvitation) {
  signInNewcomer();
  backend.rpcError(QStringLiteral("fn_invite_details"), 500, QStringLiteral("XX000"), QStringLiteral("boom"));
  openInvite(kTuesdayCode);
  EXPECT_EQ(title(), "Could not read the invite");
  EXPECT_FALSE(line().isEmpty());
  EXPECT_FALSE(line().contains("boom")) << "never the raw error";
  // The forced error is taken out and the fake procedures are installed again, so that the retry
  // reaches a working fn_invite_details.
  backend.rpc().remove(QStringLiteral("fn_invite_details"));
  test::installFakeProcedures(backend);
  click(QStringLiteral("invite-retry"));
  ASSERT_TRUE(waitFor([&] { return loaded() && shown(QStringLiteral("invite-invitation")) != nullptr; }));

  backend.rpcError(QStringLiteral("fn_accept_invite"), 500, QStringLiteral("XX000"), QStringLiteral("boom"));
  click(QStringLiteral("invite-join"));
  ASSERT_TRUE(waitFor([&] { return !snackText().isEmpty(); }));
  EXPECT_NE(shown(QStringLiteral("invite-invitation")), nullptr);
  // Waited for, not checked at once, because the snack bar may show before the button is enabled
  // again.
  EXPECT_TRUE(waitFor([&] { return shown<QPushButton>(QStringLiteral("invite-join"))->isEnabled(); }));
  EXPECT_EQ(pendingCode(), kTuesdayCode);
}

// Signed out: the page names the code it keeps, and the sign-in leads back to it.
TEST_F(InviteScreenE2eTest, SignedOutTheCodeIsKeptAndTheSignInLeadsBackToTheInvite) {
  openInvite(QStringLiteral("tnc4x7rm"));
  EXPECT_NE(shown(QStringLiteral("invite-app-bar")), nullptr);
  EXPECT_EQ(labelText(QStringLiteral("invite-app-bar-title")), "Team invite");
  EXPECT_EQ(title(), "Tuesday Night Club invited you");
  EXPECT_EQ(labelText(QStringLiteral("invite-hint")),
            "Create a free account to join. Your code TNC4X7RM is kept on this device and filled in for you.");
  for (const char* key : {"invite-owner", "invite-will-leave", "invite-refusal", "invite-join", "invite-no-thanks"})
    EXPECT_EQ(shown(QString::fromLatin1(key)), nullptr) << key;
  // Signed out, the page reads the preview procedure; the details procedure belongs to the
  // signed-in page and must not be called yet.
  EXPECT_EQ(calls(QStringLiteral("fn_invite_preview")), 1);
  EXPECT_EQ(calls(QStringLiteral("fn_invite_details")), 0);
  EXPECT_EQ(pendingCode(), kTuesdayCode);
  renderEach(QStringLiteral("invite_screen_signed_out"));

  click(QStringLiteral("invite-sign-in"));
  ASSERT_TRUE(waitFor([&] { return location() == QStringLiteral("/login"); }));
  signInNewcomer();
  // The test runs the sign-in hooks and the router refresh by hand, in this order after the
  // session exists, so that the router decides on the new session when it leaves the login page
  // for the kept invite.
  FeatureRegistry::instance().runUserHooks(backend::AuthEvent::SignedIn);
  appRouter().refresh();
  ASSERT_TRUE(waitFor([&] { return location() == QStringLiteral("/invite/") + kTuesdayCode && loaded(); }));
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("invite-join")) != nullptr; }));
  EXPECT_EQ(shown(QStringLiteral("invite-app-bar")), nullptr);

  // A sign-out drops the code of the user who leaves; a code typed after it is kept.
  FeatureRegistry::instance().runUserHooks(backend::AuthEvent::SignedOut);
  EXPECT_FALSE(pendingCode());
}

}  // namespace
}  // namespace qor

namespace qor {
namespace {

// A League team's invite refuses while the rider's application to another
// team waits, in the refusal table's words, and offers no way past it: the
// "Apply" stays disabled and nothing is withdrawn (the withdrawal is Join a
// Team's). What else stands in the way comes first (no Zwift ID, a ban).
TEST_F(InviteScreenE2eTest, APendingApplicationElsewhereIsRefusedInItsWordsAndStays) {
  const QString harbourFlyers = QStringLiteral("30000000-0000-4000-8000-000000000001");
  // An empty zwiftId is written to the rider as JSON null, meaning no ID is linked.
  struct Case {
    const char* name;
    std::optional<double> zwiftId;
    bool banned;
    const char* refusal;
  };
  // The pending application is there in all three rounds, so the second and third rows show the
  // order of refusals: the missing ID and the ban each win over it.
  const Case cases[] = {
      {"with a Zwift ID", 5550133.0, false, "You have a pending application to another team \u2014 withdraw it first."},
      {"without a Zwift ID", std::nullopt, false,
       "This team races the League, so it needs your Zwift ID before you can apply. Link it here."},
      {"banned", 5550133.0, true, "Your account is banned from the league."},
  };
  // Gives a null string when the newcomer has no application to the team, which is how the loop
  // checks that none was made to Coastline Velo.
  auto statusOf = [&](const QString& team) {
    QString status;
    for (const QJsonValue& v : backend.table(QStringLiteral("team_applications")))
      if (v.toObject().value("rider_id") == test::kNewcomer && v.toObject().value("team_id") == team)
        status = v.toObject().value("status").toString();
    return status;
  };
  // The newcomer's pending application goes to Harbour Flyers, not to Coastline Velo.
  QJsonArray applications = backend.table(QStringLiteral("team_applications"));
  bool moved = false;
  for (auto it = applications.begin(); it != applications.end(); ++it) {
    QJsonObject a = it->toObject();
    if (a.value("rider_id") != test::kNewcomer || a.value("status").toString() != u"pending") continue;
    a.insert("team_id", harbourFlyers);
    moved = true;
    *it = a;
  }
  // Without a moved application the refusals below would be tested against the wrong starting
  // point, so the test stops here.
  ASSERT_TRUE(moved);
  backend.setTable(QStringLiteral("team_applications"), applications);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QJsonArray riders = backend.table(QStringLiteral("riders"));
    for (auto it = riders.begin(); it != riders.end(); ++it) {
      QJsonObject r = it->toObject();
      if (r.value("id") != test::kNewcomer) continue;
      // Both fields are written in every round, null included, so nothing carries over: round two
      // clears the ID that round one set. Both branches are wrapped in QJsonValue to give the
      // conditional one type.
      r.insert("zwift_id", c.zwiftId ? QJsonValue(*c.zwiftId) : QJsonValue());
      r.insert("banned_at", c.banned ? QJsonValue(QStringLiteral("2026-12-01T10:00:00Z")) : QJsonValue());
      *it = r;
    }
    backend.setTable(QStringLiteral("riders"), riders);

    signInNewcomer();
    openInvite(kCoastlineCode);
    EXPECT_EQ(labelText(QStringLiteral("invite-refusal")), QString::fromUtf8(c.refusal));
    EXPECT_EQ(shown(QStringLiteral("invite-withdraw-and-join")), nullptr) << "no withdrawal on this page";
    if (c.zwiftId) {
      auto* apply = shown<QPushButton>(QStringLiteral("invite-join"));
      ASSERT_NE(apply, nullptr);
      EXPECT_EQ(apply->text(), "Apply to Coastline Velo");
      EXPECT_FALSE(apply->isEnabled()) << "no way past the refusal on this page";
    } else {
      EXPECT_NE(shown(QStringLiteral("invite-link-zwift")), nullptr) << "the Zwift ID is asked for";
    }
    EXPECT_EQ(statusOf(harbourFlyers), "pending") << "nothing is withdrawn";
    EXPECT_EQ(statusOf(test::kCoastlineVelo), QString());
    EXPECT_EQ(calls(QStringLiteral("fn_accept_invite")), 0);
    closeDialogs();
    // The window goes before the sign-out, so no open page is left to react to it, and clearing
    // the requests lets the count of fn_accept_invite start from zero in the next round.
    window.reset();
    test::run(SupabaseService::client().auth().signOut());
    backend.clearRequests();
  }
}

}  // namespace
}  // namespace qor
