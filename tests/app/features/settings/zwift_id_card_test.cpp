/*
 * Checks the card that links a rider to a Zwift ID, from the status line through claiming,
 * reporting and unlinking. The fixture answers the backend calls from one status object, so a test
 * sets that object, opens the card and then acts through its buttons and dialogs by object name.
 * The claim and unlink handlers rewrite the same object, so what the card reads next agrees with
 * what was just done. Calls are judged in two ways: by the lists the handlers fill, and by the
 * backend's own request log where order or absence matters.
 */
#include "app/core/zwift/zwift_id_api.h"
#include "app/features/settings/views/zwift_id_card.h"
#include "tests/app/features/view_window_fixture.h"

#include <QJsonArray>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

// The card over the fake backend's Zwift ID procedures, whose status the
// test sets; every claim and report is recorded.
class ZwiftIdCardTest : public ViewWindowTest {
 protected:
  // The API object is a singleton that outlives a test, so it is reset here and again in TearDown
  // to keep one test's status out of the next. The handlers are registered before the window opens
  // and the user signs in, so no early read can miss them.
  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    loadDemoLeague();
    ZwiftIdApi::instance().resetForTesting();
    // The lambda reads the member when the request arrives, so a test may change the status at any
    // time and the next read returns the new value.
    backend.onRpc(QStringLiteral("fn_my_zwift_status"),
                  [this](const QJsonObject&, const FakeRequest&) { return FakeReply::json(status); });
    // Attempts are recorded before the refusal is decided, so a refused claim is counted too. 777
    // is the one number treated as taken: it gets a 400 and leaves the status alone, while any
    // other number becomes pending.
    backend.onRpc(QStringLiteral("fn_claim_my_zwift_id"), [this](const QJsonObject& args, const FakeRequest&) {
      claims.append(args.value(u"p_zwift_id"));
      if (args.value(u"p_zwift_id").toInteger() == 777)
        return FakeReply::restError(400, QStringLiteral("P0001"),
                                    QStringLiteral("That Zwift ID is already linked to another rider"));
      status = QJsonObject{{"status", "pending"}, {"zwift_id", args.value(u"p_zwift_id")}};
      return FakeReply::json(QJsonObject{{"result", "claimed"}, {"message", "Zwift ID linked."}, {"status", status}});
    });
    // Writes to the same list as the claim handler, so a size of 1 in that list can mean a claim
    // or an unlink; the recorded value tells them apart.
    backend.onRpc(QStringLiteral("fn_set_my_zwift_id"), [this](const QJsonObject& args, const FakeRequest&) {
      claims.append(args.value(u"p_zwift_id"));
      status = QJsonObject{{"status", "none"}};
      return FakeReply::json(QJsonValue::Null);
    });
    backend.onRpc(QStringLiteral("fn_report_zwift_id"), [this](const QJsonObject& args, const FakeRequest&) {
      reports.append(args);
      return FakeReply::json(QJsonObject{{"result", "reported"}, {"message", "Thanks, an admin will check it."}});
    });
    openWindow({900, 900});
    signInAs("rider@demo.qorvane.test");
  }
  void TearDown() override {
    closeWindow();
    ZwiftIdApi::instance().resetForTesting();
    leaveDemoLeague();
    FakeBackendServiceTest::TearDown();
  }
  // Waits until the status line has stopped saying it is checking, so callers see the loaded state
  // and not the interim text.
  ZwiftIdCard* openCard(std::optional<qint64> id = std::nullopt) {
    auto* card = place(new ZwiftIdCard(id));
    EXPECT_TRUE(waitFor([&] { return textOf(QStringLiteral("zwift-status")).indexOf(u"checking") < 0; }));
    settle();
    return card;
  }
  // Opens the Zwift ID dialog and saves `id` in it.
  void enter(qint64 id) {
    // The ASSERT leaves this helper alone, not the calling test, so callers still wait for the
    // outcome they expect.
    click(QStringLiteral("edit-zwift-btn"));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("zwift-id-field")) != nullptr; }));
    type(QStringLiteral("zwift-id-field"), QString::number(id));
    click(QStringLiteral("zwift-save-btn"));
    settle();
  }
  // Counts from the request log, so it starts again at zero after clearRequests(), whereas the
  // claims list keeps growing through the whole test.
  int consentCalls() const { return backend.requestsTo(QStringLiteral("/rest/v1/rpc/fn_set_zwift_data_prefs")).size(); }

  QJsonObject status{{"status", "none"}};
  QJsonArray claims;
  QList<QJsonObject> reports;
};

TEST_F(ZwiftIdCardTest, TheStatusLineSaysWhatTheStateMeans) {
  struct Case {
    QJsonObject status;
    const char* line;
    bool explanation;
    const char* held;  // null: no line
  };
  // The rows differ in one thing at a time: a dispute replaces the word Verified although the
  // status is still verified, and held results of 1 and 2 cover the singular and the plural
  // sentence.
  const Case cases[] = {
      {QJsonObject{{"status", "none"}}, "Not linked — race results won't appear on your profile yet", false, nullptr},
      {QJsonObject{{"status", "pending"}, {"zwift_id", 55}, {"held_results", 1}}, "55 · Waiting for a check", true,
       "1 result is waiting for the check."},
      {QJsonObject{{"status", "verified"}, {"zwift_id", 55}, {"disputed", true}, {"held_results", 2}}, "55 · Disputed",
       true, "2 results are waiting for the check."},
      {QJsonObject{{"status", "verified"}, {"zwift_id", 55}}, "55 · Verified", false, nullptr},
  };
  for (const Case& c : cases) {
    status = c.status;
    // The status has changed behind the API's back, so anything it holds from the previous case
    // must be dropped before the next card asks.
    ZwiftIdApi::instance().invalidate();
    auto* card = openCard();
    EXPECT_EQ(textOf(QStringLiteral("zwift-status")), QString::fromUtf8(c.line));
    EXPECT_EQ(shown(QStringLiteral("zwift-explanation")) != nullptr, c.explanation) << c.line;
    EXPECT_EQ(textOf(QStringLiteral("zwift-held")), c.held ? QString::fromLatin1(c.held) : QString()) << c.line;
    // With an ID linked the right side is false, so the prompt must be hidden.
    EXPECT_EQ(shown(QStringLiteral("is-this-you")) != nullptr || !card->zwiftId(), !card->zwiftId());
    // Lookups go by object name, so the old card has to be gone before the next one is placed.
    delete card;
    settle();
  }
}

// Linking records the consent first, then claims; the data rows reload.
TEST_F(ZwiftIdCardTest, LinkingRecordsTheConsentThenClaims) {
  auto* card = openCard();
  enter(4412087);
  // The handler records the claim before the card has its reply, so the list alone would end the
  // wait too early; the card must also be idle.
  ASSERT_TRUE(waitFor([&] { return !card->busy() && claims.size() == 1; }));
  settle();
  EXPECT_EQ(claims.at(0).toInteger(), 4412087);
  EXPECT_EQ(consentCalls(), 1);
  const QList<FakeRequest> all = backend.requests();
  // A position of -1 would count as earlier than the claim, but the count of one consent call
  // checked above rules out a missing consent.
  qsizetype consentAt = -1, claimAt = -1;
  for (qsizetype i = 0; i < all.size(); ++i) {
    if (all[i].path.endsWith(u"fn_set_zwift_data_prefs")) consentAt = i;
    if (all[i].path.endsWith(u"fn_claim_my_zwift_id")) claimAt = i;
  }
  EXPECT_LT(consentAt, claimAt) << "the consent comes before the link";
  EXPECT_EQ(textOf(QStringLiteral("zwift-status")), QStringLiteral("4412087 · Waiting for a check"));
  EXPECT_EQ(card->revision(), 1);
  EXPECT_EQ(snackText(), QStringLiteral("Zwift ID linked."));

  // The second entry repeats the linked number, so with the log emptied any consent call counted
  // below would come from that entry.
  backend.clearRequests();
  enter(4412087);
  settle();
  EXPECT_EQ(claims.size(), 1) << "the same number changes nothing";
  EXPECT_EQ(consentCalls(), 0);
}

// Without a record of the consent nothing is linked.
TEST_F(ZwiftIdCardTest, AFailedConsentRecordStopsTheClaim) {
  auto* card = openCard();
  // The connection drops before an answer arrives, so the card cannot know whether the consent was
  // stored and must treat it as not recorded.
  backend.dropBeforeHeaders(QStringLiteral("/rest/v1/rpc/fn_set_zwift_data_prefs"));
  enter(4412087);
  ASSERT_TRUE(waitFor([&] { return !card->busy() && !snackText().isEmpty(); }));
  EXPECT_EQ(snackText(), QStringLiteral("Could not save. Check your connection and try again."));
  EXPECT_TRUE(claims.isEmpty());
  EXPECT_EQ(card->zwiftId(), std::nullopt);
  // The failure must leave the rider able to try again.
  EXPECT_TRUE(enabled(QStringLiteral("edit-zwift-btn")));
}

// An ID another rider holds opens the refused panel (no snack bar); "Not
// now" hides it; "Report it" with an empty note sends the report.
TEST_F(ZwiftIdCardTest, AnIdHeldByAnotherRiderCanBeReported) {
  auto* card = openCard();
  enter(777);
  ASSERT_TRUE(waitFor([&] { return card->refusedId() == 777; }));
  settle();
  EXPECT_EQ(snackText(), QString());
  EXPECT_TRUE(textOf(QStringLiteral("zwift-refused-text")).startsWith(QStringLiteral("Zwift ID 777 is already linked")));
  click(QStringLiteral("zwift-refused-dismiss"));
  settle();
  EXPECT_EQ(shown(QStringLiteral("zwift-refused")), nullptr);

  // Dismissing hid the panel, so the number is entered again to be refused a second time and bring
  // the report button back.
  enter(777);
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("zwift-report-btn")) != nullptr && !card->busy(); }));
  click(QStringLiteral("zwift-report-btn"));
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("zwift-report-send")) != nullptr; }));
  // Three spaces stand for an empty note: the text must be trimmed before sending, not passed on
  // as blanks.
  type(QStringLiteral("zwift-report-note"), QStringLiteral("   "));
  click(QStringLiteral("zwift-report-send"));
  ASSERT_TRUE(waitFor([&] { return reports.size() == 1 && !card->busy(); }));
  settle();
  EXPECT_EQ(reports.at(0).value(u"p_zwift_id").toInteger(), 777);
  EXPECT_TRUE(reports.at(0).value(u"p_note").toString().isEmpty());
  // A sent report ends the refusal, so the panel has no number left to speak of.
  EXPECT_EQ(card->refusedId(), std::nullopt);
  EXPECT_EQ(snackText(), QStringLiteral("Thanks, an admin will check it."));
}

// Leaving a verified ID asks first; "Keep it" leaves everything as it was,
// "Remove" unlinks without recording a consent.
TEST_F(ZwiftIdCardTest, LeavingAVerifiedIdAsksFirst) {
  // Set before the card opens, so its first read already finds a verified ID to leave.
  status = QJsonObject{{"status", "verified"}, {"zwift_id", 55}};
  auto* card = openCard();
  // Keeping comes first because it must leave the ID verified; the second pass then gets the same
  // question on the same card.
  for (bool confirm : {false, true}) {
    click(QStringLiteral("edit-zwift-btn"));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("zwift-unlink-btn")) != nullptr; }));
    click(QStringLiteral("zwift-unlink-btn"));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("zwift-leave-verified-confirm")) != nullptr; }));
    EXPECT_TRUE(textOf(QStringLiteral("zwift-leave-verified-text")).startsWith(QStringLiteral("Zwift ID 55 is verified")));
    click(confirm ? QStringLiteral("zwift-leave-verified-confirm") : QStringLiteral("zwift-leave-verified-keep"));
    ASSERT_TRUE(waitFor([&] { return !card->busy() && dialogClosed(); }));
    settle();
    if (!confirm) {
      EXPECT_TRUE(claims.isEmpty());
    }
  }
  // The dialog can close before the unlink has reached the backend, so the recorded call is waited
  // for separately.
  ASSERT_TRUE(waitFor([&] { return claims.size() == 1 && !card->busy(); }));
  EXPECT_TRUE(claims.at(0).isNull()) << "an unlink claims no ID";
  EXPECT_EQ(consentCalls(), 0);
}

}  // namespace
}  // namespace qor::test
