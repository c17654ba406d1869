/*
 * Drives the registration request panel through a real window and the fake backend. A test sets
 * the eligibility answer, opens the panel and waits for its first read, then checks the banner or
 * blocked view that the status calls for. Clicking the request button sends a second procedure
 * call, whose result appears as a message and goes to the owner through onRequested. Failures of
 * either call are covered too, with the way back from them.
 */
#include "app/core/errors/error_texts.h"
#include "app/core/widgets/qor_chip.h"
#include "app/features/qualification/qualification_api.h"
#include "tests/app/features/qualification/qualification_view_fixture.h"

namespace qor::test {
namespace {

class RegistrationRequestPanelTest : public QualificationViewTest {
 protected:
  // The answer must be set before the panel is placed, because the panel asks for eligibility on
  // its own. The wait uses EXPECT, since ASSERT cannot be used in a function that returns a value;
  // after a time-out the panel is still returned.
  RegistrationRequestPanel* open(const QJsonValue& eligibility) {
    backend.setRpcResult("fn_race_entry_eligibility", eligibility);
    auto* panel =
        place(new RegistrationRequestPanel({.teamId = QStringLiteral("t1"),
                                            .raceId = QStringLiteral("race1"),
                                            .riderId = QStringLiteral("p1"),
                                            .onRequested = [this](const RequestResult& r) { results.append(r); }}));
    EXPECT_TRUE(waitFor([&] { return !panel->isLoading(); }));
    pumpEvents();
    return panel;
  }
  // The answer has no tier_gap, so the sentence in the view is the one for an unknown gap.
  static QJsonValue blocked(int balance, int cost) {
    return QJsonObject{{"status", "category_blocked"}, {"point_balance", balance}, {"point_cost", cost}};
  }
  QorChip* chip(const QString& name) const { return shown<QorChip>(name); }

  // Collects what the panel hands to onRequested. Tests wait on its size to know that a request
  // has been answered.
  QList<RequestResult> results;
};

TEST_F(RegistrationRequestPanelTest, StatusBanners) {
  struct Case {
    const char* status;
    QString key;
    QString text;
  } cases[] = {
      {"has_request", QStringLiteral("registration-request-approved"),
       QStringLiteral("Approved — your team has been granted entry to this race.")},
      {"open_request", QStringLiteral("registration-request-pending"),
       QStringLiteral("Request submitted — awaiting admin approval.")},
      {"no_division", QStringLiteral("registration-request-no-division"),
       QStringLiteral("Your team has no division this season: division-limited races are closed to it.")},
      {"eligible", {}, {}},
      {"no_team", {}, {}},
      {"Category_Blocked", {}, {}},
  };
  for (const Case& c : cases) {
    auto* panel = open(QJsonObject{{"status", c.status}});
    // An empty key stands for a status that shows nothing: the panel takes no height. The capitals
    // in "Category_Blocked" make it unknown, so the blocked view stays away as well.
    if (c.key.isEmpty()) {
      EXPECT_EQ(panel->sizeHint().height(), 0) << c.status;
      EXPECT_FALSE(shown("registration-request-blocked")) << c.status;
    } else {
      EXPECT_EQ(textOf(c.key + QStringLiteral("-text")), c.text) << c.status;
    }
    // Removes the panel before the next row, as widgets are found by name across the window and an
    // old banner could be read instead of the new one.
    delete panel;
  }
}

// Compares a team one point short, 79 against 80, with one that has exactly enough. The short team
// may still ask, but its button speaks of an admin review instead of spending points.
TEST_F(RegistrationRequestPanelTest, BlockedViewToneAndLabelFollowWhetherTheTeamCanPay) {
  auto* below = open(blocked(79, 80));
  EXPECT_EQ(shown<QAbstractButton>("request-entry-btn")->text(),
            QStringLiteral("Submit pending request (admin review)"));
  EXPECT_EQ(chip("registration-request-cost")->label(), QStringLiteral("Cost: 80"));
  EXPECT_EQ(chip("registration-request-balance")->label(), QStringLiteral("Balance: 79"));
  // The colours are copied because the chips go away with the panel. The later checks ask only
  // that the tones differ, so a change of palette does not break them.
  const QColor warningTone = chip("registration-request-cost")->boxStyle().text;
  const QColor poorBalance = chip("registration-request-balance")->boxStyle().text;
  delete below;

  open(blocked(80, 80));
  EXPECT_EQ(shown<QAbstractButton>("request-entry-btn")->text(), QStringLiteral("Spend 80 points to request entry"));
  EXPECT_NE(chip("registration-request-cost")->boxStyle().text, warningTone);
  EXPECT_NE(chip("registration-request-balance")->boxStyle().text, poorBalance);
  EXPECT_EQ(textOf("registration-request-sentence"), RegistrationRequestPanel::blockedText(std::nullopt));
}

TEST_F(RegistrationRequestPanelTest, RequestingShowsTheOutcomeAndHandsItOn) {
  struct Case {
    const char* answer;
    QString line;
  } cases[] = {
      {R"({"status":"approved","points_spent":80,"points_required":80})",
       QStringLiteral("Approved — spent 80 points.")},
      {R"({"status":"queued_for_review","points_required":120})",
       QStringLiteral("Request submitted — awaiting admin (120 pts).")},
  };
  for (const Case& c : cases) {
    // Cleared for each row so that the wait below sees this row's result and not the one before.
    results.clear();
    auto* panel = open(blocked(80, 80));
    backend.setRpcResult("fn_request_above_tier_entry", json(c.answer));
    click("request-entry-btn");
    ASSERT_TRUE(waitFor([&] { return results.size() == 1; })) << c.answer;
    EXPECT_EQ(momentLineText("league_request_sent"), c.line);
    EXPECT_EQ(rpcRequests("fn_request_above_tier_entry").last().json().toObject(),
              json(R"({"p_team":"t1","p_race":"race1","p_rider":"p1"})").toObject());
    EXPECT_FALSE(panel->isBusy());
    delete panel;
  }
  // The panel leaves reading again to the race page.
  EXPECT_EQ(rpcRequests("fn_race_entry_eligibility").size(), 2);
}

TEST_F(RegistrationRequestPanelTest, AFailedRequestKeepsTheBlockedViewAndSaysSo) {
  open(blocked(100, 80));
  backend.rpcError("fn_request_above_tier_entry", 400, "P0001", "Entries are closed");
  auto* panel = shown<RegistrationRequestPanel>("registration-request-panel");
  QSignalSpy settled(panel, &RegistrationRequestPanel::settled);
  // Holds back one reply so that the busy state lasts long enough to be checked. Without it the
  // answer could arrive before the panel is looked at.
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_request_above_tier_entry"), 1);
  click("request-entry-btn");
  // Waits until the backend really holds the reply; only then is the request known to be under
  // way.
  ASSERT_TRUE(waitUntil([&] { return backend.stalledCount() == 1; }));
  pumpEvents();
  EXPECT_TRUE(panel->isBusy());
  EXPECT_FALSE(enabled("request-entry-btn"));
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return settled.count() == 1; }));
  pumpEvents();
  // The message joins a fixed opening with the server's words as friendlyServerMessage puts them,
  // so the user learns why.
  EXPECT_EQ(snackText(),
            QStringLiteral("The request was not sent. ") + friendlyServerMessage(QStringLiteral("Entries are closed")));
  // After a failure the button works again and the owner has been told nothing, so the user can
  // simply try once more.
  EXPECT_TRUE(enabled("request-entry-btn"));
  EXPECT_TRUE(results.isEmpty());
}

TEST_F(RegistrationRequestPanelTest, AFailedCheckOffersRetry) {
  auto* panel = open(QJsonValue::Null);
  backend.rpcError("fn_race_entry_eligibility", 500, "XX000", "Race not found");
  panel->reload();
  // Both conditions are needed: the reload must have ended and the error must be on screen.
  ASSERT_TRUE(waitFor([&] { return !panel->isLoading() && shown("registration-request-error"); }));
  EXPECT_EQ(textOf("registration-request-error-text"),
            QStringLiteral("Could not check whether your team can enter. Race not found"));
  // The backend is put right before the click, so the pending banner can come only from a new read
  // started by the retry button.
  backend.setRpcResult("fn_race_entry_eligibility", QJsonObject{{"status", "open_request"}});
  click("registration-request-retry");
  ASSERT_TRUE(waitFor([&] { return shown("registration-request-pending") != nullptr; }));
}

TEST_F(RegistrationRequestPanelTest, AnAnswerOfTheWrongShapeIsAFailedCheck) {
  // An array is not an eligibility answer. The service's error for it ends in the same view as a
  // failed call, so the user is not left with an empty panel.
  open(json("[]"));
  EXPECT_TRUE(shown("registration-request-error"));
}

}  // namespace
}  // namespace qor::test
