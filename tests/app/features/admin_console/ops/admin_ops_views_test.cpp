/*
 * Covers the two operations pages of the console: the state of the results fetching and the ZRL
 * overview. The first tests feed JSON and rows straight to the models, to fix how odd values are
 * read and when something needs a look. The console tests then change the fake backend's tables
 * where they need a special state, open the page and read the cards, pills and detail lines it
 * builds from that state. Any change to a table therefore has to come before the page is opened.
 * The last test asks the backend directly, as a rider, and must be refused.
 */
#include "app/features/admin_console/ops/admin_ops_views.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/feature/feature_registry.h"
#include "app/core/routing/app_router.h"
#include "app/core/team/team_context_service.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/utils/time_labels.h"
#include "app/core/shell/admin_tabs.h"
#include "app/features/admin_console/console/admin_loader.h"
#include "app/features/admin_console/console/admin_section_frame.h"
#include "app/features/admin_console/screens/admin_screen.h"
#include "lib/base/async.h"
#include "lib/base/error.h"
#include "lib/routing/router.h"
#include "lib/routing/router_view.h"
#include "tests/app/features/signed_in_router.h"
#include "tests/app/features/admin_console/admin_console_fixture.h"

#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

using namespace std::chrono_literals;

namespace qor::test {
namespace {

TEST(ResultsStatusReading, AnythingButAnObjectIsTheEmptyStatusAndFieldsFallBack) {
  // An array, a string and null in turn: each must read as a status with empty lists and a zero
  // count, without throwing.
  for (const QJsonValue& answer : {QJsonValue(QJsonArray{1, 2}), QJsonValue(QStringLiteral("x")), QJsonValue()}) {
    const ResultsStatus s = ResultsStatus::fromJson(answer);
    EXPECT_TRUE(s.stages.isEmpty() && s.riderDataRuns.isEmpty() && s.zrlStandings.isEmpty());
    EXPECT_EQ(s.zrlResultsMissing, 0);
  }
  // One good item with odd fields, followed by a bare 7. The blank name becomes "Stage", the text
  // "4" becomes the number 4, the text "true" is not taken as true, the absent state becomes
  // "waiting", and 2.9 missing results are cut to 2.
  const ResultsStatus s = ResultsStatus::fromJson(QJsonObject{
      {"stages", QJsonArray{QJsonObject{{"stage_name", "  "}, {"stage_number", "4"}, {"requested", "true"}}, 7}},
      {"zrl_results_missing", 2.9},
      {"rider_data_runs", QJsonArray{QJsonObject{{"kind", "velo"}}, "x"}}});
  ASSERT_EQ(s.stages.size(), 1) << "items that are no objects are skipped";
  EXPECT_EQ(s.stages[0].stageName, QStringLiteral("Stage"));
  EXPECT_EQ(s.stages[0].stageNumber, 4);
  EXPECT_EQ(s.stages[0].state, QStringLiteral("waiting"));
  EXPECT_FALSE(s.stages[0].requested) << "only the JSON value true is a request";
  EXPECT_EQ(s.zrlResultsMissing, 2);
  // The "x" after the object is dropped in the same way as the 7 among the stages.
  EXPECT_EQ(s.riderDataRuns.size(), 1);
}

TEST(ResultsStatusReading, StateWordsAndWhatNeedsALook) {
  struct Case {
    const char* state;
    const char* word;
    QColor color;
    bool needsLook;
  };
  // The last row is a state the code has no words for: it is shown as it came, in the muted
  // colour, and does not ask for a look. Of the known states, the three in the error colour are
  // the three that need one.
  for (const Case& c : {Case{"in", "Results in", QorColors::success(), false},
                        Case{"racing", "Dizuro now", QorColors::textSecondary(), false},
                        Case{"waiting", "Waiting for results", QorColors::warning(), false},
                        Case{"failing", "Fetch failing", QorColors::error(), true},
                        Case{"overdue", "No results after 72 h", QorColors::error(), true},
                        Case{"no_event_id", "No ZwiftPower event id", QorColors::error(), true},
                        Case{"no_results", "Marked: no results", QorColors::textMuted(), false},
                        Case{"paused", "paused", QorColors::textMuted(), false}}) {
    const ResultsStateWord w = resultsStateWords(QString::fromLatin1(c.state));
    EXPECT_EQ(w.word, QString::fromLatin1(c.word));
    EXPECT_EQ(w.color, c.color) << c.state;
    StageResultsRow row;
    row.state = QString::fromLatin1(c.state);
    EXPECT_EQ(row.needsLook(), c.needsLook) << c.state;
  }
}

TEST(ZrlTeamRowProblem, FirstMatchWinsAndTheTwoDaysCountWholeHours) {
  const QDateTime now = QDateTime(QDate(2027, 1, 1), QTime(12, 0), Qt::UTC);
  struct Case {
    const char* name;
    qint64 resultsMissing;
    std::optional<qint64> minutesToNext;
    bool published;
    qint64 wtrlMissing;
    std::optional<QString> want;
  };
  // The order of the checks is results, then line-up, then link. The first row has all three
  // problems and must name the results. The limit counts whole hours: 2879 minutes is 47 hours and
  // passes as under 48, while 2880 minutes is 48 and does not. A round that began 30 minutes ago
  // still counts as next.
  for (const Case& c : {
           Case{"results first, plural", 2, 60 * 24, false, 1, QStringLiteral("2 results not entered")},
           Case{"one result", 1, std::nullopt, false, 0, QStringLiteral("1 result not entered")},
           Case{"47 h 59 min", 0, 48 * 60 - 1, false, 0, QStringLiteral("Next line-up not published")},
           Case{"48 h is not", 0, 48 * 60, false, 0, std::nullopt},
           Case{"already started", 0, -30, false, 0, QStringLiteral("Next line-up not published")},
           Case{"published", 0, 60, true, 0, std::nullopt},
           Case{"no next round: link", 0, std::nullopt, false, 3, QStringLiteral("WTRL link missing")},
       }) {
    ZrlTeamRow row;
    row.resultsMissing = c.resultsMissing;
    // Without minutes nextAt stays unset, which stands for a team with no next round. The line-up
    // check is then passed over, and the last row gets as far as the missing link.
    if (c.minutesToNext) row.nextAt = now.addSecs(*c.minutesToNext * 60);
    row.nextLineupPublished = c.published;
    row.wtrlLinkMissing = c.wtrlMissing;
    EXPECT_EQ(row.problem(now), c.want) << c.name;
  }
  // Lists are read as leniently as the status: the text "3" becomes 3, the bare 5 is skipped and a
  // missing name becomes "Team". An object where the list should be gives no rows.
  const QList<ZrlTeamRow> rows = ZrlTeamRow::listFromJson(QJsonArray{QJsonObject{{"rounds_ahead", "3"}}, 5});
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].teamName, QStringLiteral("Team"));
  EXPECT_EQ(rows[0].roundsAhead, 3);
  EXPECT_TRUE(ZrlTeamRow::listFromJson(QJsonObject{}).isEmpty());
}

// The two views in the console against the local backend's demo league.
class AdminOpsViewsTest : public AdminConsoleViewTest {
 protected:
  // Serves both pages, so either view will do. Waiting for the loader alone would not be enough,
  // because it may be idle before the view has been built. The 400 ms let opening movements end,
  // so that grabbed pictures are steady.
  void openAs(const char* email, const QString& location) {
    openConsole(email, location);
    ASSERT_TRUE(waitFor([&] {
      auto* loader = window->findChild<AdminLoader*>();
      return loader && !loader->isLoading() && (findShown<AdminResultsView>() || findShown<AdminZrlView>());
    }));
    clock.advance(400ms);
    settle();
  }
  // Looks a widget up by its type, for views found without a name. Hidden ones are skipped, and
  // null means that none is on screen yet.
  template <class T>
  T* findShown() const {
    for (T* w : window->findChildren<T*>())
      if (w->isVisible()) return w;
    return nullptr;
  }
};

TEST_F(AdminOpsViewsTest, TheAdminSeesTheRacedStagesAndRunsTheTickOnceAtATime) {
  openAs("admin@demo.qorvane.test", QStringLiteral("/admin?tab=results"));
  // Stages 1 to 3 are raced within three weeks and scored in both divisions.
  EXPECT_EQ(shown<AdminCard>(QStringLiteral("admin-results-summary"))->title(), QStringLiteral("Results look fine"));
  EXPECT_TRUE(shown<AdminCard>(QStringLiteral("admin-results-summary"))
                  ->detail()
                  ->startsWith(QStringLiteral("Last results fetch: ")));
  // Row names are made of the stage's id and the division's name, as a stage has one row for each
  // division. The parts of the row add "-title", "-detail" or "-pill" to it.
  const QString stage3 = QStringLiteral("admin-results-40000000-0000-4000-8000-000000000003-Pro Tour");
  ASSERT_TRUE(shown(stage3));
  EXPECT_EQ(textOf(stage3 + u"-title"), QStringLiteral("Stage 3 · Innsbruckring · Pro Tour"));
  EXPECT_TRUE(textOf(stage3 + u"-detail").contains(QStringLiteral("fetch asked"))) << "its open fetch request";
  // Matches the start of the line only: a three-letter month, a day of one or two digits, a year
  // and the separator, as in "Mar 7, 2026 · ".
  const QRegularExpression appDate(QStringLiteral("^[A-Z][a-z]{2} \\d{1,2}, \\d{4} · "));
  EXPECT_TRUE(appDate.match(textOf(stage3 + u"-detail")).hasMatch())
      << "the race day in the app's one date form: " << textOf(stage3 + u"-detail").toStdString();
  EXPECT_EQ(shown<AdminPill>(stage3 + u"-pill")->text(), QStringLiteral("Results in"));
  QStringList runs;
  for (QLabel* l : allShown<QLabel>(QStringLiteral("admin-results-run"))) runs << l->text();
  // An ASSERT, because the checks below index the third line directly.
  ASSERT_EQ(runs.size(), 3);
  EXPECT_TRUE(runs[2].startsWith(QStringLiteral("lookups: 6 of 10 applied · ")));
  EXPECT_TRUE(runs[2].endsWith(QStringLiteral(" · ZwiftPower answered 429: too many requests")));
  EXPECT_TRUE(shown<AdminCard>(QStringLiteral("admin-results-zrl"))
                  ->detail()
                  ->startsWith(QStringLiteral("Every ZRL race of the last 21 days has its result.\nStandings: ZRL "
                                              "Season 18 (10 teams, ")));

  // "Run now": the button holds from the tap to the answer; one call leaves.
  backend.clearRequests();
  // One reply is held back so that the time between the tap and the answer can be looked at;
  // otherwise the button could be enabled again before the check.
  backend.stallReplies(QStringLiteral("/rest/v1/rpc/fn_admin_run_stage_tick"), 1);
  auto* run = shown<QPushButton>(QStringLiteral("admin-run-tick"));
  ASSERT_NE(run, nullptr);
  run->click();
  settle();
  EXPECT_FALSE(run->isEnabled());
  // A disabled Qt button ignores click(), so this second tap must not send anything. The count of
  // 1 at the end confirms it.
  run->click();
  settle();
  // Makes sure the call has reached the backend and is being held before it is released.
  ASSERT_TRUE(waitFor([&] { return backend.stalledCount() == 1; }));
  backend.releaseStalled();
  ASSERT_TRUE(waitFor([&] { return run->isEnabled(); }));
  EXPECT_EQ(calls("fn_admin_run_stage_tick"), 1);
}

TEST_F(AdminOpsViewsTest, AFailingFetchNeedsALookAndStaffWithoutTheFlagGetNoTick) {
  // Stage 3's Pro Tour results are not in and its latest fetch failed.
  QJsonArray results;
  // Copies every row except those of the stage ending in 03 for the division ending in 02, so that
  // just one stage result is missing.
  for (const QJsonValue& v : backend.table(QStringLiteral("stage_results"))) {
    const QJsonObject r = v.toObject();
    if (!(r.value(u"stage_id").toString().endsWith(u"03") && r.value(u"division_id").toString().endsWith(u"02")))
      results.append(r);
  }
  backend.setTable(QStringLiteral("stage_results"), results);
  QJsonArray ingestions;
  // Fetches that went well are dated back to 2020, which leaves the failed one as the latest.
  // Without this a later success could hide the failure and the state would not be "failing".
  for (const QJsonValue& v : backend.table(QStringLiteral("stage_ingestions"))) {
    QJsonObject r = v.toObject();
    if (r.value(u"error").isNull()) r.insert("fetched_at", "2020-01-01T00:00:00Z");
    ingestions.append(r);
  }
  backend.setTable(QStringLiteral("stage_ingestions"), ingestions);
  // Opened as press staff: they see the failing fetch like the admin does, but neither the tick's
  // card nor its button.
  openAs("press@demo.qorvane.test", QStringLiteral("/admin?tab=results"));
  auto* summary = shown<AdminCard>(QStringLiteral("admin-results-summary"));
  EXPECT_EQ(summary->title(), QStringLiteral("1 stage result need a look"));
  EXPECT_EQ(summary->tone(), QorColors::error());
  const QString stage3 = QStringLiteral("admin-results-40000000-0000-4000-8000-000000000003-Pro Tour");
  EXPECT_EQ(shown<AdminPill>(stage3 + u"-pill")->text(), QStringLiteral("Fetch failing"));
  EXPECT_TRUE(textOf(stage3 + u"-detail").endsWith(QStringLiteral("ZwiftPower answered 503: try again later")));
  EXPECT_FALSE(shown(QStringLiteral("admin-results-tick"))) << "the tick is the league admins'";
  EXPECT_FALSE(shown(QStringLiteral("admin-run-tick")));
}

TEST_F(AdminOpsViewsTest, TheZrlOverviewFlagsTheTeamThatIsBehind) {
  // Harbour Flyers' next round is under two days away and its line-up is not out.
  QJsonArray boards = backend.table(QStringLiteral("zrl_boards"));
  QJsonObject board = boards.first().toObject();
  QJsonArray rounds = board.value(u"rounds").toArray();
  for (int i = 0; i < rounds.size(); ++i) {
    QJsonObject round = rounds[i].toObject();
    if (round.value(u"event_id").toString().endsWith(u"03")) {
      // 47 hours ahead is just inside the 48 hours within which an unpublished line-up is a
      // problem.
      round.insert("starts_at", clock.nowDateTime().addSecs(47 * 3600).toString(Qt::ISODateWithMs));
      rounds[i] = round;
    }
  }
  board.insert("rounds", rounds);
  boards[0] = board;
  backend.setTable(QStringLiteral("zrl_boards"), boards);
  openAs("admin@demo.qorvane.test", QStringLiteral("/admin?tab=zrl"));
  EXPECT_EQ(shown<AdminCard>(QStringLiteral("admin-zrl-summary"))->title(),
            QStringLiteral("1 team in ZRL · 1 need a look"));
  const QString key = QStringLiteral("admin-zrl-team-30000000-0000-4000-8000-000000000001");
  auto* card = shown<AdminCard>(key);
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->title(), QStringLiteral("Harbour Flyers [HBF]"));
  EXPECT_EQ(shown<AdminPill>(key + u"-pill")->text(), QStringLiteral("Next line-up not published"));
  EXPECT_EQ(card->tone(), QorColors::warning());
  // The date is worked out from the test's clock in the same way as the round's start above, so
  // the text is right on any day the test runs. The time that follows it is not compared.
  EXPECT_TRUE(card->detail()->startsWith(QStringLiteral("League team · 4 rounds ahead · next ") +
                                         formatDate(clock.nowDateTime().addSecs(47 * 3600)) + u' '))
      << card->detail()->toStdString();
  EXPECT_TRUE(card->detail()->endsWith(QStringLiteral(" 3/5 starters picked")));
  for (const int width : {600, 900, 1400}) {
    window->resize(width, 900);
    for (const QorPalette* palette : {&QorPalette::light(), &QorPalette::dark()}) {
      // The active palette is shared by the whole application, and widgets follow it only when
      // told. So it is switched, announced and settled before each picture: three widths in two
      // palettes, six in all.
      QorColors::activate(*palette);
      qorThemeChanges().notify();
      settle();
      grabAsShown(QStringLiteral("admin_zrl_%1_%2").arg(width).arg(palette->isDark() ? "dark" : "light"));
    }
  }
  // Puts the light palette back, since a dark one left active would carry over into later tests in
  // the same process.
  QorColors::activate(QorPalette::light());
  qorThemeChanges().notify();
  settle();
}

TEST_F(AdminOpsViewsTest, OnlyLeagueStaffMayReadTheOperations) {
  signInAs("rider@demo.qorvane.test");
  // The calls go straight to the backend client, without the console, so the refusal cannot come
  // from a hidden page.
  for (const char* rpc : {"fn_admin_results_status", "fn_admin_zrl_overview"}) {
    Settled<QJsonValue> s = run(qor::settle(SupabaseService::client().rpc(QString::fromLatin1(rpc))), &clock);
    ASSERT_TRUE(s.failure) << rpc;
    // 42501 is PostgreSQL's code for insufficient privilege. A failure of another type gives the
    // empty fallback and so fails the comparison: being offline or a broken call does not pass for
    // a refusal.
    EXPECT_EQ(withException<Error>(s.failure, [](const Error& e) { return e.code(); }, QString()),
              QStringLiteral("42501"));
  }
}

}  // namespace
}  // namespace qor::test
