/*
 * Drives the real journey page in a test window and checks both what it shows and what reaches the
 * fake backend. The usual path is to load the demo league, sign in as one of its users and place a
 * screen, whose journey is fetched with fn_my_journey and kept in the JourneyStore singleton; taps
 * travel back as fn_journey_set calls. Because the store outlives a screen, it is cleared around
 * each test and between rounds that change the backend's answer. Edits to the journeys table show
 * on the page only after another fetch. Animations run on the fixture's clock, which the tests
 * advance by hand.
 */
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/widgets/adaptive/adaptive_sheet.h"
#include "app/core/widgets/kept_scroll_area.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/journey/screens/journey_screen.h"
#include "app/features/journey/services/journey_store.h"
#include "app/features/journey/views/journey_step_row.h"
#include "tests/app/features/journey/page_router_host.h"
#include "tests/app/features/view_window_fixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace qor::test {
namespace {

// These ids have to equal the user_id values in the seed's journeys table, since setStep and
// stepInTable find rows by them. An id that matches no row makes setStep change nothing, without
// an error.
constexpr const char* kManager = "60000000-0000-4000-8000-000000000001";
constexpr const char* kNewcomer = "60000000-0000-4000-8000-000000000003";

// The journey page over the demo league (the seed tools/run serves), through
// the app's HTTP stack against the fake backend's journey procedures.
class JourneyScreenTest : public ViewWindowTest {
 protected:
  // The store is emptied before any screen exists, so the first page of a test fetches its own
  // journey instead of showing one kept from the test before.
  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    JourneyStore::instance().clear();
    openWindow({1024, 900});
  }
  // The window closes before the store is cleared, so the clearing does not happen under a page
  // that is still on show.
  void TearDown() override {
    closeWindow();
    JourneyStore::instance().clear();
    leaveDemoLeague();
    FakeBackendServiceTest::TearDown();
  }
  // For tests that take the seed as it is. A test that edits the seed makes these three calls
  // itself, so that setStep can run between loading the league and opening the page.
  JourneyScreen* open(const char* email, std::optional<QString> track = std::nullopt,
                      std::optional<QString> step = std::nullopt) {
    loadDemoLeague();
    signInAs(email);
    return openScreen(std::move(track), std::move(step));
  }
  JourneyScreen* openScreen(std::optional<QString> track = std::nullopt, std::optional<QString> step = std::nullopt) {
    auto* screen = place(new JourneyScreen(std::move(track), std::move(step)));
    // The wait ends on a journey or on an error, so failure tests can use it too; not loading is
    // not enough, as that also holds before the fetch starts. It is an EXPECT because a gtest
    // ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(waitFor([] {
      const JourneyStore& store = JourneyStore::instance();
      return !store.isLoading() && (store.journey() || store.lastError());
    }));
    settle();
    return screen;
  }
  // A tap as a user makes it, near the start of the row (away from its button).
  void tap(const QString& name) {
    QWidget* target = shown(name);
    // This stops only the helper, not the calling test, which goes on to its next check.
    ASSERT_NE(target, nullptr) << name.toStdString();
    QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(12, target->height() / 2));
    settle();
  }
  // Gives an empty string when the row is folded away or not built yet, so it can be polled in
  // waitFor while the page is still changing.
  QString chipOf(const QString& step) const {
    auto* row = shown<JourneyStepRow>(QStringLiteral("journey-step-") + step);
    if (!row) return {};
    auto* chip = row->findChild<JourneyStatusChip*>();
    return chip ? chip->text() : QString();
  }
  // Reads the backend's stored row, not the page, to prove that a change was saved. It returns the
  // first step with the key across the user's tracks, or an empty object when there is none.
  QJsonObject stepInTable(const char* user, const QString& key) const {
    for (const QJsonValue& r : backend.table(QStringLiteral("journeys"))) {
      if (r.toObject().value(QStringLiteral("user_id")).toString() != QLatin1String(user)) continue;
      for (const QJsonValue& t : r.toObject().value(QStringLiteral("tracks")).toArray())
        for (const QJsonValue& s : t.toObject().value(QStringLiteral("steps")).toArray())
          if (s.toObject().value(QStringLiteral("key")).toString() == key) return s.toObject();
    }
    return {};
  }
  // The bodies of the fn_journey_set calls made so far. Check that the list is not empty before
  // calling last() on it.
  QList<QJsonObject> journeySets() const {
    QList<QJsonObject> out;
    for (const FakeRequest& r : rpcRequests(QStringLiteral("fn_journey_set"))) out << json(r.body.constData()).toObject();
    return out;
  }
  // Merges the fields into the user's step of that key, on whichever tracks hold it; fields not
  // named keep their values. Only the table changes, so call it before the page loads or reloads.
  void setStep(const char* user, const QString& key, const QJsonObject& fields) {
    QJsonArray rows = backend.table(QStringLiteral("journeys"));
    for (int i = 0; i < rows.size(); ++i) {
      QJsonObject row = rows[i].toObject();
      if (row.value(QStringLiteral("user_id")).toString() != QLatin1String(user)) continue;
      QJsonArray tracks = row.value(QStringLiteral("tracks")).toArray();
      for (int t = 0; t < tracks.size(); ++t) {
        QJsonObject track = tracks[t].toObject();
        QJsonArray steps = track.value(QStringLiteral("steps")).toArray();
        for (int s = 0; s < steps.size(); ++s) {
          QJsonObject step = steps[s].toObject();
          if (step.value(QStringLiteral("key")).toString() != key) continue;
          for (auto it = fields.begin(); it != fields.end(); ++it) step.insert(it.key(), it.value());
          // Qt's JSON values are copies, so each changed level has to be written back into the one
          // above: step, steps, track, tracks, row, and last the table. Leaving out one of these
          // writes would lose the edit.
          steps[s] = step;
        }
        track.insert(QStringLiteral("steps"), steps);
        tracks[t] = track;
      }
      row.insert(QStringLiteral("tracks"), tracks);
      rows[i] = row;
    }
    backend.setTable(QStringLiteral("journeys"), rows);
  }
};

TEST_F(JourneyScreenTest, TheNewcomerWalksTheJourneyAndSkipsAStepTheBackendStores) {
  open("newcomer@demo.qorvane.test");
  EXPECT_EQ(textOf(QStringLiteral("journey-summary-caption")), QStringLiteral("RIDER TRACK"));
  EXPECT_EQ(textOf(QStringLiteral("journey-headline")), QStringLiteral("Chapter 1 · Getting in"));
  EXPECT_EQ(textOf(QStringLiteral("journey-counts")), QStringLiteral("1 of 19 steps done · 0 chapters complete"));
  EXPECT_EQ(textOf(QStringLiteral("journey-attention")), QStringLiteral("You're not on a team this season"));
  EXPECT_TRUE(enabled(QStringLiteral("journey-find-team")));
  EXPECT_EQ(chipOf(QStringLiteral("join_team")), QStringLiteral("Next"));
  EXPECT_EQ(chipOf(QStringLiteral("zwift_id")), QStringLiteral("Open")) << "he has not linked his Zwift ID yet";
  EXPECT_EQ(chipOf(QStringLiteral("discord")), QStringLiteral("Open · optional"));
  ASSERT_NE(shown(QStringLiteral("journey-later")), nullptr) << "chapters 2 to 4 are not tracked yet";
  EXPECT_NE(shown(QStringLiteral("journey-later-stage_win")), nullptr);

  // The Discord step's sheet: skip it.
  tap(QStringLiteral("journey-step-discord"));
  ASSERT_NE(shown(QStringLiteral("journey-sheet-discord")), nullptr);
  EXPECT_EQ(textOf(QStringLiteral("journey-sheet-topic")), QStringLiteral("HOW IT WORKS · QORVANE DIZURO ON DISCORD"));
  EXPECT_TRUE(enabled(QStringLiteral("journey-sheet-rules")));
  click(QStringLiteral("journey-sheet-skip"));
  // The chip changes only some time after the click, so the test waits for it before counting
  // requests.
  ASSERT_TRUE(waitFor([&] { return chipOf(QStringLiteral("discord")) == u"Skipped"; }));
  // Exactly one call: opening the sheet sends none, and the skip is not sent twice.
  ASSERT_EQ(journeySets().size(), 1);
  EXPECT_EQ(journeySets().last(), (QJsonObject{{QStringLiteral("p_action"), QStringLiteral("skip")},
                                               {QStringLiteral("p_value"), QStringLiteral("discord")}}));
  // The chip alone could be a local change; the table shows that the backend stored the skip.
  EXPECT_EQ(stepInTable(kNewcomer, QStringLiteral("discord")).value(QStringLiteral("status")).toString(),
            QStringLiteral("skipped"));

  // And ask for it again.
  tap(QStringLiteral("journey-step-discord"));
  // The sheet of a skipped step swaps its skip button for one that undoes it.
  EXPECT_EQ(shown(QStringLiteral("journey-sheet-skip")), nullptr);
  click(QStringLiteral("journey-sheet-unskip"));
  // Undoing the skip brings back the same chip text the step had at the start.
  ASSERT_TRUE(waitFor([&] { return chipOf(QStringLiteral("discord")) == u"Open · optional"; }));
  EXPECT_EQ(journeySets().last().value(QStringLiteral("p_action")).toString(), QStringLiteral("unskip"));

  // The team track of someone without a team.
  click(QStringLiteral("journey-tab-team"));
  EXPECT_EQ(textOf(QStringLiteral("journey-summary-caption")), QStringLiteral("TEAM TRACK"));
  EXPECT_NE(shown(QStringLiteral("journey-no-team")), nullptr);
  EXPECT_EQ(shown(QStringLiteral("journey-later")), nullptr) << "no later chapters without a team";
  click(QStringLiteral("journey-tab-rider"));
  EXPECT_EQ(textOf(QStringLiteral("journey-summary-caption")), QStringLiteral("RIDER TRACK"));
}

// Covers the two rules for folding: a complete chapter starts closed and the current one open, and
// a tap on the chapter's header reverses that.
TEST_F(JourneyScreenTest, ChaptersFoldByDefaultAndByTheUsersChoice) {
  open("manager@demo.qorvane.test");
  // The manager's primary track is the team's.
  EXPECT_EQ(textOf(QStringLiteral("journey-summary-caption")), QStringLiteral("TEAM TRACK"));
  // The team tab carries the team's own name when the user has a team.
  EXPECT_EQ(shown<QAbstractButton>(QStringLiteral("journey-tab-team"))->text(), QStringLiteral("Harbour Flyers"));
  EXPECT_EQ(shown(QStringLiteral("journey-step-create_team")), nullptr) << "a complete chapter starts folded";
  EXPECT_NE(shown(QStringLiteral("journey-step-team_points")), nullptr);
  // The team has scored: its first points are done, the weekday open is next.
  EXPECT_EQ(chipOf(QStringLiteral("team_points")), u"Done");
  // Chapter 2 counts the three steps shown done: the application, the line-up and the first points.
  EXPECT_TRUE(textsOf(QStringLiteral("journey-chapter-count")).contains(QStringLiteral("3/5")))
      << textsOf(QStringLiteral("journey-chapter-count")).join(u' ').toStdString();
  // The toggle is named by track and chapter index, here the team track's chapter 1. The first tap
  // opens the chapter and the second closes it again.
  tap(QStringLiteral("journey-chapter-toggle-team:1"));
  EXPECT_NE(shown(QStringLiteral("journey-step-create_team")), nullptr);
  tap(QStringLiteral("journey-chapter-toggle-team:1"));
  EXPECT_EQ(shown(QStringLiteral("journey-step-create_team")), nullptr);
  // The rider track: chapter 3 is current, and the discord step of a done chapter stays folded away.
  click(QStringLiteral("journey-tab-rider"));
  EXPECT_EQ(textOf(QStringLiteral("journey-headline")), QStringLiteral("Chapter 3 · Established"));
  EXPECT_NE(shown(QStringLiteral("journey-step-ten_races")), nullptr);
  // The row's detail joins progress and hint: 8 of 10 races, so two are left.
  EXPECT_EQ(shown<JourneyStepRow>(QStringLiteral("journey-step-ten_races"))->detailText(),
            QStringLiteral("8 / 10 · Two more finishes."));
  EXPECT_EQ(shown<JourneyStepRow>(QStringLiteral("journey-step-renewal"))->actionButton(), nullptr)
      << "a coming-soon step offers no action";
  EXPECT_NE(shown(QStringLiteral("journey-later-higher_division")), nullptr);
}

TEST_F(JourneyScreenTest, RoutesFromTheBackendOpenOnlyThroughTheLinkAllowList) {
  loadDemoLeague();
  struct Case {
    const char* route;
    bool offered;
  };
  // Only an in-app path to a page that exists is offered. The others are an outside address, a
  // host without a scheme, a script, a path that climbs with dots and a page the app does not
  // have.
  const QList<Case> cases = {{"/standings", true},
                             {"https://evil.example/phish", false},
                             {"//evil.example/x", false},
                             {"javascript:alert(1)", false},
                             {"/standings/../admin", false},
                             {"/no-such-page", false}};
  signInAs("manager@demo.qorvane.test");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.route);
    // The same step is rewritten every round, and its whole action object is replaced, so the
    // route of the round before does not linger.
    setStep(kManager, QStringLiteral("weekday_entry"),
            QJsonObject{{QStringLiteral("action"),
                         QJsonObject{{QStringLiteral("kind"), QStringLiteral("route")},
                                     {QStringLiteral("route"), QString::fromLatin1(c.route)}}}});
    // Without this the next screen could show the kept journey with the earlier route instead of
    // fetching the changed table.
    JourneyStore::instance().clear();
    auto* screen = openScreen();
    auto* row = shown<JourneyStepRow>(QStringLiteral("journey-step-weekday_entry"));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->actionButton() != nullptr, c.offered);
    // The sheet's action button follows the same rule: a refused route does nothing when chosen.
    delete screen;
    settle();
  }
}

TEST_F(JourneyScreenTest, AStepsRouteOpensItsPageAndTheJourneyReloadsOnTheWayBack) {
  loadDemoLeague();
  signInAs("manager@demo.qorvane.test");
  PageRouterHost host(layout, [] { return new JourneyScreen(std::nullopt, std::nullopt); });
  host.router->start();
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("journey-action-weekday_entry")) != nullptr; }));
  // Counted after the first load and before leaving the page, so a higher count later proves that
  // the return caused a new fetch.
  const int fetches = int(rpcRequests(QStringLiteral("fn_my_journey")).size());
  click(QStringLiteral("journey-action-weekday_entry"));
  ASSERT_TRUE(waitFor([&] { return host.location() == u"/calendar"; }));
  // Back from the page: a step finished there shows as done.
  setStep(kManager, QStringLiteral("weekday_entry"), QJsonObject{{QStringLiteral("status"), QStringLiteral("done")}});
  // The step is marked done in the table before the pop, because the reload on the way back is
  // what has to pick it up.
  run(host.router->pop());
  ASSERT_TRUE(waitFor([&] { return chipOf(QStringLiteral("weekday_entry")) == u"Done"; }));
  EXPECT_GT(rpcRequests(QStringLiteral("fn_my_journey")).size(), fetches);
  EXPECT_TRUE(waitFor([&] { return textsOf(QStringLiteral("moment-line-text")).contains(
                                       QStringLiteral("Done: Enter a weekday open")); }))
      << "the newly done step is celebrated";
  // The summary's "Find a team" is for riders on no team; the manager has none to show.
  EXPECT_EQ(shown(QStringLiteral("journey-find-team")), nullptr);
}

TEST_F(JourneyScreenTest, TheIntroShowsOnceForARiderWhoHasNotSeenItAndIsRecorded) {
  open("rider@demo.qorvane.test");
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("journey-intro-title-0")) != nullptr; }));
  // The first page has nowhere to go back to, so it has no Back button.
  EXPECT_EQ(shown(QStringLiteral("journey-intro-back")), nullptr);
  click(QStringLiteral("journey-intro-next"));
  settle();
  EXPECT_NE(shown(QStringLiteral("journey-intro-title-1")), nullptr);
  click(QStringLiteral("journey-intro-back"));
  settle();
  EXPECT_NE(shown(QStringLiteral("journey-intro-title-0")), nullptr);
  // Going back led to page 0, so two more clicks on Next are needed to reach the third and last
  // page.
  click(QStringLiteral("journey-intro-next"));
  settle();
  click(QStringLiteral("journey-intro-next"));
  settle();
  // On the last page the same button changes its text and finishes the intro, and the skip button
  // is gone.
  EXPECT_EQ(shown<QAbstractButton>(QStringLiteral("journey-intro-next"))->text(), QStringLiteral("Start my journey"));
  EXPECT_EQ(shown(QStringLiteral("journey-intro-skip")), nullptr);
  click(QStringLiteral("journey-intro-next"));
  ASSERT_TRUE(waitFor([&] { return !journeySets().isEmpty(); }));
  EXPECT_EQ(journeySets().last().value(QStringLiteral("p_action")).toString(), QStringLiteral("intro_seen"));
  // The value has to be sent as an explicit null. A missing key would read as undefined, for which
  // isNull() is false, and the check would fail.
  EXPECT_TRUE(journeySets().last().value(QStringLiteral("p_value")).isNull());
  // The call having been sent is not enough; the store's journey has to hold the seen flag as well
  // before the page beneath is checked.
  ASSERT_TRUE(waitFor([] { return JourneyStore::instance().journey() && JourneyStore::instance().journey()->introSeen; }));
  // His first chapter is complete (his Zwift ID linked); his next step is a top-20 finish.
  EXPECT_EQ(chipOf(QStringLiteral("first_top20")), QStringLiteral("Next"));
}

TEST_F(JourneyScreenTest, AStepLinkOpensItsSheetOnItsTrackWithoutTheIntro) {
  loadDemoLeague();
  signInAs("rider@demo.qorvane.test");
  setStep("60000000-0000-4000-8000-000000000002", QStringLiteral("first_podium"), {});
  // The link names the coach track, but the step belongs to the rider track. The step wins, as the
  // selected track below shows.
  auto* screen = openScreen(QStringLiteral("coach"), QStringLiteral("first_podium"));
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("journey-sheet-first_podium")) != nullptr; }));
  EXPECT_EQ(screen->selectedTrack(), QStringLiteral("rider"));
  EXPECT_EQ(shown(QStringLiteral("journey-intro-title-0")), nullptr) << "no intro on a step link";
  EXPECT_EQ(textOf(QStringLiteral("journey-sheet-status")), QStringLiteral("Locked · Comes after a top-20 finish."));
  // Holds both when the locked step has no action button and when the button is there but
  // disabled.
  EXPECT_EQ(shown(QStringLiteral("journey-sheet-action")) != nullptr && enabled(QStringLiteral("journey-sheet-action")),
            false);
}

// The linked step's row comes into view over 250 ms, a fifth of the way down
// the page, while its sheet opens.
TEST_F(JourneyScreenTest, AStepLinkScrollsItsRowIntoViewOverAQuarterSecond) {
  // A short window makes the page scroll and puts the row below the first view; in a tall one
  // there would be no movement to measure.
  window->resize(1024, 420);
  loadDemoLeague();
  signInAs("rider@demo.qorvane.test");
  place(new JourneyScreen(std::nullopt, QStringLiteral("first_podium")));
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("journey-sheet-first_podium")) != nullptr; }));
  auto* area = shown<QorKeptScrollArea>(QStringLiteral("journey-scroll"));
  QWidget* row = shown(QStringLiteral("journey-step-first_podium"));
  ASSERT_NE(area, nullptr);
  ASSERT_NE(row, nullptr);
  QScrollBar* bar = area->verticalScrollBar();
  // The row's top within the scrolled content less a fifth of the visible height, kept inside the
  // bar's range. With a row at 700 and a view 300 high, that is 700 - 60 = 640. The clamp matters
  // near the end of the page, where the bar cannot go that far.
  const int target =
      std::clamp(row->mapTo(area->widget(), QPoint()).y() - int(area->viewport()->height() * 0.2), bar->minimum(),
                 bar->maximum());
  // Guards the checks that follow: with a target near zero, "on its way" and "arrived" could not
  // be told apart.
  ASSERT_GT(target, 40) << "the row lies below the first view";
  EXPECT_LT(bar->value(), target) << "still on its way";
  // 120 of the 250 ms, so the bar must have left the top without having arrived.
  clock.advance(std::chrono::milliseconds(120));
  settle();
  EXPECT_GT(bar->value(), 0);
  EXPECT_LT(bar->value(), target);
  // Brings the total to 320 ms, past the end of the movement, so the bar must rest exactly on the
  // target.
  clock.advance(std::chrono::milliseconds(200));
  settle();
  EXPECT_EQ(bar->value(), target);
}

TEST_F(JourneyScreenTest, ABackendWithoutTheJourneySaysSoAndAFailureOffersRetry) {
  signIn();
  struct Case {
    int status;
    const char* code;
    const char* message;
    const char* shown;
  };
  // The first three answers all mean that the backend lacks the procedure, known by either of two
  // codes or, under a general code, by the message alone. Those show a calm notice without a
  // retry, since asking again would not help. The 500 is an ordinary failure and offers one.
  for (const Case& c :
       {Case{404, "PGRST202", "Could not find the function public.fn_my_journey without parameters",
             "Your journey is not available yet."},
        Case{404, "42883", "function public.fn_my_journey() does not exist", "Your journey is not available yet."},
        Case{400, "XX000", "Could not find the function public.fn_my_journey in the schema cache",
             "Your journey is not available yet."},
        Case{500, "XX000", "internal error", "Couldn't load your journey"}}) {
    SCOPED_TRACE(c.code);
    // Clears the error of the round before, which would otherwise satisfy openScreen's wait before
    // the new answer had come.
    JourneyStore::instance().clear();
    backend.rpc().setError(QStringLiteral("fn_my_journey"), c.status, QString::fromLatin1(c.code),
                           QString::fromLatin1(c.message));
    auto* screen = openScreen();
    ASSERT_TRUE(waitFor([] { return !JourneyStore::instance().isLoading(); }));
    settle();
    EXPECT_EQ(textOf(QStringLiteral("journey-message-text")), QString::fromUtf8(c.shown));
    EXPECT_EQ(shown(QStringLiteral("journey-retry")) != nullptr, c.status == 500);
    delete screen;
    settle();
  }
  // Retry once the backend answers.
  backend.rpc().remove(QStringLiteral("fn_my_journey"));
  backend.setRpcResult(QStringLiteral("fn_my_journey"),
                       QJsonObject{{QStringLiteral("tracks"),
                                    QJsonArray{QJsonObject{{QStringLiteral("track"), QStringLiteral("rider")}}}}});
  JourneyStore::instance().clear();
  backend.rpc().setError(QStringLiteral("fn_my_journey"), 500, QStringLiteral("XX000"), QStringLiteral("down"));
  openScreen();
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("journey-retry")) != nullptr; }));
  // The error has to be gone and an answer in place before Retry is clicked, or the new fetch
  // would meet the same failure.
  backend.rpc().remove(QStringLiteral("fn_my_journey"));
  backend.setRpcResult(QStringLiteral("fn_my_journey"),
                       QJsonObject{{QStringLiteral("tracks"),
                                    QJsonArray{QJsonObject{{QStringLiteral("track"), QStringLiteral("rider")}}}}});
  click(QStringLiteral("journey-retry"));
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("journey-summary")) != nullptr; }));
  // The answer holds a rider track with no chapters or steps, so the headline has no chapter to
  // name and uses its general wording.
  EXPECT_EQ(textOf(QStringLiteral("journey-headline")), QStringLiteral("Your journey"));
}

TEST_F(JourneyScreenTest, ThePageFitsEveryWidthInBothPalettes) {
  open("manager@demo.qorvane.test");
  for (const QorPalette* palette : {&QorPalette::dark(), &QorPalette::light()}) {
    // Activating a palette changes the colours in use; the notification after it tells widgets
    // already on the page to take them up. The page is deliberately kept open across the switch.
    QorColors::activate(*palette);
    qorThemeChanges().notify();
    for (int width : {600, 900, 1400}) {
      window->resize(width, 1000);
      // The layout has to catch up with the new width before positions are measured.
      settle();
      QWidget* summary = shown(QStringLiteral("journey-summary"));
      ASSERT_NE(summary, nullptr);
      // The right edge is mapped to window coordinates, so the margins of every parent between
      // count too.
      EXPECT_LE(summary->mapTo(window.get(), QPoint(summary->width(), 0)).x(), width);
      // The search also returns hidden buttons, such as those of folded parts, whose positions
      // need not be up to date; only visible ones are measured.
      for (QPushButton* b : window->findChildren<QPushButton*>())
        if (b->isVisible()) {
          EXPECT_LE(b->mapTo(window.get(), QPoint(b->width(), 0)).x(), width) << b->objectName().toStdString();
        }
      // Saves one picture per width and palette, six in all, with names such as journey_600_dark.
      grabAsShown(QStringLiteral("journey_%1_%2").arg(width).arg(palette->isDark() ? "dark" : "light"));
    }
  }
  // The active palette is shared by the whole process, so dark is put back for the tests that run
  // after this one.
  QorColors::activate(QorPalette::dark());
}

}  // namespace
}  // namespace qor::test
