/*
 * Drives LeagueEntrySection against the fake backend and checks the cards, rows and buttons it
 * shows and the procedure calls they send. The team's row in the teams table steers it: an outside
 * team leads to the request card, while a team in the League leads to the rider's own confirmation
 * without the join status being read. The tests seed answers, set the context, mount the section
 * and wait for a named widget. After an action they swap the fake answer for the next state, which
 * the section has to fetch by itself.
 */
#include "app/features/league_entry/views/league_entry_section.h"

#include "tests/app/features/league_entry/league_entry_fixture.h"

namespace qor {
namespace {

// An outside team seen by its owner. The checklist mixes met and unmet lines, with and without a
// detail, and has one key, "mystery", that leads nowhere. Tests that need a variation change a
// parsed copy.
const char* kOutsideOwner = R"({
  "team_id":"t1","team_name":"Kestrels","league_status":"manager","is_owner":true,"can_request":true,
  "target_season":{"name":"Season 9"},"entry_division":{"name":"Division 3","min":5},
  "checklist":[
    {"key":"owner_zwift","ok":false,"label":"Your Zwift ID is linked"},
    {"key":"roster_min","ok":true,"label":"At least 5 riders","detail":"6 riders"},
    {"key":"season_open","ok":true,"label":"A season is open","detail":"Season 9"},
    {"key":"mystery","ok":false,"label":"Something else","detail":"Ask staff"}]})";

class LeagueEntrySectionTest : public test::LeagueEntryTest {
 protected:
  void SetUp() override {
    LeagueEntryTest::SetUp();
    // Starts the tests with t1 outside the League; a test about a team inside or leaving it
    // replaces this row before mounting.
    setTeamStatus("t1", "manager");
  }
  LeagueEntrySection* mount(LeagueEntrySection::OutsideCallback outside = {}) {
    // The layout gives the section a parent, so the window deletes it at the end. A test that
    // mounts several in turn has to delete each one itself.
    auto* s = new LeagueEntrySection(SupabaseLeagueEntryService{}, std::move(outside), 16);
    place(s);
    return s;
  }
  void answerStatus(const char* text) { backend.setRpcResult("fn_league_join_status", json(text)); }
  // Whether the one-line moment of `key` is on screen.
  bool momentLine(const QString& key) const {
    // Searches the widgets of the whole application, not just the window's children, so a line
    // shown in a top-level widget of its own is found too.
    for (QWidget* w : QApplication::allWidgets())
      if (w->objectName() == "moment-line-" + key && w->isVisible()) return true;
    return false;
  }
  QString snackBar() const {
    // Empty text means no snack bar is visible, which lets a test wait for one with
    // !snackBar().isEmpty().
    for (QLabel* l : window->findChildren<QLabel*>("snack-bar"))
      if (l->isVisible()) return l->text();
    return {};
  }
};

TEST_F(LeagueEntrySectionTest, TheOwnerAcceptsTheRulesAndAsksToJoin) {
  answerStatus(kOutsideOwner);
  seeContext("t1");
  // Optional, so that a callback that never ran differs from one that reported false.
  std::optional<bool> outside;
  mount([&](bool o) { outside = o; });
  ASSERT_TRUE(waitFor([&] { return shown("join-league-card"); }));
  EXPECT_EQ(outside, true);
  EXPECT_EQ(textOf("entry-card-title"), "Also race the League?");

  // The checklist: a missing Zwift ID leads to the settings, met lines are done.
  ASSERT_TRUE(step("jl-owner_zwift"));
  EXPECT_FALSE(step("jl-owner_zwift")->isDone());
  EXPECT_TRUE(step("jl-owner_zwift")->isTappable());
  // This line has no detail in the JSON, so the unmet row falls back to "Not yet"; the unmet
  // "mystery" line below brings its own, "Ask staff".
  EXPECT_EQ(step("jl-owner_zwift")->detail(), "Not yet");
  EXPECT_TRUE(step("jl-roster_min")->isDone());
  EXPECT_EQ(step("jl-roster_min")->detail(), "6 riders");
  EXPECT_EQ(step("jl-season_open")->detail(), "");  // only roster_min shows its detail when met
  // An unknown key still gets a row with its label and detail, but no action.
  EXPECT_FALSE(step("jl-mystery")->isTappable());
  EXPECT_EQ(step("jl-mystery")->detail(), "Ask staff");

  // Asking needs the rules accepted.
  ASSERT_TRUE(button("jl-request"));
  EXPECT_EQ(button("jl-request")->text(), "Ask to join the League");
  EXPECT_FALSE(button("jl-request")->isEnabled());
  tap("jl-rules");
  // step() looks the row up anew on each try, so no pointer is held across a rebuild of the rows.
  ASSERT_TRUE(waitFor([&] { return step("jl-rules") && step("jl-rules")->isDone(); }));
  ASSERT_TRUE(button("jl-request")->isEnabled());

  backend.setRpcResult("fn_request_league_join", QJsonValue::Null);
  click("jl-request");
  ASSERT_TRUE(waitFor([&] { return calls("fn_request_league_join") == 1; }));
  // A request without a note sends p_note as an explicit null instead of leaving the key out.
  EXPECT_EQ(lastSent("fn_request_league_join"),
            (QJsonObject{{"p_team", "t1"}, {"p_accept_rules", true}, {"p_note", QJsonValue::Null}}));
  // Now pending: the section reloads because the team's status was forgotten.
  answerStatus(R"({"team_id":"t1","team_name":"Kestrels","league_status":"manager","is_owner":true,
                   "target_season":{"name":"Season 9"},"request":{"id":"r1","kind":"join","status":"pending"}})");
  ASSERT_TRUE(waitFor([&] { return step("jl-pending"); }));
  EXPECT_TRUE(momentLine("league_request_sent"));
  EXPECT_EQ(textOf("entry-card-title"), "Joining the League");
  EXPECT_EQ(step("jl-pending")->label(), "Waiting for League staff");
  // The season name comes from target_season in the new answer.
  EXPECT_EQ(step("jl-pending")->detail(), "For Season 9. They look at every request.");

  backend.setRpcResult("fn_withdraw_league_request", QJsonValue::Null);
  click("jl-withdraw");
  ASSERT_TRUE(waitFor([&] { return calls("fn_withdraw_league_request") == 1; }));
  // The withdrawal is addressed by the request's id, r1, and not by the team.
  EXPECT_EQ(lastSent("fn_withdraw_league_request"), (QJsonObject{{"p_request", "r1"}}));
}

TEST_F(LeagueEntrySectionTest, ARiderWhoIsNotTheOwnerSeesNoActions) {
  // can_request stays true in the copy, so that flag is not what takes the button away from this
  // rider.
  QJsonObject status = json(kOutsideOwner).toObject();
  status["is_owner"] = false;
  backend.setRpcResult("fn_league_join_status", status);
  seeContext("t1", false);
  mount();
  ASSERT_TRUE(waitFor([&] { return shown("join-league-card"); }));
  EXPECT_FALSE(step("jl-owner_zwift")->isTappable());
  EXPECT_FALSE(step("jl-rules")->isTappable());
  // Reading the rules stays possible for everyone on the team; accepting them and asking do not.
  EXPECT_TRUE(button("jl-rules-read"));
  EXPECT_FALSE(button("jl-request"));
  EXPECT_EQ(textOf("jl-owner-only"), "Only the team's owner can ask to join the League.");
}

TEST_F(LeagueEntrySectionTest, ARejectedRequestShowsItsNoteAndAsksAgain) {
  // An empty note must drop the colon as well, so the line does not end in "last time: ".
  const std::pair<const char*, const char*> cases[] = {
      {R"({"id":"r1","status":"rejected","decision_note":"Too few riders"})", "Not approved last time: Too few riders"},
      {R"({"id":"r1","status":"rejected","decision_note":""})", "Not approved last time"},
  };
  for (const auto& [request, line] : cases) {
    SCOPED_TRACE(line);
    // Forgets the status from the previous case, so both cases start from the same cache.
    LeagueStatusCache::instance().resetForTesting();
    QJsonObject status = json(kOutsideOwner).toObject();
    status["request"] = json(request);
    backend.setRpcResult("fn_league_join_status", status);
    seeContext("t1");
    auto* section = mount();
    ASSERT_TRUE(waitFor([&] { return shown("jl-rejected"); }));
    // Compares the whole line, so a stray separator or blank would fail.
    EXPECT_EQ(textOf("jl-rejected"), line);
    EXPECT_EQ(button("jl-request")->text(), "Ask again");
    EXPECT_EQ(textOf("entry-card-title"), "Also race the League?");
    // Otherwise shown() could find the previous case's widgets, as it returns the first match in
    // the window.
    delete section;
  }
}

TEST_F(LeagueEntrySectionTest, TheApprovalIsShownWithConfirmationsAndItsBigMoment) {
  // The request is already approved at the first read, so what follows comes from loading alone,
  // with no button pressed.
  answerStatus(R"({"team_id":"t1","team_name":"Kestrels","league_status":"manager","is_owner":true,
      "target_season":{"name":"Season 9"},"entry_division":{"name":"Division 3","min":5},
      "request":{"id":"r1","status":"approved"},
      "confirmations":{"riders":6,"confirmed":4,"waiting":["Ann","Bo"]}})");
  seeContext("t1");
  mount();
  ASSERT_TRUE(waitFor([&] { return step("jl-approved"); }));
  EXPECT_EQ(step("jl-approved")->label(), "Approved by League staff");
  EXPECT_EQ(step("jl-approved")->detail(), "Your team enters Season 9 when the season is set up.");
  ASSERT_TRUE(step("jl-confirmed"));
  // The counts come from confirmations: 4 confirmed out of 6 riders, with the two open names
  // listed in the detail below.
  EXPECT_EQ(step("jl-confirmed")->label(), "4 of 6 riders confirmed");
  // Three parts joined by a dot: the minimum of 5 from entry_division, the names still waiting,
  // and the fixed closing sentence.
  EXPECT_EQ(step("jl-confirmed")->detail(),
            "At least 5 needed · Not answered yet: Ann, Bo · Riders who do not confirm leave the roster when the team "
            "enters");
  // The owner can still withdraw after the approval.
  EXPECT_TRUE(button("jl-withdraw"));

  // The ledger is filled in the course of loading, so the moment may come later than the rows.
  ASSERT_TRUE(waitFor([&] { return ledger.current().has_value(); }));
  EXPECT_EQ(ledger.current()->title, "Kestrels is in the League");
  // The key joins the team id and the division name, so another team or another division makes a
  // different key.
  EXPECT_EQ(ledger.current()->onceKey, "league_entry_approved:t1:Division 3");
  EXPECT_EQ(ledger.current()->subtitle, "League · Division 3 · Season 9");
  EXPECT_EQ(ledger.current()->awayRoute, "/my-team");
}

TEST_F(LeagueEntrySectionTest, ADeferredApprovalWithoutAMinimum) {
  // There is no entry_division and no waiting list here, so the confirmation detail shrinks to its
  // closing sentence. `deferred` alone changes both the label and the detail of the approved row.
  answerStatus(R"({"team_id":"t1","team_name":"Kestrels","league_status":"manager","is_owner":false,
      "request":{"id":"r1","status":"approved","deferred":true},"confirmations":{"riders":3,"confirmed":1}})");
  seeContext("t1", false);
  mount();
  ASSERT_TRUE(waitFor([&] { return step("jl-approved"); }));
  EXPECT_EQ(step("jl-approved")->label(), "Approved — waiting for the next season");
  EXPECT_EQ(step("jl-approved")->detail(),
            "Too few riders confirmed in time. Your team enters when the next season is set up.");
  EXPECT_EQ(step("jl-confirmed")->detail(), "Riders who do not confirm leave the roster when the team enters");
  // The rider is not the owner, so the withdrawal seen in the approved case above is missing.
  EXPECT_FALSE(button("jl-withdraw"));
}

TEST_F(LeagueEntrySectionTest, ARiderConfirmsThenChangesTheAnswer) {
  // Replaces the row written by SetUp, which turns t1 from an outside team into one in the League.
  setTeamStatus("t1", "league");
  backend.setRpcResult("fn_my_league_join_ask", json(R"({"request_id":"r1","team_id":"t1","team_name":"Kestrels",
                                              "season_name":"Season 9"})"));
  backend.setRpcResult("fn_answer_league_join", QJsonValue::Null);
  seeContext("t1", false);
  mount();
  ASSERT_TRUE(waitFor([&] { return shown("league-join-ask-card"); }));
  EXPECT_FALSE(shown("join-league-card"));  // a team in the League has no request card
  // Zero calls show that the join status was not even read, which a hidden card alone would not
  // prove.
  EXPECT_EQ(calls("fn_league_join_status"), 0);
  EXPECT_EQ(textOf("entry-card-title"), "Join the League with Kestrels?");
  // contains() on a string list compares whole entries, so the full sentence must match, with team
  // and season filled in.
  EXPECT_TRUE(
      texts(window.get())
          .contains(
              "League staff approved Kestrels. Confirm and you ride for it in the League from Season 9 under a free "
              "1-season League contract. Riders who do not confirm leave the roster when the team enters."));

  click("ja-confirm");
  // Busy while the call runs: the answer cannot be sent twice.
  EXPECT_TRUE(waitFor([&] { return button("ja-decline") && !button("ja-decline")->isEnabled(); }));
  ASSERT_TRUE(waitFor([&] { return calls("fn_answer_league_join") == 1; }));
  EXPECT_EQ(lastSent("fn_answer_league_join"), (QJsonObject{{"p_request", "r1"}, {"p_confirm", true}}));
  backend.setRpcResult("fn_my_league_join_ask",
                       json(R"({"request_id":"r1","team_name":"Kestrels","answer":"confirmed"})"));
  ASSERT_TRUE(waitFor([&] { return step("ja-answer"); }));
  EXPECT_TRUE(step("ja-answer")->isDone());
  EXPECT_EQ(step("ja-answer")->label(), "You confirmed");
  // The new answer has no season_name; the rows for an answered ask need the team name alone.
  EXPECT_EQ(step("ja-answer")->detail(), "You enter the League with Kestrels.");

  // The answer row can appear while the section is still busy, and click() would fail on a
  // disabled button.
  ASSERT_TRUE(waitFor([&] { return button("ja-change") && button("ja-change")->isEnabled(); }));
  click("ja-change");
  ASSERT_TRUE(waitFor([&] { return calls("fn_answer_league_join") == 2; }));
  // Changing sends the opposite of the present answer: confirmed becomes p_confirm false. The ask
  // keeps its request id.
  EXPECT_EQ(lastSent("fn_answer_league_join"), (QJsonObject{{"p_request", "r1"}, {"p_confirm", false}}));
  backend.setRpcResult("fn_my_league_join_ask",
                       json(R"({"request_id":"r1","team_name":"Kestrels","answer":"declined"})"));
  // The row "ja-answer" is already there from the first answer. Waiting for its presence alone
  // would pass at once and read the old label, so the wait asks for a row that is not done.
  ASSERT_TRUE(waitFor([&] { return step("ja-answer") && !step("ja-answer")->isDone(); }));
  EXPECT_EQ(step("ja-answer")->label(), "You said not for me");
  EXPECT_EQ(step("ja-answer")->detail(), "You leave the roster when Kestrels enters the League.");
}

TEST_F(LeagueEntrySectionTest, ARiderDeclines) {
  // A team on its way out of the League still shows its riders the ask.
  setTeamStatus("t1", "leaving");
  backend.setRpcResult("fn_my_league_join_ask", json(R"({"request_id":"r1","team_name":"Kestrels"})"));
  backend.setRpcResult("fn_answer_league_join", QJsonValue::Null);
  seeContext("t1", false);
  mount();
  ASSERT_TRUE(waitFor([&] { return button("ja-decline"); }));
  click("ja-decline");
  ASSERT_TRUE(waitFor([&] { return calls("fn_answer_league_join") == 1; }));
  EXPECT_EQ(lastSent("fn_answer_league_join"), (QJsonObject{{"p_request", "r1"}, {"p_confirm", false}}));
  EXPECT_TRUE(waitFor([&] { return momentLine("saved"); }));
}

TEST_F(LeagueEntrySectionTest, ARefusedActionExplainsItselfAndClearsBusy) {
  answerStatus(kOutsideOwner);
  // The message starts with a code and a colon. The snack bar must show just the sentence after
  // them.
  backend.rpcError("fn_request_league_join", 400, "P0001", "season_closed: The season is not open for requests.");
  seeContext("t1");
  auto* section = mount();
  ASSERT_TRUE(waitFor([&] { return shown("jl-rules"); }));
  tap("jl-rules");
  ASSERT_TRUE(waitFor([&] { return button("jl-request") && button("jl-request")->isEnabled(); }));
  click("jl-request");
  ASSERT_TRUE(waitFor([&] { return !snackBar().isEmpty(); }));
  EXPECT_EQ(snackBar(), "The season is not open for requests.");
  // After the refusal the rules must still count as accepted, or the button would stay disabled
  // and the rider could not try again.
  EXPECT_TRUE(waitFor([&] { return !section->isBusy() && button("jl-request") && button("jl-request")->isEnabled(); }));
}

TEST_F(LeagueEntrySectionTest, ReadFailuresAndNoTeamShowNothing) {
  // Only the two procedures fail. The teams table still says "manager", so the status alone would
  // call for a card.
  backend.rpcError("fn_league_join_status", 500, "XX000", "boom");
  backend.rpcError("fn_my_league_join_ask", 500, "XX000", "boom");
  seeContext("t1");
  std::optional<bool> outside;
  auto* section = mount([&](bool o) { outside = o; });
  ASSERT_TRUE(waitFor([&] { return outside.has_value(); }));
  // Although t1 is an outside team, the callback reports false, because its join status could not
  // be read.
  EXPECT_FALSE(*outside);
  EXPECT_FALSE(shown("join-league-card"));
  EXPECT_FALSE(shown("league-join-ask-card"));

  // Empties the request log, so the zero calls checked below belong to the context without a team.
  backend.clearRequests();
  seeContext(std::nullopt);
  settle();
  // What was loaded for the former team must be dropped, not just hidden.
  EXPECT_FALSE(section->status() || section->ask());
  EXPECT_EQ(calls("fn_my_league_join_ask"), 0);
}

// A later reload wins: the second context's team is shown even when the
// first team's answer arrives last.
TEST_F(LeagueEntrySectionTest, TheLaterOfTwoReloadsWins) {
  setTeamStatus("t2", "manager");
  // Answers by the team asked for, so the name on the section tells which of the two replies it
  // kept.
  backend.onRpc("fn_league_join_status", [](const QJsonObject& args, const test::FakeRequest&) {
    const QString team = args.value("p_team").toString();
    return test::FakeReply::json(
        QJsonObject{{"team_id", team}, {"team_name", team == "t1" ? "First" : "Second"}, {"league_status", "manager"}});
  });
  // The first team's answer comes late.
  backend.delayReplies("/rest/v1/rpc/fn_league_join_status", 300, 1);
  seeContext("t1");
  auto* section = mount();
  // The first call must be under way before the context changes; otherwise there might be just one
  // reload and nothing to race.
  ASSERT_TRUE(waitFor([&] { return calls("fn_league_join_status") == 1; }));
  seeContext("t2");
  ASSERT_TRUE(waitFor([&] { return section->status().has_value(); }));
  EXPECT_EQ(section->status()->teamName, "Second");
  // Let the late answer arrive; it must not replace the newer one.
  test::waitUntil([] { return false; }, 600);
  settle();
  // Two calls prove that a late answer existed and was ignored, rather than never asked for.
  EXPECT_EQ(calls("fn_league_join_status"), 2);
  EXPECT_EQ(section->status()->teamName, "Second");
}

}  // namespace
}  // namespace qor
