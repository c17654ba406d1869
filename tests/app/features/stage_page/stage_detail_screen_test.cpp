// The stage page over the demo league: its five tabs at both widths, the
// race plan tab with the line-up picker and the plan editor, the results tab
// with the review, an unknown stage, an offline load, revisits on virtual
// time, the admin's route card, and reloads that keep what is shown.
#include "app/features/stage_page/screens/stage_detail_screen.h"
#include "app/core/calendar/calendar_sheets.h"
#include "app/core/calendar/views/calendar_event_color.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/feature/feature_registry.h"
#include "app/core/stages/routes/route_catalogue.h"
#include "app/core/stages/views/stage_favourites_list.h"
#include "app/core/routing/app_router.h"
#include "app/core/account/account_install.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/widgets/disclosure/disclosure_memory.h"
#include "app/core/widgets/disclosure/qor_collapsible_section.h"
#include "app/features/lineup_board/lineup_board_api.h"
#include "app/features/race_plan/race_plan_api.h"
#include "app/features/race_plan/views/plan_editor.h"
#include "app/features/race_plan/views/stage_plan_section.h"
#include "app/features/stage_lineups/stage_lineups_api.h"
#include "app/features/stage_page/stage_page_api.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"
#include "lib/routing/router_view.h"
#include "tests/app/features/stage_page/stage_page_fixture.h"

#include "app/core/backend/connection_status.h"
#include "app/features/stage_page/views/header/stage_header.h"
#include "app/features/stage_lineups/views/lineup_chips.h"
#include "app/features/stage_lineups/views/lineup_picker.h"
#include "app/features/stage_lineups/views/stage_lineup_section.h"
#include "app/features/stage_page/views/stage_tactics_view.h"
#include "app/features/stage_page/views/favourites/stage_favourites_card.h"
#include "app/features/stage_page/views/past_winners/stage_past_winners_section.h"
#include "app/features/stage_page/views/startlist/stage_startlist_tab.h"
#include "app/features/stage_page/views/team_day/stage_team_day_card.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>

namespace qor {
// Declared in namespace qor, before the unnamed namespace opens: inside it, this would name
// another function, local to this file, and the link would fail.
void installStagePageFeature(FeatureRegistry& registry);

namespace {

class StageDetailScreenTest : public test::StagePageTest {
 protected:
  // Places a stage page and returns once its content has loaded. The window gets its size first,
  // so the page is laid out at that width from the start. A test that opens several pages deletes
  // each before the next.
  StageDetailScreen* open(const char* stage, int tab = 0, int width = 1280) {
    window->resize(width, 1000);
    auto* screen = place(new StageDetailScreen(QString::fromLatin1(stage), tab, std::nullopt));
    // EXPECT and not ASSERT, because ASSERT returns without a value and can't be used in a
    // function that returns one. Both conditions are needed: a silent reload keeps the content
    // state while it is still loading.
    EXPECT_TRUE(waitFor([&] { return screen->state() == QorScreen::State::content && !screen->isLoading(); }));
    settle();
    return screen;
  }
  // Collects the texts of the visible labels in the whole window, not just in the page.
  QStringList shownLabels() const {
    QStringList out;
    for (auto* l : window->findChildren<QLabel*>())
      if (l->isVisible()) out << l->text();
    return out;
  }
  // Finds the button by its text and returns null while none is visible, so a test can wait for
  // it.
  QAbstractButton* findRetry() const {
    for (auto* b : window->findChildren<QAbstractButton*>())
      if (b->isVisible() && b->text() == QStringLiteral("Retry")) return b;
    return nullptr;
  }
  // The race plan tab has loaded: an editor, or the read-only plan of a finished stage.
  bool planReady(StageDetailScreen* screen) {
    // The tactics view and its plan section may not exist yet, so each is checked before it is
    // used. No editor is required here, as a read-only plan has none.
    return waitFor([&] {
      StageTacticsView* t = screen->tactics();
      return t && t->planSection() && !t->planSection()->loading();
    });
  }
  // Stricter than planReady: the line-up picker and the plan editor must both exist. On a finished
  // stage, whose plan has no editor, this would wait until it times out.
  bool tacticsReady(StageDetailScreen* screen) {
    return waitFor([&] {
      StageTacticsView* t = screen->tactics();
      return t && t->lineupSection() && !t->lineupSection()->loading() && t->lineupSection()->picker() &&
             t->planSection() && !t->planSection()->loading() && t->planSection()->editor();
    });
  }
};

TEST_F(StageDetailScreenTest, TheManagerPreparesStage4AtEveryWidth) {
  signInAs("manager@demo.qorvane.test");
  // The whole check runs again at each width with a new page, since the same tabs, picker and
  // editor must be there on a narrow window too.
  for (const int width : {600, 840, 1280}) {
    SCOPED_TRACE(width);
    auto* screen = open(kStage4, StageDetailScreen::kRacePlanTabIndex, width);
    ASSERT_TRUE(tacticsReady(screen));
    settle();
    EXPECT_EQ(textOf("stage-page-title"), "Stage 4 — Royal Pump Room 8");
    EXPECT_EQ(textOf("stage-page-facts"), "Yorkshire · Royal Pump Room 8");
    EXPECT_EQ(screen->currentTab(), StageDetailScreen::kRacePlanTabIndex);
    auto* tabs = shown<QTabBar>("stage-page-tabs");
    ASSERT_TRUE(tabs);
    QStringList labels;
    for (int i = 0; i < tabs->count(); ++i) labels << tabs->tabText(i);
    EXPECT_EQ(labels, QStringList({"Overview", "Briefing", "Race plan", "Start list", "Results"}));
    EXPECT_EQ(screen->tactics()->team(), QString::fromLatin1(kTeam)) << "the user's own team, from the team context";
    EXPECT_TRUE(screen->tactics()->lineupSection()->picker()->isVisibleTo(window.get()));
    EXPECT_TRUE(screen->tactics()->planSection()->editor()->isVisibleTo(window.get()));
    // The plan's widget name carries both stage and team, so this also proves which team's plan
    // was loaded.
    EXPECT_TRUE(shown(QStringLiteral("plan-") + kStage4 + "-" + kTeam));
    // Deleted before the next width, so the window does not hold two pages whose widgets have the
    // same names.
    delete screen;
  }
}

// The race plan tab plans for the route's team, else the status's team;
// a status without a team plans for none, whatever the team context holds.
TEST_F(StageDetailScreenTest, TheRacePlanTeamIsTheRoutesElseTheStatussTeam) {
  signInAs("manager@demo.qorvane.test");
  // The reply leaves out the team, so the status names none, while the signed-in manager still has
  // one in the team context. A page that fell back to that context would fail here.
  backend.onRpc(QStringLiteral("fn_stage_my_status"), [](const QJsonObject& args, const test::FakeRequest&) {
    return test::FakeReply::json(QJsonObject{{"stage_id", args.value("p_stage")}, {"racing", false}});
  });
  auto* screen = open(kStage4, StageDetailScreen::kRacePlanTabIndex);
  ASSERT_TRUE(screen->tactics());
  EXPECT_EQ(screen->tactics()->team(), std::nullopt) << "not the team context's team";
  delete screen;
  settle();
  window->resize(1280, 1000);
  // Placed by hand because open() passes no team. The status still names none, so this team can
  // only come from the route.
  auto* given = place(new StageDetailScreen(QString::fromLatin1(kStage4), StageDetailScreen::kRacePlanTabIndex,
                                            QStringLiteral("30000000-0000-4000-8000-000000000002")));
  ASSERT_TRUE(waitFor([&] { return given->state() == QorScreen::State::content && !given->isLoading(); }));
  ASSERT_TRUE(given->tactics());
  EXPECT_EQ(given->tactics()->team(), QStringLiteral("30000000-0000-4000-8000-000000000002"));
  delete given;
}

TEST_F(StageDetailScreenTest, EveryTabShowsItsSectionAtBothWidthsInBothPalettes) {
  signInAs("manager@demo.qorvane.test");
  // Pairs each tab index with the name of a widget that belongs to its content.
  const struct {
    int tab;
    const char* key;
  } tabs[] = {{0, "stage-profile-view"}, {1, "stage-briefing"}, {2, "stage-tactics"}, {3, "stage-startlist"},
              {4, "stage-page-results"}};
  for (const QorPalette* palette : {&QorPalette::dark(), &QorPalette::light()}) {
    // The palette is global to the process, so it is set before the page is built and put back to
    // dark at the end of the test.
    QorColors::activate(*palette);
    for (const int width : {600, 1280}) {
      auto* screen = open(kStage1, 0, width);
      EXPECT_TRUE(shown("stage-header"));
      for (const auto& t : tabs) {
        SCOPED_TRACE(testing::Message() << width << " px, tab " << t.tab);
        // Changes the tab through the tab bar, as a user would, and keeps the same page. That the
        // route can open a tab directly is tested elsewhere.
        shown<QTabBar>("stage-page-tabs")->setCurrentIndex(t.tab);
        settle();
        EXPECT_TRUE(shown(QString::fromLatin1(t.key)));
        EXPECT_TRUE(shown("stage-header")) << "the header stays above every tab";
        // Writes one picture per palette, width and tab, for example stage_page_dark_600_tab0.
        test::grabToPng(window.get(), QStringLiteral("stage_page_%1_%2_tab%3")
                                          .arg(palette->isDark() ? "dark" : "light")
                                          .arg(width)
                                          .arg(t.tab));
      }
      delete screen;
    }
  }
  // Later tests in the same process would otherwise run in the light palette that the loop ended
  // with.
  QorColors::activate(QorPalette::dark());
}

// The tab bar sits under the title; the header and the tab's content scroll
// as one below it: at every window size the page reaches the line-up's Save
// and Submit, the header scrolls away above the pages, and no tab scrolls
// inside the page on its own.
TEST_F(StageDetailScreenTest, TheHeaderScrollsAwayUnderTheTabBarBelowTheTitle) {
  signInAs("manager@demo.qorvane.test");
  for (const QorPalette* palette : {&QorPalette::dark(), &QorPalette::light()}) {
    QorColors::activate(*palette);
    for (const QSize size : {QSize(1400, 900), QSize(900, 700), QSize(600, 800)}) {
      SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
      // The height matters here, as it decides what has to scroll, so the page is placed by hand:
      // open() fixes the height at 1000.
      window->resize(size);
      auto* screen = place(
          new StageDetailScreen(QString::fromLatin1(kStage4), StageDetailScreen::kRacePlanTabIndex, std::nullopt));
      ASSERT_TRUE(waitFor([&] { return screen->state() == QorScreen::State::content && !screen->isLoading(); }));
      // The picker and the editor must be loaded before anything is measured, since they change
      // the height of the page.
      ASSERT_TRUE(tacticsReady(screen));
      settle();
      QScrollArea* scroll = screen->scrollArea();
      ASSERT_TRUE(scroll);
      QWidget* viewport = scroll->viewport();
      auto* tabs = shown<QTabBar>("stage-page-tabs");
      ASSERT_TRUE(tabs);
      // Rectangles relative to the viewport change as the page scrolls: a widget in view lies
      // inside viewport->rect(), and one scrolled off the top has a negative bottom.
      const auto rectIn = [&](QWidget* w) { return QRect(w->mapTo(viewport, QPoint(0, 0)), w->size()); };
      EXPECT_TRUE(scroll->isAncestorOf(shown("stage-header"))) << "the header scrolls with the page";
      EXPECT_FALSE(scroll->isAncestorOf(tabs)) << "the tab bar stays under the title";
      // Rectangles relative to the screen stay the same for a widget outside the scroll area,
      // which is how the tab bar is shown not to move.
      const auto inScreen = [&](QWidget* w) { return QRect(w->mapTo(screen, QPoint(0, 0)), w->size()); };
      // Together the two checks give the order from top to bottom: title, tab bar, scrolled page.
      EXPECT_GE(inScreen(tabs).top(), inScreen(shown("stage-page-title")).bottom());
      EXPECT_LE(inScreen(tabs).bottom(), inScreen(viewport).top());
      // Taken before any scrolling, as the position the tab bar is compared with after each
      // scroll.
      const QRect barAtTop = inScreen(tabs);
      // The header leaves room for the tab at first; the tab's own content is not a scroll area of its own.
      for (const char* key : {"stage-tactics", "picker-save"}) {
        // Climbs from the widget through its parents to the page's own scroll area. Any other
        // scroll area on the way would scroll part of the tab separately, and fails with its name.
        for (QWidget* w = shown(QString::fromLatin1(key)); w && w != scroll; w = w->parentWidget())
          EXPECT_EQ(qobject_cast<QAbstractScrollArea*>(w), nullptr)
              << key << " sits in " << w->objectName().toStdString();
      }

      const QString name = QStringLiteral("stage_page_%1_%2x%3")
                               .arg(palette->isDark() ? "dark" : "light")
                               .arg(size.width())
                               .arg(size.height());
      grabAsShown(name + QStringLiteral("_top"));
      auto* save = shown("picker-save");
      // Submit may be missing, so it is not asserted; Save must be there. The code below scrolls
      // to Submit if it exists, else to Save.
      auto* submit = shown("picker-submit");
      ASSERT_TRUE(save);
      // Scrolls just far enough to show the button, with a vertical margin of 24 pixels and no
      // horizontal one.
      scroll->ensureWidgetVisible(submit ? submit : save, 0, 24);
      settle();
      for (QWidget* action : {save, submit}) {
        if (!action) continue;
        EXPECT_TRUE(viewport->rect().contains(rectIn(action))) << "the line-up's action bar comes into view";
      }
      EXPECT_EQ(inScreen(tabs), barAtTop) << "the tab bar does not move";
      grabAsShown(name + QStringLiteral("_actions"));

      // At the far end of the page the header must lie wholly above the viewport, so even its
      // bottom edge is negative.
      scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
      settle();
      EXPECT_EQ(inScreen(tabs), barAtTop);
      EXPECT_LT(rectIn(shown("stage-header")).bottom(), 0) << "the header has scrolled away";
      // Another tab opens at its top, right under the tab bar.
      tabs->setCurrentIndex(StageDetailScreen::kStartlistTabIndex);
      settle();
      // The page was at its far end when the tab changed. The start list must begin within the
      // viewport, so the old scroll position may not carry over to the new tab.
      EXPECT_GE(rectIn(shown("stage-startlist")).top(), 0);
      EXPECT_LT(rectIn(shown("stage-startlist")).top(), viewport->height());
      delete screen;
      settle();
    }
  }
  QorColors::activate(QorPalette::dark());
}

TEST_F(StageDetailScreenTest, TheTeamsDayLeadsTheOverviewForItsMembersOnly) {
  signInAs("manager@demo.qorvane.test");
  auto* screen = open(kStage4);
  // The card loads by itself after the page has its content, so open() returning is not enough:
  // the test waits for the card's own page.
  auto* card = screen->findChild<StageTeamDayCard*>();
  ASSERT_TRUE(card);
  ASSERT_TRUE(waitFor([&] { return card->page().has_value(); }));
  settle();
  EXPECT_EQ(textOf("stage-day-title"), "RACE DAY · Harbour Flyers");
  EXPECT_TRUE(shown("stage-day-event-70000000-0000-4000-8000-000000000041"));
  EXPECT_TRUE(shown("stage-day-race-day")) << "the race starts within the hour";
  EXPECT_TRUE(shownLabels().contains("3 going"));
  EXPECT_TRUE(textOf("stage-day-event-detail-70000000-0000-4000-8000-000000000041").startsWith("Training · "));
  EXPECT_TRUE(textOf("stage-day-event-detail-70000000-0000-4000-8000-000000000042").startsWith("Briefing · "));
  // Each row leads with its event's type icon in the event's colour.
  for (const CalendarEvent& e : card->page()->events) {
    SCOPED_TRACE(e.id.toStdString());
    auto* icon = shown<QorIconGlyph>(QStringLiteral("stage-day-event-icon-") + e.id);
    ASSERT_TRUE(icon);
    // The expected icon and colour come from the event itself, so the test holds for whatever
    // events the demo league has for this day.
    EXPECT_EQ(icon->icon(), e.typeIcon());
    EXPECT_EQ(icon->color(), calendarEventColor(e));
  }
  EXPECT_GE(calls(QStringLiteral("fn_team_calendar")), 1);
  // The manager's page goes before the next sign-in, so the one examined below was loaded for the
  // newcomer from the start.
  delete screen;

  signInAs("newcomer@demo.qorvane.test");
  screen = open(kStage4);
  card = screen->findChild<StageTeamDayCard*>();
  ASSERT_TRUE(card);
  // A user without a team still gets a loaded page, only without a team in it. Waiting for it
  // matters: before the load, the missing card would prove nothing.
  ASSERT_TRUE(waitFor([&] { return card->page().has_value(); }));
  settle();
  EXPECT_FALSE(shown("stage-team-day-card")) << "no team, no card";
}

TEST_F(StageDetailScreenTest, TheTeamsDayTitleNamesYourTeamWhenTheTeamHasNoName) {
  // The table comes back as a copy, and so does each object in it. The edit therefore takes three
  // steps: change the object, assign it to its array element, and set the whole table again,
  // before the page is opened.
  QJsonArray teams = backend.table(QStringLiteral("teams"));
  for (QJsonValueRef v : teams) {
    QJsonObject team = v.toObject();
    // The name becomes a JSON null and is not removed, so the team is still found but has nothing
    // to be called by.
    if (team.value("name").toString() == QStringLiteral("Harbour Flyers")) team.insert(QStringLiteral("name"), QJsonValue());
    v = team;
  }
  backend.setTable(QStringLiteral("teams"), teams);
  signInAs("manager@demo.qorvane.test");
  auto* screen = open(kStage4);
  auto* card = screen->findChild<StageTeamDayCard*>();
  ASSERT_TRUE(card);
  ASSERT_TRUE(waitFor([&] { return card->page().has_value(); }));
  settle();
  EXPECT_EQ(textOf("stage-day-title"), "RACE DAY · Your team");
  delete screen;
}

TEST_F(StageDetailScreenTest, TheTeamsDayShowsStaffWhoDoNotRaceOnlyWhenTheTeamHasEvents) {
  // The calendar area's form: the staff may add an event from the card.
  installCalendarSheets(CalendarSheets{{}, {}, [](QWidget*, QString, QString, std::function<void(bool)>) {}});
  signInAs("manager@demo.qorvane.test");
  const QString stage3 = QString::fromLatin1(kStage3);  // no team events
  // The card is placed without its page, so the test can hand it the status directly: none here, a
  // racing one further down.
  auto* card = place(new StageTeamDayCard(stage3, QStringLiteral("Stage 3"), std::nullopt));
  ASSERT_TRUE(waitFor([&] { return card->page().has_value(); }));
  settle();
  // These three checks rule out other reasons for the hidden card: there is a team, the user may
  // manage it, and the day has no events.
  ASSERT_TRUE(card->page()->teamId);
  EXPECT_TRUE(card->page()->canManage);
  ASSERT_TRUE(card->page()->events.isEmpty()) << card->page()->events.size();
  EXPECT_FALSE(shown("stage-team-day-card")) << "not racing and no events: no card, not even to add one";
  delete card;

  // The stage, the user and the empty list of events are the same as before. Racing is the one
  // difference, and it is enough to bring the card and its button.
  MyStageStatus racing;
  racing.stageId = stage3;
  racing.racing = true;
  card = place(new StageTeamDayCard(stage3, QStringLiteral("Stage 3"), racing));
  // Waits for the button itself and not for the card's page, since the button is what the
  // following lines use.
  ASSERT_TRUE(waitFor([&] { return shown("stage-day-add-event") != nullptr; }));
  auto* add = shown<QPushButton>("stage-day-add-event");
  EXPECT_EQ(add->text(), "Add event for this stage");
  EXPECT_EQ(qorButtonKind(add), QorButtonKind::text);
  EXPECT_FALSE(add->icon().isNull()) << "its plus icon";
  delete card;
  // The sheets are installed for the whole process, so an empty set is put back for the tests that
  // follow.
  installCalendarSheets({});
}

TEST_F(StageDetailScreenTest, TheTeamsDayReloadsWhenAnEventSheetClosesAndHidesOnAFailedReload) {
  // Holds what the card passes to the event sheet as its closed callback. The fake sheet below
  // opens nothing and keeps this, so the test decides when the sheet closes.
  std::function<void()> closeSheet;
  installCalendarSheets(CalendarSheets{
      [&](QWidget*, const CalendarEvent&, EventSheetOptions, std::function<void()> closed) { closeSheet = std::move(closed); }, {}});
  signInAs("manager@demo.qorvane.test");
  auto* screen = open(kStage4);
  auto* card = screen->findChild<StageTeamDayCard*>();
  ASSERT_TRUE(card);
  ASSERT_TRUE(waitFor([&] { return card->page().has_value(); }));
  settle();
  const QString row = QStringLiteral("stage-day-event-70000000-0000-4000-8000-000000000041");
  // Closes the sheet and waits for the reload that follows. The spy is made before the callback
  // runs, so the signal can't come too early to be counted.
  const auto closeAndSettle = [&] {
    QSignalSpy reloaded(card, &StageTeamDayCard::loaded);
    ASSERT_TRUE(closeSheet);
    closeSheet();
    ASSERT_TRUE(waitFor([&] { return reloaded.count() == 1; }));
    settle();
  };
  // The click opens the fake sheet and fills closeSheet. The fault is set after it, so the first
  // load succeeds and only the reload fails.
  click(row);
  backend.failWith(QStringLiteral("/rest/v1/rpc/fn_team_calendar"), 500, R"({"message":"boom"})");
  closeAndSettle();
  // A failed load is only logged: the empty page has no team.
  EXPECT_FALSE(shown("stage-team-day-card"));
  EXPECT_FALSE(shown(row));
  // The failure shows no error either: the card disappears as it does for a user without a team.
  EXPECT_FALSE(shown("stage-day-error"));
  backend.clearFaults();
  // A failed load does not last: the next good one brings the row back to the same card.
  card->reload();
  ASSERT_TRUE(waitFor([&] { return shown(row) != nullptr; }));
  delete screen;
  // The installed callback refers to closeSheet, a local of this test, so it must not outlive the
  // test.
  installCalendarSheets({});
}

TEST_F(StageDetailScreenTest, TheRoutesTabOpensItsTab) {
  signInAs("manager@demo.qorvane.test");
  // Opens a new page for each index, so the tab comes from the constructor and not from a tab bar
  // used earlier.
  for (const int tab : {0, 1, 2, 3, 4}) {
    auto* screen = open(kStage4, tab);
    EXPECT_EQ(screen->currentTab(), tab);
    delete screen;
  }
}

TEST_F(StageDetailScreenTest, OverviewShowsTheRouteProfileAndThePastWinners) {
  signInAs("manager@demo.qorvane.test");
  auto* screen = open(kStage1);
  // Asserted because the next line reads through this optional, which is empty for a stage without
  // a known route.
  ASSERT_TRUE(screen->data()->page->routeFacts) << "stage 1 rides a route of the catalogue";
  EXPECT_EQ(screen->data()->page->routeFacts->id, 9001);
  EXPECT_TRUE(screen->data()->page->profile());
  EXPECT_TRUE(shown("stage-overview-summary"));
  EXPECT_FALSE(shown("stage-profile-none"));
  auto* winners = screen->findChild<StagePastWinnersSection*>();
  ASSERT_TRUE(winners);
  // The history arrives after the page itself. Its optional is empty until then, while an empty
  // list would mean that no earlier stage was found.
  ASSERT_TRUE(waitFor([&] { return winners->history().has_value(); }));
  EXPECT_FALSE(winners->history()->isEmpty()) << "Season 3's first stage rode the same route";
  EXPECT_EQ(shown("route-profile-admin"), nullptr) << "the manager is no league admin";
  // The route's type comes from its facts: 39 m over a 4.1 km lap with a flat finish rolls.
  auto* facts = screen->findChild<QorCollapsibleSection*>(QStringLiteral("stage-overview-facts"));
  ASSERT_TRUE(facts);
  // The section may already be open, and toggling would then close it, so its state is checked
  // first.
  if (!facts->isOpen()) facts->toggle();
  // Time is virtual and moves only when the test advances it. The 400 ms let the section finish
  // opening before its lines are read.
  clock.advance(std::chrono::milliseconds(400));
  settle();
  EXPECT_TRUE(textOf("stage-fact-line-parcours-value").endsWith(" · Rouleur"))
      << textOf("stage-fact-line-parcours-value").toStdString();
}

// A stage's past winners are the earlier stages on its own route, each as the
// stages table holds it: Stage 1 rides Season 3's first stage again, Stage 5
// climbs the Alpe as Season 3's last did, and no stage before rode the routes
// of Stages 7 and 8.
TEST_F(StageDetailScreenTest, ThePastWinnersAreTheEarlierStagesOnItsRoute) {
  signInAs("admin@demo.qorvane.test");
  // Reads a stage straight from the fake backend's table, as the truth to compare the page with.
  // An unknown id gives an empty object, which the loop below reports as no stage of the league.
  const auto stageRow = [this](const QString& id) {
    for (const QJsonValue& v : backend.table(QStringLiteral("stages")))
      if (v.toObject().value("id").toString() == id) return v.toObject();
    return QJsonObject();
  };
  // The labels are in the order the page gives them. An empty list means that the history must
  // load and hold nothing.
  const struct {
    const char* stage;
    QStringList told;
  } cases[] = {
      {kStage1, {"Season 3 · Stage 1"}},
      {"40000000-0000-4000-8000-000000000005", {"Season 3 · Stage 3"}},
      {"40000000-0000-4000-8000-000000000007", {}},
      {"40000000-0000-4000-8000-000000000008", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stage);
    auto* screen = open(c.stage);
    auto* winners = screen->findChild<StagePastWinnersSection*>();
    ASSERT_TRUE(winners);
    ASSERT_TRUE(waitFor([&] { return winners->history().has_value(); }));
    // The stage's own row gives the route that each past stage must share.
    const QJsonObject own = stageRow(QString::fromLatin1(c.stage));
    QStringList told;
    for (const RouteHistoryStage& past : *winners->history()) {
      const QJsonObject row = stageRow(past.stageId);
      EXPECT_FALSE(row.isEmpty()) << past.stageId.toStdString() << " is no stage of the league";
      EXPECT_EQ(row.value("route_id"), own.value("route_id")) << past.stageId.toStdString();
      EXPECT_EQ(row.value("stage_number").toInteger(), past.stageNumber);
      // A row without a date parses to an invalid QDateTime, and a past stage without one falls
      // back to an invalid QDateTime too. The two are equal, so a date missing on both sides
      // passes and one missing on a single side fails.
      EXPECT_EQ(QDateTime::fromString(row.value("race_date").toString(), Qt::ISODate),
                past.raceDate.value_or(QDateTime()));
      told << past.seasonName + QStringLiteral(" · Stage ") + QString::number(past.stageNumber);
    }
    // Compares the whole list, so an extra, missing or reordered stage fails, which the checks
    // inside the loop would not notice.
    EXPECT_EQ(told, c.told);
    delete screen;
  }
}

// The Overview's favourites fold into "Favourites · <division>" with the
// first three names under the title, closed the first time; the next run
// opens the page as the user left it.
TEST_F(StageDetailScreenTest, TheOverviewsFavouritesFoldIntoARememberedSection) {
  signInAs("manager@demo.qorvane.test");
  StageDetailScreen* screen = open(kStage4);
  auto* card = screen->findChild<StageFavouritesCard*>();
  ASSERT_NE(card, nullptr);
  ASSERT_TRUE(waitFor([&] { return card->loaded(); }));
  settle();
  // The loop below reads the first three favourites by index, so there must be at least three.
  ASSERT_GE(card->favourites().size(), 3);
  ASSERT_TRUE(card->divisionName().has_value());
  auto* section = shown<QorCollapsibleSection>(QStringLiteral("stage-overview-favourites"));
  ASSERT_NE(section, nullptr);
  QStringList firstThree;
  for (int i = 0; i < 3; ++i) firstThree << card->favourites()[i].entrant.displayName;
  EXPECT_EQ(section->options().title, QStringLiteral("Favourites \u00B7 ") + *card->divisionName());
  EXPECT_EQ(section->options().subtitle, firstThree.join(QStringLiteral(" \u00B7 ")));
  EXPECT_TRUE(section->subtitleShown());
  EXPECT_TRUE(section->options().card);
  EXPECT_FALSE(section->isOpen());
  // The list is not visible while the section is closed, so the names under the title are what the
  // user sees of it.
  EXPECT_EQ(shown("stage-favourites"), nullptr);

  // Clicks the header as a user would. The state is then remembered as a choice of the user, which
  // the second half of the test relies on.
  QTest::mouseClick(section->header(), Qt::LeftButton, {}, section->header()->rect().center());
  clock.advance(std::chrono::milliseconds(300));
  settle();
  EXPECT_TRUE(section->isOpen());
  auto* list = shown<StageFavouritesList>(QStringLiteral("stage-favourites"));
  ASSERT_NE(list, nullptr);
  EXPECT_FALSE(list->isFramed()) << "bare inside the section's card";
  // The choice is stored under a fixed prefix followed by the section's own id. Renaming either
  // would lose what users have already stored.
  EXPECT_EQ(prefs.getBool(QStringLiteral("qor_disclosure_open:stage.overview.favourites")), true);

  // The old page must go before the memory is reset, so the open section found below belongs to
  // the new page.
  delete screen;
  settle();
  DisclosureMemory::instance().resetForTesting();  // the next run, on the same device
  open(kStage4);
  // Nobody clicks this time. The preferences were left as they are, so the open section can only
  // come from the stored choice.
  ASSERT_TRUE(waitFor([&] {
    auto* again = shown<QorCollapsibleSection>(QStringLiteral("stage-overview-favourites"));
    return again && again->isOpen() && shown("stage-favourites");
  }));
}

TEST_F(StageDetailScreenTest, TheResultsTabOfStage3ShowsTheTeamsReview) {
  signInAs("manager@demo.qorvane.test");
  auto* screen = open(kStage3, StageDetailScreen::kResultsTabIndex);
  EXPECT_EQ(screen->currentTab(), StageDetailScreen::kResultsTabIndex);
  // The review loads on its own after the page, so it is waited for. The summary is read only once
  // the panel is visible.
  ASSERT_TRUE(waitFor([&] { return shown("review-panel") != nullptr; }));
  EXPECT_EQ(textOf("review-summary"), "4 of 5 starters finished · best 2nd");
  shown<QTabBar>("stage-page-tabs")->setCurrentIndex(0);
  settle();
  EXPECT_EQ(shown("review-panel"), nullptr) << "the review belongs to the results tab";
}

TEST_F(StageDetailScreenTest, AnUnknownStageIsNotFoundAndLeadsToTheNextRace) {
  signInAs("manager@demo.qorvane.test");
  auto* screen = open("40000000-0000-4000-8000-000000000099");
  // An unknown stage is not an error: the load ends in the content state with an empty page, which
  // is why open() works here too.
  EXPECT_FALSE(screen->data()->page);
  EXPECT_TRUE(shown("stage-page-not-found"));
  // Without a stage there is no number or name, so the title falls back to the bare word.
  EXPECT_EQ(textOf("stage-page-title"), "Stage");
  EXPECT_TRUE(shownTexts().contains("This stage may have been removed or the link is incorrect."));
  EXPECT_EQ(calls("fn_stage_my_status"), 0) << "nothing more is asked about a stage that is not there";
}

TEST_F(StageDetailScreenTest, OfflineTheLoadWaitsForTheConnectionWithRetry) {
  signInAs("manager@demo.qorvane.test");
  // The connection is cut before any reply, which is a network failure and not an error status
  // from the server. The page treats it as waiting for the connection.
  backend.dropBeforeHeaders(QStringLiteral("/rest/v1/stages"));
  window->resize(1280, 1000);
  // Not opened with open(), which waits for content that can't come while the connection is cut.
  auto* screen = place(new StageDetailScreen(QString::fromLatin1(kStage4), 0, std::nullopt));
  ASSERT_TRUE(waitFor([&] { return !screen->isLoading() && screen->lastError(); }));
  settle();
  EXPECT_TRUE(shownTexts().contains(QStringLiteral("Waiting for connection…"))) << shownTexts().join("|").toStdString();
  EXPECT_EQ(textOf("stage-page-title"), "Stage");
  backend.clearFaults();
  // Counted after the fault is gone: from here a load would succeed, so an unchanged count shows
  // that the revisit did not try.
  const int before = int(backend.requestsTo(QStringLiteral("/rest/v1/stages")).size());
  screen->revisited();
  settle();
  EXPECT_EQ(int(backend.requestsTo(QStringLiteral("/rest/v1/stages")).size()), before) << "only Retry loads again";
  ASSERT_TRUE(waitFor([&] { return findRetry() != nullptr; }));
  QTest::mouseClick(findRetry(), Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return screen->state() == QorScreen::State::content && !screen->isLoading(); }));
  EXPECT_EQ(textOf("stage-page-title"), "Stage 4 — Royal Pump Room 8");
}

TEST_F(StageDetailScreenTest, ARevisitReloadsQuietlyOnlyOnceAMinuteHasPassed) {
  signInAs("manager@demo.qorvane.test");
  auto* screen = open(kStage4);
  // Counts the requests for stages so far. The tests compare two counts, so it does not matter how
  // many requests one load makes.
  const auto reads = [&] { return int(backend.requestsTo(QStringLiteral("/rest/v1/stages")).size()); };
  const int first = reads();
  // Kept for its address only. A finished reload puts a new page object in its place, so a
  // different address shows that the new answer was applied.
  const auto* before = screen->data()->page.get();
  // 59 s and then 1 s more test the limit exactly: at 59 s the revisit reads nothing, at 60 s it
  // loads again.
  clock.advance(std::chrono::seconds(59));
  screen->revisited();
  settle();
  EXPECT_EQ(reads(), first) << "within 60 s nothing is read again";
  clock.advance(std::chrono::seconds(1));
  screen->revisited();
  // Checked right after the call, before any waiting, because this is when the load has just
  // started and a spinner would show.
  EXPECT_FALSE(shown("stage-page-loading")) << "no spinner on a revisit";
  ASSERT_TRUE(waitFor([&] { return screen->data()->page.get() != before && !screen->isLoading(); }));
  EXPECT_GT(reads(), first);
  EXPECT_EQ(screen->state(), QorScreen::State::content);

  // The stage is removed meanwhile: the next revisit shows the not-found body.
  backend.setTable(QStringLiteral("stages"), QJsonArray{});
  clock.advance(std::chrono::seconds(61));
  // The reload above restarted the minute, so the clock had to move on once more for this revisit
  // to load.
  screen->revisited();
  ASSERT_TRUE(waitFor([&] { return shown("stage-page-not-found") != nullptr; }));
}

// The card needs both a league admin and a route. The table varies the user on a stage that has a
// route, and the last part takes the route away from the admin.
TEST_F(StageDetailScreenTest, TheRouteCardIsForLeagueAdminsWithRouteFactsOnly) {
  const struct {
    const char* email;
    const char* stage;
    bool card;
  } cases[] = {{"admin@demo.qorvane.test", kStage1, true},
               {"manager@demo.qorvane.test", kStage1, false},
               {"rider@demo.qorvane.test", kStage1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.email);
    signInAs(c.email);
    auto* screen = open(c.stage);
    EXPECT_EQ(shown("route-profile-admin") != nullptr, c.card);
    delete screen;
  }
  // An admin on a stage without route facts sees no card.
  signInAs("admin@demo.qorvane.test");
  QJsonArray stages = backend.table(QStringLiteral("stages"));
  for (QJsonValueRef v : stages) {
    QJsonObject row = v.toObject();
    // Taking out route_id cuts the stage off from its route while the stage itself stays, so the
    // page loads normally but without route facts.
    if (row.value("id") == QString::fromLatin1(kStage1)) row.remove(QStringLiteral("route_id"));
    v = row;
  }
  backend.setTable(QStringLiteral("stages"), stages);
  auto* screen = open(kStage1);
  EXPECT_FALSE(screen->data()->page->routeFacts);
  EXPECT_TRUE(shown("stage-profile-none"));
  EXPECT_EQ(shown("route-profile-admin"), nullptr);
}

TEST_F(StageDetailScreenTest, AnAdminsStoredProfileRereadsOnlyTheRoute) {
  signInAs("admin@demo.qorvane.test");
  auto* screen = open(kStage1);
  ASSERT_TRUE(screen->data()->page->routeFacts);
  // Moves away from the first tab, so that a page which fell back to it on reloading the route
  // would be noticed.
  shown<QTabBar>("stage-page-tabs")->setCurrentIndex(StageDetailScreen::kStartlistTabIndex);
  const auto* header = screen->header();
  // A full reload reads the stage's own row again; the sections' reads of the
  // season's stages (the results' scoring rule) do not count.
  const auto stageRowReads = [&] {
    // Counts the requests that filter on this stage's id, in the form id=eq.<id>. Other reads of
    // the same table have another filter and are left out.
    int n = 0;
    for (const test::FakeRequest& r : backend.requestsTo(QStringLiteral("/rest/v1/stages")))
      if (r.query.queryItemValue(QStringLiteral("id")) == QStringLiteral("eq.") + QLatin1String(kStage1)) ++n;
    return n;
  };
  const int stageReads = stageRowReads();
  // Makes sure the filter matches something. If it never did, the later comparison would be 0 with
  // 0 and prove nothing.
  ASSERT_GT(stageReads, 0);
  // The stored ride changes on the backend; the page reads the route again.
  QJsonArray routes = backend.table(QStringLiteral("zwift_routes"));
  for (QJsonValueRef v : routes) {
    QJsonObject row = v.toObject();
    if (row.value("id").toInt() == 9001) row.insert(QStringLiteral("name"), QStringLiteral("Volcano Circuit (new)"));
    v = row;
  }
  backend.setTable(QStringLiteral("zwift_routes"), routes);
  // The catalogue keeps routes it has read, so it must forget this one first, or the page would be
  // given the old name again.
  RouteCatalogue::instance().forget(9001);
  // The spy comes before the reload, so its signal is counted however soon it arrives.
  QSignalSpy spy(screen, &StageDetailScreen::routeReloaded);
  screen->reloadRoute();
  ASSERT_TRUE(waitFor([&] { return spy.count() == 1; }));
  EXPECT_EQ(screen->data()->page->routeFacts->name, "Volcano Circuit (new)");
  EXPECT_EQ(stageRowReads(), stageReads) << "not a full reload";
  EXPECT_EQ(screen->currentTab(), StageDetailScreen::kStartlistTabIndex) << "the tab stays";
  // The same header widget, compared by address: the page took in the new route without being
  // rebuilt.
  EXPECT_EQ(screen->header(), header);
}

TEST_F(StageDetailScreenTest, AFailedReloadKeepsThePageAndAGoodOneKeepsTheSectionsAndTab) {
  signInAs("manager@demo.qorvane.test");
  auto* screen = open(kStage4, StageDetailScreen::kRacePlanTabIndex);
  ASSERT_TRUE(tacticsReady(screen));
  // The three pointers are kept to compare identity after the reloads. A rebuilt widget would lose
  // an edit in progress, even if it looked the same.
  StageTacticsView* tactics = screen->tactics();
  LineupPicker* picker = tactics->lineupSection()->picker();
  PlanEditor* editor = tactics->planSection()->editor();
  // Leaves the race plan tab the page was opened on, so that a reload going back to the opening
  // tab would show.
  shown<QTabBar>("stage-page-tabs")->setCurrentIndex(1);

  // The last argument limits the fault to one request, so the second load succeeds without
  // clearing anything.
  backend.failWith(QStringLiteral("/rest/v1/stages"), 500, R"({"message":"boom"})", 1);
  // The clock has not moved, so a plain revisit would read nothing; force loads all the same, and
  // silent keeps the spinner away. The load is run to its end before the checks.
  test::run(screen->load({.force = true, .silent = true}));
  settle();
  EXPECT_EQ(screen->state(), QorScreen::State::content);
  EXPECT_EQ(screen->tactics(), tactics);
  EXPECT_EQ(textOf("stage-page-title"), "Stage 4 — Royal Pump Room 8");

  // The second load succeeds, and it must keep the same widgets as the failed one did.
  test::run(screen->load({.force = true, .silent = true}));
  settle();
  EXPECT_EQ(screen->state(), QorScreen::State::content);
  EXPECT_EQ(screen->currentTab(), 1) << "a reload keeps the selected tab";
  EXPECT_EQ(screen->tactics(), tactics);
  EXPECT_EQ(tactics->lineupSection()->picker(), picker) << "the same stage and team: no new picker";
  EXPECT_EQ(tactics->planSection()->editor(), editor) << "an edit in progress would survive";
}

TEST_F(StageDetailScreenTest, OnlyTheNewestLoadApplies) {
  signInAs("manager@demo.qorvane.test");
  auto* screen = open(kStage4);
  // Holds back one reply, that of the older load. The newer one can then overtake it.
  backend.stallReplies(QStringLiteral("/rest/v1/stages"), 1);
  screen->reload({.force = true, .silent = true});
  // The older request must be the one held before the newer load starts, or the two could change
  // roles.
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  test::run(screen->load({.force = true, .silent = true}));
  settle();
  // The older load's answer, taken now, would say the stage is gone.
  backend.setTable(QStringLiteral("stages"), QJsonArray{});
  backend.releaseStalled();
  // Waits until the late answer has been dealt with. Without this the checks below could run
  // before it arrived and pass for the wrong reason.
  ASSERT_TRUE(waitFor([&] { return !screen->isLoading(); }));
  settle();
  EXPECT_EQ(shown("stage-page-not-found"), nullptr) << "the older answer is dropped";
  EXPECT_EQ(textOf("stage-page-title"), "Stage 4 — Royal Pump Room 8");
}

TEST_F(StageDetailScreenTest, TheRoutesTeamIsPlannedForAndTheStatusOfAnotherTeamIsNotHandedOn) {
  signInAs("manager@demo.qorvane.test");
  const QString other = QStringLiteral("30000000-0000-4000-8000-000000000002");
  window->resize(1280, 1000);
  auto* screen = place(new StageDetailScreen(QString::fromLatin1(kStage4), 2, other));
  // Waits for the race plan view and not for the whole page, as the checks need only the view and
  // the loaded status.
  ASSERT_TRUE(waitFor([&] { return screen->tactics() != nullptr; }));
  EXPECT_EQ(screen->tactics()->team(), other);
  ASSERT_TRUE(screen->data()->page->myStatus);
  // The status still names the user's own team, while the plan is for the route's. The two must
  // stay apart, or the plan would be shown with another team's status.
  EXPECT_EQ(screen->data()->page->myStatus->teamId, QString::fromLatin1(kTeam));
  EXPECT_TRUE(shown(QStringLiteral("plan-") + kStage4 + "-" + other)) << "the plan of the route's team";
}

// The page as the router shows it: its back button.
class StageDetailBackTest : public StageDetailScreenTest {
 protected:
  // The window goes first because its router view points at the router. Then come the router and
  // the registry it was built with, and the shared fixture last.
  void TearDown() override {
    window.reset();
    setAppRouterForTesting(nullptr);
    FeatureRegistry::instance().clear();
    StageDetailScreenTest::TearDown();
  }
  // Builds a new app router at the given location and shows it in the window. The registry is
  // emptied first, so a feature is not installed twice when tests follow one another.
  routing::RouterView* routeTo(const QString& first) {
    FeatureRegistry::instance().clear();
    installAccount(FeatureRegistry::instance());
    installStagePageFeature(FeatureRegistry::instance());
    AppRouterOptions options;
    // Without transitions a page change is complete at once, and no animation leaves two pages
    // visible.
    options.noTransition = true;
    options.initialLocation = first;
    // The fixed inputs describe a signed-in user who has finished onboarding with nothing loading,
    // so the router has no reason to lead elsewhere.
    options.inputs.signedIn = [] { return true; };
    options.inputs.status = [] { return OnboardingStatus::done; };
    options.inputs.loading = [] { return false; };
    // The router must be in place before the view is made, since the view takes the address of
    // appRouter().
    setAppRouterForTesting(makeAppRouter(std::move(options)));
    window->resize(1280, 1000);
    auto* view = new routing::RouterView(&appRouter(), window.get());
    layout->addWidget(view);
    view->show();
    settle();
    return view;
  }
  // Returns the visible page that has its content, or null when the wait runs out. A page below
  // another can still exist in the view, so being visible is what tells them apart.
  StageDetailScreen* page(routing::RouterView* view) {
    StageDetailScreen* found = nullptr;
    waitFor([&] {
      // Cleared on each attempt, so a page found earlier does not count once it is hidden.
      found = nullptr;
      for (auto* s : view->findChildren<StageDetailScreen*>())
        if (s->isVisible() && s->state() == QorScreen::State::content) found = s;
      return found != nullptr;
    });
    return found;
  }
};

TEST_F(StageDetailBackTest, BackReturnsWhereThePageWasOpenedFromElseToTheNextRace) {
  signInAs("manager@demo.qorvane.test");
  routing::RouterView* view = routeTo(QStringLiteral("/stage/") + kStage3);
  ASSERT_TRUE(page(view));
  // The push is started and not awaited; the test follows the router's location to see when it has
  // happened.
  startDetached(appRouter().push(QStringLiteral("/stage/") + kStage4));
  ASSERT_TRUE(waitFor([&] { return appRouter().currentLocation() == QStringLiteral("/stage/") + kStage4; }));
  ASSERT_TRUE(page(view));
  click(QStringLiteral("stage-page-back"));
  ASSERT_TRUE(waitFor([&] { return appRouter().currentLocation() == QStringLiteral("/stage/") + kStage3; }))
      << "back to the page it was pushed over";
  settle();
  // Makes sure that nothing lies below, so the second click tests the way to the next race and not
  // another pop.
  ASSERT_FALSE(appRouter().canPop());
  click(QStringLiteral("stage-page-back"));
  ASSERT_TRUE(waitFor([&] { return appRouter().currentLocation() == QStringLiteral("/next-race"); }))
      << "with nothing below, back leads to the next race";
}


// A stage's page asks before it is left only while its plan holds what is
// not saved. The finished stages serve their plans closed (read only) and
// the next one has its draft: leaving asks nothing, on every tab. The next
// one without a draft starts from the team's standing plan, dirty from the
// start: "Save draft" is enabled and leaving asks "Discard unsaved changes?",
// edited or not.
TEST_F(StageDetailBackTest, AStagePageAsksBeforeLeavingAPlanStartedFromTheDefaults) {
  StagePlanSection::setDefaultsLoaderForTesting([](QString) -> QCoro::Task<std::optional<RacePlan>> {
    RacePlan defaults;
    defaults.strategy = QStringLiteral("Ride for Elin");
    co_return defaults;
  });
  // Puts the real loader back when the test ends, also when an ASSERT leaves it early. Otherwise
  // later tests would start their plans from this one.
  struct DefaultsBack {
    ~DefaultsBack() { StagePlanSection::setDefaultsLoaderForTesting({}); }
  } defaultsBack;
  signInAs("manager@demo.qorvane.test");
  // The question is open when its button for staying is visible. Looking for the button works from
  // any page.
  const auto asking = [this] { return !allShown<QAbstractButton>(QStringLiteral("unsaved-keep")).isEmpty(); };
  const QString stage2 = QStringLiteral("40000000-0000-4000-8000-000000000002");
  // The next race lies at the bottom of the stack, so leaving a stage page leads back there and
  // the location tells whether it was left.
  routing::RouterView* view = routeTo(QStringLiteral("/next-race"));
  settle();
  for (const QString& stage : {stage2, QString::fromLatin1(kStage3), QString::fromLatin1(kStage4)}) {
    // The first tab and the race plan tab are both tried, because the plan section, which decides
    // whether to ask, is in use on the second.
    for (const int tab : {0, int(StageDetailScreen::kRacePlanTabIndex)}) {
      SCOPED_TRACE(QString(stage + QStringLiteral(" tab ") + QString::number(tab)).toStdString());
      startDetached(appRouter().push(QStringLiteral("/stage/") + stage));
      StageDetailScreen* screen = page(view);
      ASSERT_TRUE(screen);
      settle();
      if (tab) {
        // The pushed location names no tab, so the page opens on the first one and the plan tab is
        // selected by hand.
        shown<QTabBar>("stage-page-tabs")->setCurrentIndex(tab);
        ASSERT_TRUE(planReady(screen));
        if (stage != QString::fromLatin1(kStage4))
          EXPECT_EQ(screen->tactics()->planSection()->editor(), nullptr) << "a finished stage's plan is read only";
      }
      settle();
      click(QStringLiteral("stage-page-back"));
      settle();
      EXPECT_FALSE(asking()) << "nothing unsaved";
      ASSERT_TRUE(waitFor([&] { return appRouter().currentLocation() == u"/next-race"; }))
          << appRouter().currentLocation().toStdString();
    }
  }
  // With the table of plans empty, stage 4 has no draft any more, so its plan must start from the
  // defaults set above.
  backend.setTable(QStringLiteral("team_stage_plans"), QJsonArray{});
  const QString stage4 = QString::fromLatin1(kStage4);
  for (const bool edit : {false, true}) {
    SCOPED_TRACE(edit ? "edited" : "not edited");
    startDetached(appRouter().push(QStringLiteral("/stage/") + stage4));
    StageDetailScreen* screen = page(view);
    ASSERT_TRUE(screen);
    settle();
    shown<QTabBar>("stage-page-tabs")->setCurrentIndex(StageDetailScreen::kRacePlanTabIndex);
    ASSERT_TRUE(planReady(screen));
    PlanEditor* editor = screen->tactics()->planSection()->editor();
    ASSERT_NE(editor, nullptr) << "the next stage's plan is editable";
    // Asserted before the rest, because a plan loaded from a draft would not be dirty and the
    // checks below would mean nothing.
    ASSERT_TRUE(editor->fromDefaults()) << "no draft: the standing plan";
    EXPECT_TRUE(editor->dirty());
    EXPECT_TRUE(enabled(QStringLiteral("plan-save")));
    if (edit) {
      // Changes a copy and gives it back through edit(), which is how the editor learns of the
      // change. One empty key moment is enough to make the plan differ.
      RacePlan plan = editor->plan();
      plan.keyMoments.append(KeyMoment{});
      editor->edit(plan);
    }
    settle();
    click(QStringLiteral("stage-page-back"));
    ASSERT_TRUE(waitFor(asking)) << "the standing plan is not saved";
    // Choosing to stay closes the question and keeps the page. It remains on the stack, so the
    // second round pushes another stage 4 page over it, and page() picks the visible one.
    QTest::mouseClick(allShown<QAbstractButton>(QStringLiteral("unsaved-keep")).first(), Qt::LeftButton);
    settle();
    EXPECT_EQ(appRouter().currentLocation(), QStringLiteral("/stage/") + stage4);
  }
}

// A line-up submitted on the race plan tab is the line-up the page's header
// counts: one count of starters on the page, never the one it was opened with.
TEST_F(StageDetailScreenTest, ALineUpSubmittedOnThePageIsTheOneItsHeaderCounts) {
  signInAs("manager@demo.qorvane.test");
  auto* screen = open(kStage4, StageDetailScreen::kRacePlanTabIndex);
  ASSERT_TRUE(tacticsReady(screen));
  // The count before the change is asserted as well, so the later 5/8 is a real change and not
  // what the page started with.
  EXPECT_TRUE(textOf("lineup-counts").startsWith(u"4/8 starters")) << textOf("lineup-counts").toStdString();
  LineupPicker* picker = screen->tactics()->lineupSection()->picker();
  // Replaces the confirmation with one that says yes at once. Without it, submitting would wait
  // for an answer that nobody gives.
  picker->setConfirm([](QStringList) -> QCoro::Task<bool> { co_return true; });
  const QString felix = QStringLiteral("50000000-0000-4000-8000-000000000005");
  // Adds one rider to the four starters, which takes the count from 4/8 to 5/8.
  picker->model().dropOnStarter(felix, 5);
  picker->model().setOverride(felix, QStringLiteral("Rides if the knee holds"));
  test::run(picker->save(true));
  // Exactly one submission must reach the backend before the header is examined, so the new count
  // comes from a line-up that was sent.
  ASSERT_EQ(rpcRequests("fn_team_submit_lineup").size(), 1);
  ASSERT_TRUE(waitFor([&] { return textOf("lineup-counts").startsWith(u"5/8 starters"); }))
      << textOf("lineup-counts").toStdString();
  // The picker is fetched again and the old pointer is not used, since the section may have built
  // a new one after the submission.
  LineupPicker* now = screen->tactics()->lineupSection()->picker();
  ASSERT_NE(now, nullptr);
  auto* chip = shown<CountChip>("picker-starters-count");
  ASSERT_NE(chip, nullptr);
  // The picker's own count must agree with the header's, so both show the line-up that was
  // submitted.
  EXPECT_EQ(chip->text(), QStringLiteral("Starters 5/8"));
  EXPECT_EQ(screen->currentTab(), StageDetailScreen::kRacePlanTabIndex) << "the page stays where it was";
}

}  // namespace
}  // namespace qor
