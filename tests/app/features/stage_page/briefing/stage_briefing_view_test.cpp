/*
 * Drives StageBriefingView through its own widgets against a fake backend and checks both what the
 * view shows and what the backend's tables hold afterwards. A test signs in, calls open() to build
 * the view and wait for its first load, then clicks widgets by object name and waits on busy(),
 * loading() or actionsEnded before it looks. Some tests replace a procedure's answer with onRpc(),
 * before open() to shape the first load or after it to shape only what follows. The route
 * catalogue and the link opener are shared by the process, so SetUp and TearDown install and
 * withdraw them around each test.
 */
#include "app/core/calendar/calendar_service.h"
#include "app/core/stages/routes/route_catalogue.h"
#include "app/features/stage_page/views/briefing/stage_briefing_view.h"
#include "app/features/stage_page/views/favourites/stage_favourites_card.h"
#include "tests/app/features/stage_page/stage_page_fixture.h"
#include "tests/support/harness/qt_printers.h"

#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>

namespace qor::test {
namespace {

// The briefing tab over the demo league and the fake backend's plan
// procedures (their stale check compares "updated_at" to the microsecond).
class StageBriefingViewTest : public StagePageTest {
 protected:
  static constexpr const char* kStage5 = "40000000-0000-4000-8000-000000000005";  // a staff draft
  static constexpr const char* kDivision = "20000000-0000-4000-8000-000000000001";

  void SetUp() override {
    StagePageTest::SetUp();
    // The catalogue keeps route facts for the process; each test has its own.
    routes = std::make_unique<SupabaseRouteCatalogue>();
    // Only a raw pointer is handed over and `routes` stays the owner, so TearDown has to clear the
    // instance before the fixture's members are destroyed.
    RouteCatalogue::setInstanceForTesting(routes.get());
  }
  void TearDown() override {
    // The opener belongs to the view class, not to one view. A test's lambda may capture its own
    // locals by reference, so it must not stay installed once that test has ended.
    StageBriefingView::setLinkOpenerForTesting({});
    // The window goes first and the queued events are run out while the catalogue is still
    // installed, so that work left over from a view doesn't ask for an instance that has been
    // taken away.
    window.reset();
    pumpEvents();
    RouteCatalogue::setInstanceForTesting(nullptr);
    StagePageTest::TearDown();
  }
  StagePageData dataOf(const char* stageId) {
    StagePageData data;
    const std::optional<Stage> stage = run(CalendarService::instance().stageById(QString::fromLatin1(stageId)));
    EXPECT_TRUE(stage);
    // EXPECT_TRUE records a failure but doesn't leave the function, so the dereference needs its
    // own check. With no such stage the page data goes on with a default Stage.
    if (stage) data.stage = *stage;
    // Team and division are the fixture's constants and don't depend on who is signed in.
    data.myTeamId = QString::fromLatin1(kTeam);
    data.myDivisionId = QString::fromLatin1(kDivision);
    return data;
  }
  StageBriefingView* open(const char* stageId) {
    auto* view = place(new StageBriefingView(dataOf(stageId)));
    // The view is also the context object, so the connection ends with it. The counter is not set
    // back between actions, so a wait has to compare it with a value read before the click.
    QObject::connect(view, &StageBriefingView::actionEnded, view, [this] { ++actionsEnded; });
    // This waits for the end of the load, not for its success: a failed load stops loading too,
    // and tests that care read loadFailed() themselves.
    EXPECT_TRUE(waitFor([view] { return !view->loading(); }));
    pumpEvents();
    return view;
  }
  // Reads the stored row, not the view's copy, so a test can compare the two. With no match it
  // returns an empty object, on which chained value() calls give empty strings instead of
  // crashing.
  QJsonObject planRow(const char* stageId) const {
    for (const QJsonValue& v : backend.table(QStringLiteral("team_stage_plans"))) {
      const QJsonObject row = v.toObject();
      if (row.value("stage_id").toString() == QLatin1String(stageId) && row.value("team_id").toString() == QLatin1String(kTeam))
        return row;
    }
    return {};
  }
  QWidget* sheet() const { return shown<QWidget>(QStringLiteral("briefing-sheet")); }
  void type(const QString& strategy, const QString& notes) {
    auto* headline = shown<QLineEdit>(QStringLiteral("briefing-strategy"));
    auto* body = shown<QPlainTextEdit>(QStringLiteral("briefing-notes"));
    // ASSERT leaves only this helper, which has to return void for it; the calling test runs on
    // with the failure recorded. The same holds for save().
    ASSERT_TRUE(headline && body);
    headline->setText(strategy);
    body->setPlainText(notes);
  }
  // Done in the sheet, and the save (with what follows it) ended.
  void save(StageBriefingView* view) {
    // The view is idle before the save begins as well as after it, so waiting for !busy() alone
    // could pass at once. The count read before the click proves that an action has ended since.
    const int before = actionsEnded;
    click(QStringLiteral("briefing-done"));
    ASSERT_TRUE(waitFor([&] { return actionsEnded > before && !view->busy() && !view->loading(); }));
    ASSERT_TRUE(waitFor([this] { return dialogClosed(); }));
    settle();
  }
  void settle() {
    // An event handled in one round can post others, such as a layout pass after a rebuild, so one
    // round may not be enough.
    for (int i = 0; i < 5; ++i) pumpEvents();
  }
  // The sheet open (not one still closing) with these texts in it.
  bool sheetHolds(const QString& strategy) const {
    auto* headline = shown<QLineEdit>(QStringLiteral("briefing-strategy"));
    return headline && headline->text() == strategy && dialog() && !dialogClosed();
  }

  std::unique_ptr<SupabaseRouteCatalogue> routes;
  int actionsEnded = 0;
};

// The first save is based on the stamp read at load and leaves a new one in the row. The second
// goes through only if the view took over that new stamp; with the old one it would be answered as
// stale and the message below would differ.
TEST_F(StageBriefingViewTest, SavedTwiceInARowEachOnTheStampTheLastSaveWrote) {
  signInAs("manager@demo.qorvane.test");
  StageBriefingView* view = open(kStage5);
  ASSERT_FALSE(view->loadFailed());
  ASSERT_TRUE(view->plan());
  for (const char* strategy : {"First headline", "Second headline"}) {
    SCOPED_TRACE(strategy);
    click(QStringLiteral("ds-briefing-edit"));
    // In the second round the sheet of the first may still be found while it closes, so its
    // presence alone doesn't show that the new one is open.
    ASSERT_TRUE(waitFor([this] { return sheet() != nullptr && !dialogClosed(); }));
    type(QString::fromLatin1(strategy), QStringLiteral("Ride together."));
    save(view);
    EXPECT_EQ(*view->message(),
              QStringLiteral("Briefing saved as a draft \u2014 publish the plan to give it to the riders."));
    const QJsonObject row = planRow(kStage5);
    EXPECT_EQ(row.value("draft").toObject().value("strategy").toString(), QString::fromLatin1(strategy));
    // The stamp the next save is based on is the stored one, to the microsecond.
    EXPECT_EQ(view->plan()->updatedAtText, row.value("updated_at").toString());
    EXPECT_EQ(textOf(QStringLiteral("ds-briefing-headline")), QString::fromLatin1(strategy));
  }
  // The save kept the rest of the draft.
  EXPECT_FALSE(planRow(kStage5).value("draft").toObject().value("phases").toArray().isEmpty());
}

TEST_F(StageBriefingViewTest, AStaleSaveReloadsAndReopensTheSheetWithTheTypedTextOnce) {
  signInAs("manager@demo.qorvane.test");
  StageBriefingView* view = open(kStage5);
  click(QStringLiteral("ds-briefing-edit"));
  ASSERT_TRUE(waitFor([this] { return sheet() != nullptr; }));
  // Someone else saves the plan while the sheet is open.
  QJsonArray plans = backend.table(QStringLiteral("team_stage_plans"));
  for (qsizetype i = 0; i < plans.size(); ++i) {
    QJsonObject row = plans[i].toObject();
    // Rows are matched by stage alone, so each team's plan for this stage gets the other writer's
    // notes and stamp.
    if (row.value("stage_id").toString() != QLatin1String(kStage5)) continue;
    // Qt's JSON objects are copied out by value. The changed draft has to go back into the row,
    // the row into the array and the array into the backend, or the change is lost.
    QJsonObject draft = row.value("draft").toObject();
    draft.insert(QStringLiteral("notes"), QStringLiteral("The other writer's notes"));
    row.insert(QStringLiteral("draft"), draft);
    // The fraction has six digits while QDateTime keeps milliseconds: passed through it, .123456
    // would come back as .123 and no longer equal the stored stamp. The plan's stamp is therefore
    // compared as text.
    row.insert(QStringLiteral("updated_at"), QStringLiteral("2026-03-24T11:00:00.123456+00:00"));
    plans[i] = row;
  }
  backend.setTable(QStringLiteral("team_stage_plans"), plans);

  type(QStringLiteral("My headline"), QStringLiteral("My notes, typed with care"));
  // save() doesn't fit here, because it requires the dialog to end up closed, while a stale save
  // has to bring the sheet back.
  const int before = actionsEnded;
  click(QStringLiteral("briefing-done"));
  // Reloaded, the stale line shown, and the sheet back with what was typed.
  ASSERT_TRUE(waitFor([&] { return actionsEnded > before && !view->loading(); }));
  EXPECT_EQ(view->message(),
            QStringLiteral("Someone else changed the plan meanwhile \u2014 here it is now; make your change again."));
  // The view now holds the other writer's stamp, which is what lets the next save through.
  EXPECT_EQ(view->plan()->updatedAtText, QStringLiteral("2026-03-24T11:00:00.123456+00:00"));
  ASSERT_TRUE(waitFor([this] { return sheetHolds(QStringLiteral("My headline")); }));
  EXPECT_EQ(shown<QPlainTextEdit>(QStringLiteral("briefing-notes"))->toPlainText(), QStringLiteral("My notes, typed with care"));
  // Saved again over the plan as it is now.
  save(view);
  EXPECT_EQ(planRow(kStage5).value("draft").toObject().value("strategy").toString(), QStringLiteral("My headline"));
  EXPECT_EQ(*view->message(), QStringLiteral("Briefing saved as a draft \u2014 publish the plan to give it to the riders."));
  EXPECT_TRUE(dialogClosed());  // not reopened a second time
}

TEST_F(StageBriefingViewTest, PublishTellsTheRidersAndTheCardFollows) {
  signInAs("manager@demo.qorvane.test");
  StageBriefingView* view = open(kStage5);
  ASSERT_TRUE(shown<QWidget>(QStringLiteral("ds-briefing-publish")));
  click(QStringLiteral("ds-briefing-publish"));
  ASSERT_TRUE(waitFor([view] { return !view->busy(); }));
  pumpEvents();
  ASSERT_TRUE(view->message());
  // Only the start is fixed; what follows the dash is left open and printed on failure.
  EXPECT_TRUE(view->message()->startsWith(QStringLiteral("Published \u2014 "))) << view->message()->toStdString();
  // The stored row and the view's plan are checked separately, as either could change without the
  // other.
  EXPECT_EQ(planRow(kStage5).value("status").toString(), QStringLiteral("published"));
  EXPECT_EQ(view->plan()->status, PlanStatus::published);
}

// The favourites and objective cards load once for the tab: a publish that
// rebuilds the column moves them over instead of reading the field again.
TEST_F(StageBriefingViewTest, TheFavouritesAreReadOnceAcrossRebuilds) {
  signInAs("manager@demo.qorvane.test");
  StageBriefingView* view = open(kStage4);
  auto* favourites = view->findChild<StageFavouritesCard*>();
  ASSERT_TRUE(favourites);
  ASSERT_TRUE(waitFor([favourites] { return favourites->loaded(); }));
  settle();
  EXPECT_FALSE(favourites->favourites().isEmpty());
  EXPECT_TRUE(favourites->isVisible());
  // Counted after the card has loaded, so only reads made because of the publish can change the
  // number.
  const qsizetype reads = backend.requestsTo(QStringLiteral("/rest/v1/rider_attributes")).size();
  click(QStringLiteral("ds-briefing-publish"));
  ASSERT_TRUE(waitFor([view] { return !view->busy(); }));
  settle();
  // Compared by address, so a second card with the same contents doesn't pass. The unchanged
  // number of reads below backs this up, since a new card would have to load its field again.
  EXPECT_EQ(view->findChild<StageFavouritesCard*>(), favourites);
  EXPECT_TRUE(favourites->isVisible());
  EXPECT_EQ(backend.requestsTo(QStringLiteral("/rest/v1/rider_attributes")).size(), reads);
}

TEST_F(StageBriefingViewTest, AnEmptyPublishAnswerSaysPublishedAndKeepsThePlanShown) {
  signInAs("manager@demo.qorvane.test");
  StageBriefingView* view = open(kStage5);
  const PlanStatus before = view->plan()->status;
  int planReads = 0;
  // QJsonValue() is a JSON null, so the publish succeeds without returning a plan. This handler
  // also leaves the stored row as it was.
  backend.onRpc(QStringLiteral("fn_team_publish_plan"),
                [](const QJsonObject&, const FakeRequest&) { return FakeReply::json(QJsonValue()); });
  // Installed after the first load, so planReads counts only reads that follow the publish. The
  // row is marked published so that an unwanted read would show twice, in the count and in the
  // status compared at the end.
  backend.onRpc(QStringLiteral("fn_team_stage_plan"), [&planReads, this](const QJsonObject&, const FakeRequest&) {
    ++planReads;
    QJsonObject row = planRow(kStage5);
    row.insert(QStringLiteral("status"), QStringLiteral("published"));
    return FakeReply::json(row);
  });
  click(QStringLiteral("ds-briefing-publish"));
  ASSERT_TRUE(waitFor([&] { return !view->busy() && view->message(); }));
  settle();
  EXPECT_EQ(view->message(), QStringLiteral("Published."));  // no claim that everyone already knew
  EXPECT_EQ(planReads, 0) << "the plan is not read again";
  EXPECT_EQ(view->plan()->status, before);
}

// The refusal comes from the programmed answer, not from the account, and has to be in place
// before open() loads the plan. A 403 on the plan counts as a briefing without the DS part, not as
// a failed load, so there is no retry card; the 500 in the next test does bring one.
TEST_F(StageBriefingViewTest, ARiderWithoutTheRightToThePlanSeesTheCardsWithoutTheDsBriefing) {
  backend.onRpc(QStringLiteral("fn_team_stage_plan"), [](const QJsonObject&, const FakeRequest&) {
    return FakeReply::restError(403, QStringLiteral("42501"), QStringLiteral("not a member"));
  });
  signInAs("manager@demo.qorvane.test");
  StageBriefingView* view = open(kStage4);
  EXPECT_FALSE(view->loadFailed());
  EXPECT_FALSE(shown<QWidget>(QStringLiteral("ds-briefing")));
  EXPECT_FALSE(shown<QWidget>(QStringLiteral("briefing-load-failed")));
  EXPECT_TRUE(shown<QWidget>(QStringLiteral("briefing-start")));
  EXPECT_TRUE(shown<QWidget>(QStringLiteral("briefing-route")));
}

TEST_F(StageBriefingViewTest, AFailedReadShowsRetryAndASilentReloadKeepsWhatItHas) {
  signInAs("manager@demo.qorvane.test");
  bool failFacts = true;
  // The handler holds failFacts by reference, so flipping the variable later switches the answers
  // without installing it again.
  backend.onRpc(QStringLiteral("fn_stage_briefing_facts"), [&failFacts](const QJsonObject&, const FakeRequest&) {
    if (failFacts) return FakeReply::restError(500, QStringLiteral("XX000"), QStringLiteral("down"));
    return FakeReply::json(QJsonObject{{"stage", QJsonObject{{"stage_id", kStage5}}}, {"on_hold", true}});
  });
  StageBriefingView* view = open(kStage5);
  EXPECT_TRUE(view->loadFailed());
  EXPECT_TRUE(shown<QWidget>(QStringLiteral("briefing-load-failed")));
  EXPECT_TRUE(view->plan());  // the part that was read stays
  failFacts = false;
  click(QStringLiteral("briefing-retry"));
  ASSERT_TRUE(waitFor([view] { return !view->loading() && view->facts(); }));
  settle();
  EXPECT_FALSE(view->loadFailed());
  EXPECT_EQ(textOf(QStringLiteral("briefing-start-on-hold")), QStringLiteral("Dizuro is on hold: the date may move."));

  // A silent reload where both reads fail changes nothing.
  failFacts = true;
  backend.onRpc(QStringLiteral("fn_team_stage_plan"), [](const QJsonObject&, const FakeRequest&) {
    return FakeReply::restError(500, QStringLiteral("XX000"), QStringLiteral("down"));
  });
  // The view still has the plan from its first load; its stamp is noted to show that the failed
  // reload left that same plan in place.
  const std::optional<QString> stamp = view->plan()->updatedAtText;
  view->load(true);
  ASSERT_TRUE(waitFor([view] { return !view->busy(); }));
  // The extra rounds give the two failing answers time to arrive and be handled; checked too
  // early, the state would be unchanged in any case.
  for (int i = 0; i < 20; ++i) pumpEvents();
  EXPECT_FALSE(view->loadFailed());
  EXPECT_TRUE(view->facts());
  ASSERT_TRUE(view->plan());
  EXPECT_EQ(view->plan()->updatedAtText, stamp);
}

TEST_F(StageBriefingViewTest, TheDivisionLinksOpenOutsideTheApp) {
  QList<QUrl> opened;
  // Records the address instead of starting a browser, and returns true as an opener that
  // succeeded. `opened` is a local of this test, and TearDown removes the lambda that refers to
  // it.
  StageBriefingView::setLinkOpenerForTesting([&opened](const QUrl& url) {
    opened.append(url);
    return true;
  });
  backend.onRpc(QStringLiteral("fn_stage_briefing_facts"), [](const QJsonObject&, const FakeRequest&) {
    return FakeReply::json(QJsonObject{
        {"stage", QJsonObject{{"stage_id", kStage5}}},
        {"divisions", QJsonArray{QJsonObject{{"division_id", kDivision}, {"name", "Division 1"}, {"zp_category", "A"},
                                             {"zp_event_id", "123456"},
                                             {"zwift_event_url", "https://www.zwift.com/events/view/123456"}}}}});
  });
  signInAs("manager@demo.qorvane.test");
  open(kStage5);
  // The programmed division has the id that dataOf() gives as the user's own, which makes it "Your
  // division".
  EXPECT_EQ(textOf(QStringLiteral("briefing-division")), QStringLiteral("Your division: Division 1 (category A)"));
  click(QStringLiteral("briefing-join-zwift"));
  click(QStringLiteral("briefing-zwiftpower"));
  // An ASSERT, because the lines below index both entries.
  ASSERT_EQ(opened.size(), 2);
  EXPECT_EQ(opened[0], QUrl(QStringLiteral("https://www.zwift.com/events/view/123456")));
  // The facts hold only the event id 123456 for this link, so the view builds the address itself.
  // The test fixes the zid parameter and leaves the rest open.
  EXPECT_TRUE(opened[1].toString().contains(QStringLiteral("zid=123456"))) << opened[1].toString().toStdString();
}

// The tab at a phone's and a desktop's width: every card as wide as the
// column, none wider than the window, the DS briefing on top.
TEST_F(StageBriefingViewTest, LaysOutAtPhoneAndDesktopWidths) {
  signInAs("manager@demo.qorvane.test");
  for (int width : {600, 1280}) {
    SCOPED_TRACE(width);
    window->resize(width, 1000);
    StageBriefingView* view = open(kStage4);
    pumpEvents();
    const QStringList cards{QStringLiteral("ds-briefing"), QStringLiteral("briefing-start"), QStringLiteral("briefing-route")};
    int lastBottom = -1;
    for (const QString& key : cards) {
      QWidget* card = shown<QWidget>(key);
      ASSERT_TRUE(card) << key.toStdString();
      // Mapped to window coordinates, so that cards can be compared wherever they sit in the
      // widget tree.
      const QRect r(card->mapTo(window.get(), QPoint(0, 0)), card->size());
      EXPECT_LE(r.right(), width) << key.toStdString();
      // At most 40 pixels may go to margins: a card is at least 560 wide in the 600 window and
      // 1240 in the 1280 one.
      EXPECT_GE(r.width(), width - 40) << key.toStdString();
      // Each card has to start below the end of the one before, so the order of `cards` is the
      // order on screen. Starting lastBottom at -1 lets the first card begin at 0.
      EXPECT_GT(r.top(), lastBottom) << key.toStdString();
      lastBottom = r.bottom();
    }
    const QString dir = QDir::temp().filePath(QStringLiteral("qor_stage_briefing"));
    QDir().mkpath(dir);
    // The picture is for looking at by eye. The result of save() isn't checked, so a folder that
    // can't be written to doesn't fail the test.
    window->grab().save(dir + QStringLiteral("/briefing_%1.png").arg(width));
    // The line-up's names start after their slot column.
    for (QWidget* w : view->findChildren<QWidget*>())
      if (w->objectName().startsWith(QStringLiteral("briefing-rider-")) && w->isVisible()) {
        EXPECT_GE(w->x(), 28);
      }
    auto* column = view->findChild<QWidget*>(QStringLiteral("briefing-cards"));
    ASSERT_TRUE(column);
    EXPECT_LE(column->width(), view->width()) << "nothing runs past the right edge";
    // Without this the next width would open a second view beside the first, and a lookup by name
    // could find a card of the old one.
    delete view;
    pumpEvents();
  }
}

}  // namespace
}  // namespace qor::test
