/*
 * Drives the quick answer view through its buttons and checks both the calls that reach the fake
 * backend and the widgets the rider then sees. Set-up signs in and registers a handler that stores
 * the arguments of a save and replies with null, which counts as success. Saves are asynchronous,
 * so a test clicks, waits for a condition, lets the remaining events settle and then looks up
 * visible widgets by name. Two tests override the normal reply, one by holding it back and one by
 * failing it.
 */
#include "app/core/calendar/calendar_sheets.h"
#include "app/core/feedback/broadcast/qor_result_pill.h"
#include "app/core/league/league_cache.h"
#include "app/features/home/views/quick_answer.h"
#include "app/features/home/views/rl_page_title.h"
#include "tests/app/core/backend/fake_backend_service_fixture.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace qor::test {
namespace {

// Only the id and the number are filled in; without a number the question says "Next stage" in
// place of "Stage 3".
BoardStage stage(const QString& id, std::optional<qint64> number) {
  BoardStage s;
  s.stageId = id;
  s.number = number;
  return s;
}

// The next race's quick answer against the fake backend: what it sends and
// what the rider sees after each answer.
class QuickAnswerTest : public FakeBackendServiceTest {
 protected:
  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    signIn();
    backend.onRpc(QStringLiteral("fn_set_stage_availability"), [this](const QJsonObject& args, const FakeRequest&) {
      sent << args;
      return FakeReply::json(QJsonValue());
    });
  }
  void TearDown() override {
    // The view goes first, while the backend it talks to still exists. Clearing the calendar
    // sheets matters because a test may install a callback that refers to its own local variables,
    // which are gone by now.
    host.reset();
    installCalendarSheets({});
    FakeBackendServiceTest::TearDown();
  }
  NextRaceQuickAnswer* make(const BoardStage& s) {
    // Replacing the host destroys the view made before it, so pointers from an earlier make() must
    // not be used afterwards.
    host = std::make_unique<QWidget>();
    host->resize(600, 300);
    auto* layout = new QVBoxLayout(host.get());
    view = new NextRaceQuickAnswer(s, [this](QString route) { opened << route; }, host.get());
    layout->addWidget(view);
    host->show();
    pumpEvents();
    return view;
  }
  template <class W = QWidget>
  W* shown(const char* key) const {
    // Several children can share a name and some may be hidden, so the first visible one is
    // returned, or null if there is none. Tests rely on that null to show that something is not on
    // screen.
    for (W* w : host->findChildren<W*>(QString::fromLatin1(key)))
      if (w->isVisible()) return w;
    return nullptr;
  }
  QPushButton* answerButton(const char* key) const {
    auto* answer = shown<RlAnswerButton>(key);
    return answer ? answer->button() : nullptr;
  }
  void settle() {
    // Handling one event can queue another, so a single round may leave the view half updated.
    for (int i = 0; i < 5; ++i) pumpEvents();
  }
  bool waitFor(const std::function<bool()>& done) {
    detail::pumpUntil(done, &clock, 5000);
    // The condition is evaluated again after pumping, so running out of time gives false and the
    // caller's assertion stops the test.
    return done();
  }

  std::unique_ptr<QWidget> host;
  NextRaceQuickAnswer* view = nullptr;
  QList<QJsonObject> sent;
  QStringList opened;
};

TEST_F(QuickAnswerTest, AsksAboutTheStageByItsLabel) {
  make(stage(QStringLiteral("s3"), 3));
  EXPECT_EQ(shown<QLabel>("quick-answer-question")->text(), QStringLiteral("Can you race Stage 3?"));
  EXPECT_EQ(shown<QLabel>("quick-answer-when"), nullptr);  // no date, no world: no detail line
  BoardStage world = stage(QStringLiteral("s9"), std::nullopt);
  world.world = QStringLiteral("Watopia");
  make(world);
  EXPECT_EQ(shown<QLabel>("quick-answer-question")->text(), QStringLiteral("Can you race Next stage?"));
  EXPECT_EQ(shown<QLabel>("quick-answer-when")->text(), QStringLiteral("Watopia"));
}

TEST_F(QuickAnswerTest, ISendsOnceAndShowsTheSavedAnswerUntilChange) {
  make(stage(QStringLiteral("s3"), 3));
  answerButton("quick-answer-yes")->click();
  // Checked before any events are pumped: the click itself must switch to saving, or a quick
  // second tap could get through.
  EXPECT_TRUE(view->saving());
  EXPECT_FALSE(answerButton("quick-answer-yes")->isEnabled());  // disabled while the save runs
  // Called directly because a disabled button would swallow the click; the view itself has to
  // refuse a second answer during a save.
  view->answer(StageAvailability::yes);                         // a second tap does nothing
  ASSERT_TRUE(waitFor([&] { return !view->saving(); }));
  settle();
  ASSERT_EQ(sent.size(), 1);
  EXPECT_EQ(sent[0].value("p_stage").toString(), QStringLiteral("s3"));
  EXPECT_EQ(sent[0].value("p_status").toString(), QStringLiteral("yes"));
  // The note must be sent as an explicit null; leaving the key out would not pass.
  EXPECT_TRUE(sent[0].contains("p_note") && sent[0].value("p_note").isNull());
  auto* pill = shown<QorResultPill>("quick-answer-saved");
  ASSERT_NE(pill, nullptr);
  EXPECT_EQ(pill->label(), QStringLiteral("You can race"));
  EXPECT_EQ(shown("quick-answer-yes"), nullptr);
  EXPECT_EQ(shown("quick-answer-error"), nullptr);

  shown<QPushButton>("quick-answer-change")->click();
  settle();
  EXPECT_NE(answerButton("quick-answer-yes"), nullptr);
  EXPECT_EQ(sent.size(), 1);  // "Change" sends nothing
  answerButton("quick-answer-no")->click();
  // Waiting for the second call as well keeps the wait from ending on the state left by the first
  // save.
  ASSERT_TRUE(waitFor([&] { return sent.size() == 2 && !view->saving(); }));
  settle();
  EXPECT_EQ(sent[1].value("p_status").toString(), QStringLiteral("no"));
  EXPECT_EQ(shown<QorResultPill>("quick-answer-saved")->label(), QStringLiteral("You can't race"));
}

TEST_F(QuickAnswerTest, AnotherStageStartsWithoutTheLastAnswer) {
  make(stage(QStringLiteral("s3"), 3));
  answerButton("quick-answer-yes")->click();
  ASSERT_TRUE(waitFor([&] { return view->savedAnswer().has_value(); }));
  settle();
  // A new but equal stage object must not count as a change, or an ordinary rebuild of the page
  // would wipe the answer just saved.
  view->setStage(stage(QStringLiteral("s3"), 3));  // the same stage rebuilt: the answer stays
  settle();
  EXPECT_NE(shown("quick-answer-saved"), nullptr);
  view->setStage(stage(QStringLiteral("s4"), 4));  // the host's rebuild with the next stage
  settle();
  EXPECT_EQ(shown<QLabel>("quick-answer-question")->text(), QStringLiteral("Can you race Stage 4?"));
  EXPECT_EQ(shown("quick-answer-saved"), nullptr);
  ASSERT_NE(answerButton("quick-answer-yes"), nullptr);
  EXPECT_TRUE(answerButton("quick-answer-yes")->isEnabled());
  EXPECT_EQ(sent.size(), 1);
}

TEST_F(QuickAnswerTest, ASaveForTheLastStageDoesNotLandOnTheNext) {
  make(stage(QStringLiteral("s3"), 3));
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_set_stage_availability"), 1);
  answerButton("quick-answer-yes")->click();
  // Waits until the backend really holds the reply, so the stage changes while the save for s3 is
  // under way.
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  view->setStage(stage(QStringLiteral("s4"), 4));
  // The new stage is free at once, although the old request is still open.
  EXPECT_FALSE(view->saving());
  backend.releaseStalled();
  // The save for s3 does reach the backend; what must not happen is that its result marks s4 as
  // answered.
  ASSERT_TRUE(waitFor([&] { return sent.size() == 1; }));
  settle();
  EXPECT_FALSE(view->savedAnswer());
  EXPECT_EQ(shown("quick-answer-saved"), nullptr);
}

TEST_F(QuickAnswerTest, AFailedSaveShowsTheErrorAndKeepsTheButtons) {
  make(stage(QStringLiteral("s3"), 3));
  // The failure applies to one call, so the second answer further down goes through to the normal
  // handler.
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_set_stage_availability"), 500, R"({"message":"boom"})", 1);
  answerButton("quick-answer-no")->click();
  ASSERT_TRUE(waitFor([&] { return !view->saving(); }));
  settle();
  ASSERT_NE(shown<QLabel>("quick-answer-error"), nullptr);
  EXPECT_FALSE(shown<QLabel>("quick-answer-error")->text().isEmpty());
  // An answer counts as saved only after the backend accepts it, so the buttons come back enabled
  // for another try.
  EXPECT_FALSE(view->savedAnswer());
  ASSERT_NE(answerButton("quick-answer-no"), nullptr);
  EXPECT_TRUE(answerButton("quick-answer-no")->isEnabled());
  answerButton("quick-answer-yes")->click();  // a new answer clears the error
  ASSERT_TRUE(waitFor([&] { return view->savedAnswer().has_value(); }));
  settle();
  EXPECT_EQ(shown("quick-answer-error"), nullptr);
}

TEST_F(QuickAnswerTest, DetailsOpensTheEncodedStagePageAndTheCalendarButtonTheSyncSheet) {
  make(stage(QStringLiteral("st/4 x"), 4));
  shown<QPushButton>("quick-answer-details")->click();
  // The slash in the id becomes %2F and the space %20; a raw slash would split the id into two
  // path segments.
  EXPECT_EQ(opened, QStringList{"/stage/st%2F4%20x"});
  EXPECT_NE(shown("quick-answer-calendar"), nullptr) << "offered whatever is installed";
  int syncs = 0;
  // The first entry stays empty and only the sync callback is set. The check inside it runs only
  // if it is called, which the count of 1 at the end confirms.
  installCalendarSheets(CalendarSheets{{}, [&](QWidget*, const EventFilter& filter) {
                                         EXPECT_TRUE(filter.showAll());
                                         ++syncs;
                                       }});
  make(stage(QStringLiteral("s4"), 4));
  shown<QPushButton>("quick-answer-calendar")->click();
  EXPECT_EQ(syncs, 1);
}

}  // namespace
}  // namespace qor::test
