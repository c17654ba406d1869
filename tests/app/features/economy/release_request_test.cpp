/*
 * Follows a release request from its JSON record to the rider's panel and the staff's card. The
 * first tests check parsing, texts and the reason field without a window; the later ones drive the
 * real views against a small fake release desk, whose state the procedures change, so a reload
 * shows the effect of the call before it. Actions run asynchronously: the tests click, wait for a
 * visible result and only then look at what was sent. The last test removes the view while a
 * decision is under way.
 */
#include "app/features/economy/models/release_request.h"
#include "app/features/economy/controllers/release_request_actions.h"
#include "app/features/economy/services/release_request_gateway.h"
#include "app/features/economy/views/release_request_panel.h"
#include "app/features/economy/views/release_requests_card.h"

#include "app/features/economy/views/ask_release_dialog.h"
#include "lib/base/notifier.h"
#include "tests/app/features/economy/economy_view_fixture.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTimeZone>

namespace qor {
namespace {

// Wraps a literal as the kind of value a reply carries. Anything that isn't an array, malformed
// text included, comes out as an object, empty if nothing could be read.
QJsonValue parse(const char* text) {
  return QJsonDocument::fromJson(QByteArray(text)).isArray()
             ? QJsonValue(QJsonDocument::fromJson(QByteArray(text)).array())
             : QJsonValue(QJsonDocument::fromJson(QByteArray(text)).object());
}

TEST(ReleaseRequestRecordTest, ReadsOnlyUsableTexts) {
  // The id is the one field a record can't do without: empty, a number, or a value that isn't an
  // object at all gives no record.
  EXPECT_FALSE(ReleaseRequest::fromJson(parse(R"({"id":""})")));
  EXPECT_FALSE(ReleaseRequest::fromJson(parse(R"({"id":7})")));
  EXPECT_FALSE(ReleaseRequest::fromJson(parse(R"(["id"])")));
  const auto r = ReleaseRequest::fromJson(parse(
      R"({"id":" r1 ","rider_id":"p1","rider_name":"  Ann  ","team_name":"   ","reason":12,"team_id":null,
          "created_at":"2025-03-07T23:30:00Z"})"));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->id, " r1 ");  // kept as sent
  EXPECT_EQ(r->riderName, "  Ann  ");
  // A text of blanks only, a number and a null each count as absent and don't spoil the record.
  // Texts with content keep their outer spaces, as the name above does.
  EXPECT_FALSE(r->teamName);
  EXPECT_FALSE(r->reason);
  EXPECT_FALSE(r->teamId);
  ASSERT_TRUE(r->createdAt);
  EXPECT_EQ(r->createdAt->timeSpec(), Qt::LocalTime);
  // Compared in UTC, so the check holds in whatever time zone the test runs; only the way the time
  // is held is local, not the instant.
  EXPECT_EQ(r->createdAt->toUTC(), QDateTime(QDate(2025, 3, 7), QTime(23, 30), Qt::UTC));
  // An unreadable time costs only the time: the record itself is still there to be dereferenced.
  EXPECT_FALSE(ReleaseRequest::fromJson(parse(R"({"id":"r","created_at":"soon"})"))->createdAt);
}

TEST(ReleaseRequestRecordTest, AListKeepsTheReadableElementsInOrder) {
  // Two of the four elements are unusable, an object without an id and a bare number. They are
  // skipped one by one and don't empty the list.
  const QList<ReleaseRequest> list =
      ReleaseRequest::listFrom(parse(R"([{"id":"a"},{"rider_name":"no id"},3,{"id":"b"}])"));
  ASSERT_EQ(list.size(), 2);
  EXPECT_EQ(list[0].id, "a");
  EXPECT_EQ(list[1].id, "b");
  // A single object is not taken as a list of one.
  EXPECT_TRUE(ReleaseRequest::listFrom(parse(R"({"id":"a"})")).isEmpty());
}

TEST(ReleaseRequestRecordTest, TheTextsOfARequest) {
  // One request with the two texts made from it: what the rider's panel says while it is pending,
  // and the line under a request's title.
  struct Case {
    const char* json;
    const char* pending;
    const char* meta;
  };
  // The first case has nothing but an id and shows the fallback for each missing part; the second
  // fills them all.
  const Case cases[] = {
      {R"({"id":"r"})", "You asked your team to release you. The owner or a manager decides; you hear it in Mail.",
       "No reason given"},
      {R"({"id":"r","team_name":"Harbour Flyers","created_at":"2025-03-07T12:00:00Z","reason":"Moving abroad"})",
       "You asked Harbour Flyers to release you on 7 Mar 2025. The owner or a manager decides; you hear it in Mail.",
       "Asked 7 Mar 2025 · “Moving abroad”"},
  };
  for (const Case& c : cases) {
    // Dereferenced unchecked, so each case needs a usable id.
    const ReleaseRequest r = *ReleaseRequest::fromJson(parse(c.json));
    EXPECT_EQ(ReleaseRequestPanel::pendingText(r), QString::fromUtf8(c.pending));
    EXPECT_EQ(r.meta(), QString::fromUtf8(c.meta));
  }
}

TEST(ReleaseReasonFieldTest, CountsAndCutsByCharactersAPersonSees) {
  // The thumb with its skin tone is two code points and four UTF-16 units but one character to a
  // reader, so the text counts 3 where QString::size() gives 6.
  EXPECT_EQ(ReleaseReasonField::characterCount(QStringLiteral("a👍🏽b")), 3);
  ReleaseReasonField field;
  // 499 letters and two thumbs make 501 characters, one over the limit. The cut must take the
  // second thumb whole: counting UTF-16 units would stop inside the first, and counting code
  // points would strip its skin tone.
  field.setPlainText(QString(499, QLatin1Char('x')) + QStringLiteral("👍🏽👍🏽"));
  EXPECT_EQ(ReleaseReasonField::characterCount(field.toPlainText()), 500);
  EXPECT_TRUE(field.toPlainText().endsWith(QStringLiteral("x👍🏽")));
}

// The backend's release desk: one rider's pending request and one club's
// open requests, kept as the procedures change them.
class ReleaseRequestTest : public test::EconomyViewTest {
 protected:
  // The handlers capture this and read the members when a call comes in, so a test sees its
  // earlier calls reflected in later replies.
  void SetUp() override {
    EconomyViewTest::SetUp();
    signIn();
    backend.onRpc("fn_my_release_request", [this](const QJsonObject&, const test::FakeRequest&) {
      // Without a request the reply is a JSON null, not an empty object.
      return test::FakeReply::json(pending ? QJsonValue(*pending) : QJsonValue());
    });
    backend.onRpc("fn_request_release", [this](const QJsonObject& args, const test::FakeRequest&) {
      // The reason is stored just as it was sent, so trimming has to happen in the app to show up
      // in the panel.
      pending = QJsonObject{{"id", "rr1"},
                            {"team_name", "Harbour Flyers"},
                            {"created_at", "2026-03-07T10:00:00Z"},
                            {"reason", args.value("p_reason")}};
      return test::FakeReply::json(QJsonObject{{"request_id", "rr1"}});
    });
    backend.onRpc("fn_cancel_release_request", [this](const QJsonObject&, const test::FakeRequest&) {
      pending.reset();
      return test::FakeReply::json(QJsonValue());
    });
    backend.onRpc("fn_team_release_requests",
                  [this](const QJsonObject&, const test::FakeRequest&) { return test::FakeReply::json(club); });
    backend.onRpc("fn_decide_release_request", [this](const QJsonObject& args, const test::FakeRequest&) {
      QJsonArray left;
      // Keeps the rows whose id differs from the decided one. The row without an id compares
      // unequal to any id sent and stays in the reply.
      for (const QJsonValue& r : club)
        if (r.toObject().value("id") != args.value("p_request")) left.append(r);
      club = left;
      return test::FakeReply::json(QJsonObject{{"status", args.value("p_release").toBool() ? "released" : "declined"}});
    });
    // An empty answer is enough here: the tests only count these calls, to see whether the team
    // context was read again.
    backend.setRpcResult("fn_my_capabilities", QJsonArray());
  }
  void typeReason(const QString& text) {
    ASSERT_TRUE(waitFor([&] { return dialog() && dialog()->findChild<QPlainTextEdit*>("ask-release-reason"); }));
    auto* field = dialog()->findChild<QPlainTextEdit*>("ask-release-reason");
    // Asks for the window's own focus widget, which doesn't depend on the offscreen window being
    // the active one.
    EXPECT_EQ(field->window()->focusWidget(), field) << "the dialog opens in its reason";
    QTest::keyClicks(field, text);
  }

  // The rider's open request, empty when there is none.
  std::optional<QJsonObject> pending;
  // A complete row, one with only an id for the fallback texts, and one without an id that the app
  // has to drop.
  QJsonArray club = QJsonArray{
      QJsonObject{{"id", "q1"},
                  {"rider_name", "Ann Keller"},
                  {"created_at", "2026-03-05T09:00:00Z"},
                  {"reason", "More racing"}},
      QJsonObject{{"id", "q2"}},
      QJsonObject{{"rider_name", "no id"}},
  };
};

TEST_F(ReleaseRequestTest, TheRiderAsksAndWithdrawsThroughThePanel) {
  auto* panel = place(new ReleaseRequestPanel(QMargins(0, 0, 0, 16)));
  ASSERT_TRUE(waitFor([&] { return enabled("ask-release-btn"); }));
  EXPECT_TRUE(shownTexts().contains("LEAVING THE TEAM"));

  // Cancel in the dialog sends nothing.
  click("ask-release-btn");
  // Disabled from the click on, while the dialog is still open, so a second request can't be
  // started beside it.
  EXPECT_FALSE(enabled("ask-release-btn"));
  answerDialog("ask-release-cancel");
  ASSERT_TRUE(waitFor([&] { return !panel->isBusy(); }));
  EXPECT_EQ(calls("fn_request_release"), 0);

  // The reason goes trimmed; the panel reads the new state back.
  click("ask-release-btn");
  typeReason("  Moving abroad  ");
  answerDialog("ask-release-send");
  // The pending text comes from a new read of fn_my_release_request, so waiting for it also waits
  // for the reload.
  ASSERT_TRUE(waitFor([&] { return !textOf("release-request-pending").isEmpty(); }));
  EXPECT_EQ(lastSent("fn_request_release"), (QJsonObject{{"p_reason", "Moving abroad"}}));
  EXPECT_EQ(snackText(), "Request sent — the owner or a manager decides");
  EXPECT_EQ(textOf("release-request-pending"),
            "You asked Harbour Flyers to release you on 7 Mar 2026. The owner or a manager decides; you hear it in "
            "Mail.");
  EXPECT_EQ(textOf("release-request-reason"), "“Moving abroad”");

  // Withdrawing: a dismissed confirmation calls nothing; a confirmed one does.
  ASSERT_TRUE(waitFor([&] { return enabled("cancel-release-btn"); }));
  click("cancel-release-btn");
  tapBarrier();
  ASSERT_TRUE(waitFor([&] { return enabled("cancel-release-btn"); }));
  // Checked only after the button is enabled again, when the action has ended; any earlier, a call
  // still to come would go unnoticed.
  EXPECT_EQ(calls("fn_cancel_release_request"), 0);
  click("cancel-release-btn");
  answerDialog("cancel-release-confirm");
  ASSERT_TRUE(waitFor([&] { return enabled("ask-release-btn"); }));
  // The id comes from the record the panel read back, not from the reply to the request.
  EXPECT_EQ(lastSent("fn_cancel_release_request"), (QJsonObject{{"p_request", "rr1"}}));
  EXPECT_EQ(snackText(), "Request withdrawn");
}

TEST_F(ReleaseRequestTest, ABlankReasonIsSentAsNullAndAFailureKeepsThePanel) {
  place(new ReleaseRequestPanel);
  ASSERT_TRUE(waitFor([&] { return enabled("ask-release-btn"); }));
  // Set after the panel's first read, and it fails only the request itself, so the panel is in its
  // normal state when the refusal comes.
  backend.rpcError("fn_request_release", 400, "P0001", "You have no active contract.");
  click("ask-release-btn");
  typeReason("   ");
  answerDialog("ask-release-send");
  ASSERT_TRUE(waitFor([&] { return !snackText().isEmpty(); }));
  // Blanks trim to nothing, and that goes out as an explicit null under p_reason, not as an empty
  // string or a missing key.
  EXPECT_EQ(lastSent("fn_request_release"), (QJsonObject{{"p_reason", QJsonValue()}}));
  EXPECT_FALSE(snackText().startsWith("Request sent"));
  EXPECT_TRUE(snackIsFailure());
  ASSERT_TRUE(waitFor([&] { return enabled("ask-release-btn"); }));
  EXPECT_EQ(calls("fn_my_release_request"), 1);  // no reload after a refusal
}

TEST_F(ReleaseRequestTest, AFailedReadShowsTheStateWithoutARequest) {
  // A rider whose request can't be read is offered the button to ask, not an error or an empty
  // panel.
  backend.rpcError("fn_my_release_request", 500, "XX000", "boom");
  place(new ReleaseRequestPanel);
  ASSERT_TRUE(waitFor([&] { return enabled("ask-release-btn"); }));
  EXPECT_FALSE(shown("release-request-pending"));
}

TEST_F(ReleaseRequestTest, StaffDeclineAndReleaseFromTheCard) {
  // Counts the card's callback, which must run once for each decision the backend accepted.
  int changed = 0;
  auto* card = place(new ReleaseRequestsCard(
      "t1", [&] { ++changed; }, QMargins(0, 12, 0, 0)));
  ASSERT_TRUE(waitFor([&] { return enabled("release-btn-q1"); }));
  EXPECT_EQ(lastSent("fn_team_release_requests"), (QJsonObject{{"p_team", "t1"}}));
  EXPECT_EQ(card->requests().size(), 2);  // the element without an id is dropped
  EXPECT_EQ(textOf("release-request-title-q1"), "Ann Keller asks to be released");
  EXPECT_EQ(textOf("release-request-meta-q1"), "Asked 5 Mar 2026 · “More racing”");
  // With no name in the row, the title falls back to "A rider", while the dialog below says "The
  // rider".
  EXPECT_EQ(textOf("release-request-title-q2"), "A rider asks to be released");
  EXPECT_EQ(textOf("release-request-meta-q2"), "No reason given");

  // Declining the nameless rider's request: the title names "The rider".
  QSignalSpy cacheChanges(&cache.changes(), &Notifier::changed);
  click("decline-release-btn-q2");
  // The click was on q2, yet q1 is disabled too: one decision at a time for the whole card.
  EXPECT_FALSE(enabled("release-btn-q1"));  // every row waits
  ASSERT_TRUE(waitFor([&] { return dialog() != nullptr; }));
  EXPECT_TRUE(texts(dialog()).contains("Decline The rider's request?"));
  answerDialog("decline-release-confirm");
  ASSERT_TRUE(waitFor([&] { return changed == 1; }));
  EXPECT_EQ(lastSent("fn_decide_release_request"), (QJsonObject{{"p_request", "q2"}, {"p_release", false}}));
  EXPECT_EQ(momentLineText("farewell"), "Request declined");
  EXPECT_EQ(cacheChanges.count(), 0);  // declining touches no cache

  // Releasing drops the team data and reloads the team context.
  ASSERT_TRUE(waitFor([&] { return enabled("release-btn-q1"); }));
  EXPECT_EQ(card->requests().size(), 1);
  // A baseline, since the context may have been read before; only a rise after the release counts.
  const int contextReads = calls("fn_my_capabilities");
  click("release-btn-q1");
  ASSERT_TRUE(waitFor([&] { return dialog() != nullptr; }));
  EXPECT_TRUE(texts(dialog()).contains("Release Ann Keller?"));
  answerDialog("release-rider-confirm");
  ASSERT_TRUE(waitFor([&] { return changed == 2; }));
  EXPECT_EQ(lastSent("fn_decide_release_request"), (QJsonObject{{"p_request", "q1"}, {"p_release", true}}));
  EXPECT_EQ(momentLineText("farewell"), "Ann Keller released");
  EXPECT_GE(cacheChanges.count(), 1);
  // Waited for, because the context may still be loading when the callback has already run.
  EXPECT_TRUE(waitFor([&] { return calls("fn_my_capabilities") > contextReads; }));
  // The last request went: the card hides.
  EXPECT_FALSE(card->isVisible());
}

TEST_F(ReleaseRequestTest, ADismissedOrRefusedDecisionChangesNothing) {
  int changed = 0;
  place(new ReleaseRequestsCard("t1", [&] { ++changed; }));
  ASSERT_TRUE(waitFor([&] { return enabled("release-btn-q1"); }));
  click("release-btn-q1");
  tapBarrier();
  ASSERT_TRUE(waitFor([&] { return enabled("release-btn-q1"); }));
  // A tap beside the dialog counts as no answer, so there is neither a call nor a message.
  EXPECT_EQ(calls("fn_decide_release_request"), 0);
  EXPECT_TRUE(snackText().isEmpty());

  backend.rpcError("fn_decide_release_request", 400, "P0001", "Only the owner or a manager can decide.");
  click("release-btn-q1");
  answerDialog("release-rider-confirm");
  ASSERT_TRUE(waitFor([&] { return !snackText().isEmpty(); }));
  EXPECT_TRUE(snackIsFailure());
  ASSERT_TRUE(waitFor([&] { return enabled("release-btn-q1"); }));
  EXPECT_EQ(changed, 0);
  // Still only the first load: after a refusal the rows stay as they are and aren't fetched again.
  EXPECT_EQ(calls("fn_team_release_requests"), 1);
}

TEST_F(ReleaseRequestTest, TheCardReloadsForAnotherClubOrCounterAndHidesOnAFailure) {
  auto* card = place(new ReleaseRequestsCard("t1", {}));
  ASSERT_TRUE(waitFor([&] { return card->isVisible(); }));
  // Same club and same counter as before, so this must not fetch again.
  card->setSource("t1", 0);
  settle();
  EXPECT_EQ(calls("fn_team_release_requests"), 1);
  // A changed counter alone forces a reload for the same club.
  card->setSource("t1", 1);
  ASSERT_TRUE(waitFor([&] { return calls("fn_team_release_requests") == 2; }));
  // An object in place of the list reads as no requests, so the card has nothing to show for the
  // new club.
  backend.setRpcResult("fn_team_release_requests", QJsonObject{{"id", "not a list"}});
  card->setSource("t2", 1);
  // Checked straight after setSource, before any reply can arrive: t1's rows must not stand under
  // t2 while its list loads.
  EXPECT_FALSE(card->isVisible());  // another club's rows go at once
  ASSERT_TRUE(waitFor([&] { return calls("fn_team_release_requests") == 3; }));
  // The wait above ends when the call is counted, which may be before the card has handled the
  // reply.
  settle();
  EXPECT_EQ(lastSent("fn_team_release_requests"), (QJsonObject{{"p_team", "t2"}}));
  EXPECT_FALSE(card->isVisible());
}

TEST_F(ReleaseRequestTest, ADecisionAcceptedAfterTheViewWentStillAnswersTrue) {
  backend.stallReplies("/rest/v1/rpc/fn_decide_release_request");
  auto* host = place(new QWidget);
  // Shared by the test and the coroutine, so the slot to write to exists for as long as either
  // needs it.
  auto result = std::make_shared<std::optional<bool>>();
  // Takes all it needs as parameters, which are copied into the coroutine's frame; captures would
  // stay in the lambda object and tie the coroutine to its lifetime.
  auto run = [](QWidget* ctx, std::shared_ptr<std::optional<bool>> out) -> QCoro::Task<> {
    *out = co_await ReleaseRequestActions(ReleaseRequestGateway::instance())
               .decide(ctx, true, QStringLiteral("q1"), QStringLiteral("Ann"));
  };
  startDetached(run(host, result));
  answerDialog("release-rider-confirm");
  // The request must have reached the backend before the host is deleted, or this would test a
  // decision that was never sent.
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  delete host;
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return result->has_value(); }));
  // The first star reaches the optional, the second its value. The decision was accepted, so the
  // answer is true, but with the view gone no farewell is shown.
  EXPECT_TRUE(**result);
  EXPECT_TRUE(momentLineText("farewell").isEmpty());
}

}  // namespace
}  // namespace qor
